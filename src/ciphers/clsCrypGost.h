#pragma once

#include "ciphers/FramedCipher.h"
#include "ciphers/GostCore.h"

// The GOST-style cipher (own substitution set, bytes of the round reversed)
// in the shared block framing.
class clsCrypGost final : public lv::ciphers::FramedCipher<lv::ciphers::GostCore> {
public:
    // An empty text returns at once, without touching the key.
    QString DecryptString(const QString& Text, const QString& Key = {}, bool IsTextInHex = false)
    {
        if (Text.isEmpty())
            return {};
        return FramedCipher::DecryptString(Text, Key, IsTextInHex);
    }
};
