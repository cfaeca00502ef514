// Throughput of the block functions in their framing next to Crypto++ on
// the same data.
#include "ciphers/Hex.h"
#include "ciphers/clsCrypBlowfish.h"
#include "ciphers/clsCrypDES.h"
#include "ciphers/clsCrypGost.h"
#include "ciphers/clsCrypRC4.h"
#include "ciphers/clsCrypRijndael.h"
#include "ciphers/clsCrypSerpent.h"
#include "ciphers/clsCrypSkipjack.h"
#include "ciphers/clsCrypTEA.h"
#include "ciphers/clsCrypTwofish.h"
#include "platform/CodePage.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/arc4.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/des.h>
#include <cryptopp/gost.h>
#include <cryptopp/modes.h>
#include <cryptopp/serpent.h>
#include <cryptopp/skipjack.h>
#include <cryptopp/tea.h>
#include <cryptopp/twofish.h>

#include <mcrypt.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using lv::ciphers::ByteArray;

constexpr std::size_t kSize = 16u << 20;

ByteArray randomData(std::size_t size)
{
    std::mt19937 rng(1);
    ByteArray bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

const ByteArray& data16()
{
    static const ByteArray bytes = randomData(kSize);
    return bytes;
}

const QString kKey = QStringLiteral("chave-de-ensaio!");

template <typename Cipher>
void encryptByte(benchmark::State& state)
{
    Cipher cipher;
    cipher.Key(kKey);
    ByteArray bytes;
    for (auto _ : state) {
        state.PauseTiming();
        bytes = data16();
        state.ResumeTiming();
        cipher.EncryptByte(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

template <typename Cipher>
void decryptByte(benchmark::State& state)
{
    Cipher cipher;
    cipher.Key(kKey);
    ByteArray cipherText = data16();
    cipher.EncryptByte(cipherText);
    ByteArray bytes;
    for (auto _ : state) {
        state.PauseTiming();
        bytes = cipherText;
        state.ResumeTiming();
        cipher.DecryptByte(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

template <typename Oracle, bool Encrypt>
void cryptoppCbc(benchmark::State& state)
{
    const ByteArray key(static_cast<std::size_t>(state.range(0)), 0x5A);
    const std::uint8_t iv[Oracle::BLOCKSIZE] = {};
    ByteArray out(kSize);
    for (auto _ : state) {
        if constexpr (Encrypt) {
            typename CryptoPP::CBC_Mode<Oracle>::Encryption e(key.data(), key.size(), iv);
            e.ProcessData(out.data(), data16().data(), kSize);
        } else {
            typename CryptoPP::CBC_Mode<Oracle>::Decryption d(key.data(), key.size(), iv);
            d.ProcessData(out.data(), data16().data(), kSize);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void cryptoppArc4(benchmark::State& state)
{
    const ByteArray key(16, 0x5A);
    ByteArray out(kSize);
    for (auto _ : state) {
        CryptoPP::Weak::ARC4 rc4(key.data(), key.size());
        rc4.ProcessData(out.data(), data16().data(), kSize);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

BENCHMARK(encryptByte<clsCrypDES>)->Unit(benchmark::kMillisecond);
BENCHMARK(decryptByte<clsCrypDES>)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppCbc<CryptoPP::DES, true>)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppCbc<CryptoPP::DES, false>)->Arg(8)->Unit(benchmark::kMillisecond);

BENCHMARK(encryptByte<clsCrypTEA>)->Unit(benchmark::kMillisecond);
BENCHMARK(decryptByte<clsCrypTEA>)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppCbc<CryptoPP::TEA, true>)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppCbc<CryptoPP::TEA, false>)->Arg(16)->Unit(benchmark::kMillisecond);

BENCHMARK(encryptByte<clsCrypSkipjack>)->Unit(benchmark::kMillisecond);
BENCHMARK(decryptByte<clsCrypSkipjack>)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppCbc<CryptoPP::SKIPJACK, true>)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppCbc<CryptoPP::SKIPJACK, false>)->Arg(10)->Unit(benchmark::kMillisecond);

BENCHMARK(encryptByte<clsCrypBlowfish>)->Unit(benchmark::kMillisecond);
BENCHMARK(decryptByte<clsCrypBlowfish>)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppCbc<CryptoPP::Blowfish, true>)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppCbc<CryptoPP::Blowfish, false>)->Arg(16)->Unit(benchmark::kMillisecond);

BENCHMARK(encryptByte<clsCrypRC4>)->Unit(benchmark::kMillisecond);
BENCHMARK(decryptByte<clsCrypRC4>)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppArc4)->Unit(benchmark::kMillisecond);

BENCHMARK(encryptByte<clsCrypGost>)->Unit(benchmark::kMillisecond);
BENCHMARK(decryptByte<clsCrypGost>)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppCbc<CryptoPP::GOST, true>)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppCbc<CryptoPP::GOST, false>)->Arg(32)->Unit(benchmark::kMillisecond);

BENCHMARK(encryptByte<clsCrypTwofish>)->Unit(benchmark::kMillisecond);
BENCHMARK(decryptByte<clsCrypTwofish>)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppCbc<CryptoPP::Twofish, true>)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppCbc<CryptoPP::Twofish, false>)->Arg(16)->Unit(benchmark::kMillisecond);

// Serpent has only its string members, each block by itself.
void serpentString(benchmark::State& state)
{
    const bool encrypt = state.range(0) != 0;
    const QString plain = lv::codepage::toText(data16());
    clsCrypSerpent cipher;
    const QString input = encrypt ? plain : cipher.EncryptString(plain, kKey);
    for (auto _ : state) {
        benchmark::DoNotOptimize(encrypt ? cipher.EncryptString(input, kKey) : cipher.DecryptString(input, kKey));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

template <typename Oracle, bool Encrypt>
void cryptoppEcb(benchmark::State& state)
{
    const ByteArray key(static_cast<std::size_t>(state.range(0)), 0x5A);
    ByteArray out(kSize);
    for (auto _ : state) {
        if constexpr (Encrypt) {
            typename CryptoPP::ECB_Mode<Oracle>::Encryption e(key.data(), key.size());
            e.ProcessData(out.data(), data16().data(), kSize);
        } else {
            typename CryptoPP::ECB_Mode<Oracle>::Decryption d(key.data(), key.size());
            d.ProcessData(out.data(), data16().data(), kSize);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

BENCHMARK(serpentString)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppEcb<CryptoPP::Serpent, true>)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(cryptoppEcb<CryptoPP::Serpent, false>)->Arg(32)->Unit(benchmark::kMillisecond);

// Rijndael with 256-bit blocks: the framing function and the string member
// (a text of kSize / 2 characters is kSize bytes of UTF-16) against
// libmcrypt's "rijndael-256" in ECB over the same number of bytes.
void rijndaelData(benchmark::State& state)
{
    const bool encrypt = state.range(0) != 0;
    const ByteArray key(32, 0x5A);
    const ByteArray cipherText = lv::ciphers::rijndaelEncryptData(data16(), key);
    for (auto _ : state) {
        if (encrypt)
            benchmark::DoNotOptimize(lv::ciphers::rijndaelEncryptData(data16(), key));
        else
            benchmark::DoNotOptimize(lv::ciphers::rijndaelDecryptData(cipherText, key));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void rijndaelString(benchmark::State& state)
{
    const bool encrypt = state.range(0) != 0;
    const QString plain = lv::codepage::toText(ByteArray(data16().begin(), data16().begin() + kSize / 2));
    clsCrypRijndael cipher;
    const QString input = encrypt ? plain : cipher.EncryptString(plain, kKey);
    for (auto _ : state) {
        benchmark::DoNotOptimize(encrypt ? cipher.EncryptString(input, kKey) : cipher.DecryptString(input, kKey));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void mcryptRijndael256(benchmark::State& state)
{
    const bool encrypt = state.range(0) != 0;
    char algorithm[] = "rijndael-256";
    char mode[] = "ecb";
    ByteArray key(32, 0x5A);
    ByteArray bytes;
    for (auto _ : state) {
        state.PauseTiming();
        bytes = data16();
        state.ResumeTiming();
        MCRYPT td = mcrypt_module_open(algorithm, nullptr, mode, nullptr);
        mcrypt_generic_init(td, key.data(), static_cast<int>(key.size()), nullptr);
        if (encrypt)
            mcrypt_generic(td, bytes.data(), static_cast<int>(bytes.size()));
        else
            mdecrypt_generic(td, bytes.data(), static_cast<int>(bytes.size()));
        mcrypt_generic_deinit(td);
        mcrypt_module_close(td);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

BENCHMARK(rijndaelData)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(rijndaelString)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(mcryptRijndael256)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The text members, hex and the selector: TextMembersBench.cpp.

} // namespace
