#pragma once

#include "ciphers/SkipjackCore.h"
#include "ciphers/FramedCipher.h"

// SKIPJACK in the shared block framing.
class clsCrypSkipjack final : public lv::ciphers::FramedCipher<lv::ciphers::SkipjackCore> {
};
