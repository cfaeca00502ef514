#pragma once

#include "ciphers/FramedCipher.h"
#include "ciphers/TwofishCore.h"
#include "platform/CodePage.h"

#include <cstdint>

// Twofish in the shared block framing. A new instance has no key: it refuses
// to encrypt and leaves cipher text as it came until one is set.
class clsCrypTwofish final : public lv::ciphers::FramedCipher<lv::ciphers::TwofishCore> {
public:
    using FramedCipher::Key;
    // MinKeyLength in bits: a shorter key is zero-extended to it first.
    void Key(std::int32_t MinKeyLength, const QString& New_Value)
    {
        core().setKey(lv::codepage::toByteVector(New_Value), MinKeyLength);
    }
};
