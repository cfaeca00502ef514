#pragma once

#include "ciphers/BlowfishCore.h"
#include "ciphers/FramedCipher.h"

// The Blowfish variant (own S-box arrangement) in the shared block framing;
// stored connection passwords are in this cipher.
class clsCrypBlowfish final : public lv::ciphers::FramedCipher<lv::ciphers::BlowfishCore> {
};
