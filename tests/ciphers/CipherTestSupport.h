#pragma once

#include "ciphers/BlowfishCore.h"
#include "ciphers/CipherIo.h"
#include "ciphers/FramedCipher.h"
#include "ciphers/clsCrypBlowfish.h"
#include "ciphers/clsCrypDES.h"
#include "ciphers/clsCrypGost.h"
#include "ciphers/clsCrypSkipjack.h"
#include "ciphers/clsCrypTEA.h"
#include "ciphers/clsCrypTwofish.h"

#include <QString>

#include <cryptopp/blowfish.h>
#include <cryptopp/des.h>
#include <cryptopp/modes.h>
#include <cryptopp/skipjack.h>
#include <cryptopp/tea.h>
#include <cryptopp/twofish.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

namespace lv::test {

using ciphers::ByteArray;

ByteArray randomBytes(std::mt19937& rng, std::size_t count);
ByteArray fromHex(std::string_view hex);
std::string toHex(const ByteArray& bytes);
// Key text whose code-page bytes are `bytes`.
QString keyText(const ByteArray& bytes);
// The 4-byte groups in reverse order, the bytes inside each group kept.
ByteArray reverseGroups(const ByteArray& bytes);
// libmcrypt's "rijndael-256" in ECB over whole 32-byte blocks.
ByteArray mcryptRijndael256(bool encrypt, const ByteArray& key, ByteArray data);

// A framed cipher class next to the Crypto++ cipher that computes the same
// block function, with the byte reversal that Crypto++'s SKIPJACK needs.
struct DesCase {
    using Core = ciphers::DesCore;
    using Cipher = clsCrypDES;
    using Oracle = CryptoPP::DES;
    static constexpr std::size_t kKeyLength = 8;
    static constexpr bool kReversed = false;
    static Cipher make() { return {}; }
    static Core makeCore() { return {}; }
};

struct TeaCase {
    using Core = ciphers::TeaCore;
    using Cipher = clsCrypTEA;
    using Oracle = CryptoPP::TEA;
    static constexpr std::size_t kKeyLength = 16;
    static constexpr bool kReversed = false;
    static Cipher make() { return {}; }
    static Core makeCore() { return {}; }
};

struct SkipjackCase {
    using Core = ciphers::SkipjackCore;
    using Cipher = clsCrypSkipjack;
    using Oracle = CryptoPP::SKIPJACK;
    static constexpr std::size_t kKeyLength = 10;
    static constexpr bool kReversed = true;
    static Cipher make() { return {}; }
    static Core makeCore() { return {}; }
};

// The production Blowfish variant has no oracle; the published arrangement
// runs the same rounds, key schedule and framing.
struct PublishedBlowfishCase {
    using Core = ciphers::BlowfishCore;
    using Cipher = ciphers::FramedCipher<ciphers::BlowfishCore>;
    using Oracle = CryptoPP::Blowfish;
    static constexpr std::size_t kKeyLength = 16;
    static constexpr bool kReversed = false;
    static Core makeCore() { return Core(ciphers::SBoxArrangement::Published); }
    static Cipher make() { return Cipher(makeCore()); }
};

struct ProductionBlowfishCase {
    using Cipher = clsCrypBlowfish;
    static Cipher make() { return {}; }
};

// Keys of 16 characters are 128-bit keys of the published Twofish.
struct TwofishCase {
    using Core = ciphers::TwofishCore;
    using Cipher = clsCrypTwofish;
    using Oracle = CryptoPP::Twofish;
    static constexpr std::size_t kKeyLength = 16;
    static constexpr bool kReversed = false;
    static Cipher make() { return {}; }
};

// The production GOST-style class has no oracle (GostTest holds its rounds
// against the published cipher through the core).
struct GostCase {
    using Cipher = clsCrypGost;
    static Cipher make() { return {}; }
};

// Runs Crypto++'s CBC with a zero start value over whole blocks.
template <typename Case>
ByteArray oracleCbc(bool encrypt, const ByteArray& key, ByteArray data)
{
    constexpr std::size_t B = Case::Oracle::BLOCKSIZE;
    ByteArray k = key;
    if (Case::kReversed) {
        std::reverse(k.begin(), k.end());
        for (std::size_t o = 0; o + B <= data.size(); o += B)
            std::reverse(data.begin() + static_cast<long>(o), data.begin() + static_cast<long>(o + B));
    }
    const std::uint8_t iv[B] = {};
    ByteArray out(data.size());
    if (encrypt) {
        typename CryptoPP::CBC_Mode<typename Case::Oracle>::Encryption e(k.data(), k.size(), iv);
        e.ProcessData(out.data(), data.data(), data.size());
    } else {
        typename CryptoPP::CBC_Mode<typename Case::Oracle>::Decryption d(k.data(), k.size(), iv);
        d.ProcessData(out.data(), data.data(), data.size());
    }
    if (Case::kReversed) {
        for (std::size_t o = 0; o + B <= out.size(); o += B)
            std::reverse(out.begin() + static_cast<long>(o), out.begin() + static_cast<long>(o + B));
    }
    return out;
}

// One block per case, each on a fresh copy of `prototype`; an empty key
// leaves the copy unkeyed. Encrypts to the cipher and decrypts back.
struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* cipher;
};

template <typename Core>
void checkKnownAnswers(const Core& prototype, std::initializer_list<KnownAnswer> answers)
{
    for (const auto& a : answers) {
        SCOPED_TRACE(a.key);
        Core core = prototype;
        if (*a.key)
            core.setKey(fromHex(a.key));
        ByteArray block = fromHex(a.plain);
        core.encryptBlock(block.data());
        EXPECT_EQ(toHex(block), a.cipher);
        core.decryptBlock(block.data());
        EXPECT_EQ(toHex(block), a.plain);
    }
}

} // namespace lv::test
