#pragma once

#include "ciphers/TeaCore.h"
#include "ciphers/FramedCipher.h"

// TEA in the shared block framing.
class clsCrypTEA final : public lv::ciphers::FramedCipher<lv::ciphers::TeaCore> {
};
