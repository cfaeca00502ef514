#pragma once

#include "ciphers/DesCore.h"
#include "ciphers/FramedCipher.h"

// Single DES in the shared block framing.
class clsCrypDES final : public lv::ciphers::FramedCipher<lv::ciphers::DesCore> {
};
