// What a user waits for: the text members of every cipher class and the
// selector, each timed in the same iteration as the comparison library doing
// the same whole job (its own text to bytes, the cipher, the result -- hex
// where ours gives hex -- into a fresh output). Counters:
//   vs_cmp    comparison time / our time (speed of ours relative to it)
//   vs_floor  our time / time to fill a fresh output of the same size (hex)
// Sizes are characters of the plain text. bench/ciphers/summarise.py turns
// the JSON of several runs into the tables with min/median/max.
#include "BenchSupport.h"
#include "ciphers/Hex.h"
#include "ciphers/clsEncripta.h"
#include "platform/CodePage.h"
#include "platform/FreshMemory.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/arc4.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/des.h>
#include <cryptopp/filters.h>
#include <cryptopp/gost.h>
#include <cryptopp/hex.h>
#include <cryptopp/modes.h>
#include <cryptopp/serpent.h>
#include <cryptopp/skipjack.h>
#include <cryptopp/tea.h>
#include <cryptopp/twofish.h>

#include <mcrypt.h>

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using lv::bench::secondsSince;

using Clock = std::chrono::steady_clock;
using Padding = CryptoPP::BlockPaddingSchemeDef::BlockPaddingScheme;

const QString kKeyText = QStringLiteral("chave-de-ensaio!");
// The comparison's key: the key text's bytes, twice, for ciphers taking 32.
const std::vector<CryptoPP::byte> kKeyBytes = [] {
    const QByteArray bytes = kKeyText.toLatin1().repeated(2);
    return std::vector<CryptoPP::byte>(bytes.begin(), bytes.end());
}();

// Code-page characters of random bytes; one text per size, made once.
const QString& plainText(std::size_t size)
{
    static std::map<std::size_t, QString> texts;
    QString& text = texts[size];
    if (text.isEmpty()) {
        std::mt19937 rng(static_cast<unsigned>(size));
        std::vector<std::uint8_t> bytes(size);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(rng());
        text = lv::codepage::toText(bytes);
    }
    return text;
}

// ---- The comparison: Crypto++ (libmcrypt for the 256-bit-block Rijndael) ----

std::string cryptoppEncrypt(CryptoPP::StreamTransformation& cipher, Padding padding, const QString& text, bool hex)
{
    const QByteArray in = text.toLatin1();
    std::string out;
    CryptoPP::BufferedTransformation* sink = new CryptoPP::StringSink(out);
    if (hex)
        sink = new CryptoPP::HexEncoder(sink);
    CryptoPP::StringSource(reinterpret_cast<const CryptoPP::byte*>(in.constData()), static_cast<std::size_t>(in.size()),
                           true, new CryptoPP::StreamTransformationFilter(cipher, sink, padding));
    return out;
}

std::string cryptoppDecrypt(CryptoPP::StreamTransformation& cipher, Padding padding, const QString& text, bool hex)
{
    const QByteArray in = text.toLatin1();
    std::string out;
    CryptoPP::BufferedTransformation* filter =
        new CryptoPP::StreamTransformationFilter(cipher, new CryptoPP::StringSink(out), padding);
    if (hex)
        filter = new CryptoPP::HexDecoder(filter);
    CryptoPP::StringSource(reinterpret_cast<const CryptoPP::byte*>(in.constData()), static_cast<std::size_t>(in.size()),
                           true, filter);
    return out;
}

using Job = std::function<std::string(const QString& text, bool hex)>;

struct Comparison {
    Job encrypt;
    Job decrypt;
};

template <typename Mode>
Comparison cryptoppMode(std::size_t keyLength, Padding padding)
{
    const std::vector<CryptoPP::byte> key(kKeyBytes.begin(), kKeyBytes.begin() + static_cast<long>(keyLength));
    const auto keyed = [key](CryptoPP::SimpleKeyingInterface& cipher) {
        // CBC from a zero start value, as ours; ECB takes none.
        if (cipher.IVRequirement() == CryptoPP::SimpleKeyingInterface::NOT_RESYNCHRONIZABLE) {
            cipher.SetKey(key.data(), key.size());
        } else {
            const std::vector<CryptoPP::byte> iv(cipher.IVSize(), 0);
            cipher.SetKeyWithIV(key.data(), key.size(), iv.data());
        }
    };
    return {
        [=](const QString& text, bool hex) {
            typename Mode::Encryption e;
            keyed(e);
            return cryptoppEncrypt(e, padding, text, hex);
        },
        [=](const QString& text, bool hex) {
            typename Mode::Decryption d;
            keyed(d);
            return cryptoppDecrypt(d, padding, text, hex);
        },
    };
}

Comparison cryptoppArc4()
{
    const auto run = [](const QString& text, bool hex, bool encrypt) {
        CryptoPP::Weak::ARC4 rc4(kKeyBytes.data(), kKeyBytes.size());
        return encrypt ? cryptoppEncrypt(rc4, Padding::NO_PADDING, text, hex)
                       : cryptoppDecrypt(rc4, Padding::NO_PADDING, text, hex);
    };
    return {[=](const QString& t, bool h) { return run(t, h, true); },
            [=](const QString& t, bool h) { return run(t, h, false); }};
}

// libmcrypt has no text or hex of its own: the text's UTF-16 bytes behind a
// length word, zero-filled to whole blocks, and Crypto++'s hex.
Comparison mcryptRijndael256()
{
    const auto run = [](const QString& text, bool hex, bool encrypt) {
        std::string bytes;
        if (encrypt) {
            const auto length = static_cast<std::size_t>(text.size()) * 2;
            bytes.assign((length + 4 + 31) / 32 * 32, '\0');
            const auto field = static_cast<std::uint32_t>(length);
            std::memcpy(bytes.data(), &field, 4);
            std::memcpy(bytes.data() + 4, text.constData(), length);
        } else {
            const QByteArray in = text.toLatin1();
            if (hex)
                CryptoPP::StringSource(reinterpret_cast<const CryptoPP::byte*>(in.constData()),
                                       static_cast<std::size_t>(in.size()), true,
                                       new CryptoPP::HexDecoder(new CryptoPP::StringSink(bytes)));
            else
                bytes.assign(in.constData(), static_cast<std::size_t>(in.size()));
        }
        char algorithm[] = "rijndael-256";
        char mode[] = "ecb";
        std::vector<CryptoPP::byte> key(32, 0);
        std::memcpy(key.data(), kKeyText.constData(), 32); // the UTF-16 bytes of the key text, as ours
        MCRYPT td = mcrypt_module_open(algorithm, nullptr, mode, nullptr);
        mcrypt_generic_init(td, key.data(), 32, nullptr);
        if (encrypt)
            mcrypt_generic(td, bytes.data(), static_cast<int>(bytes.size()));
        else
            mdecrypt_generic(td, bytes.data(), static_cast<int>(bytes.size()));
        mcrypt_generic_deinit(td);
        mcrypt_module_close(td);
        if (!encrypt || !hex)
            return bytes;
        std::string out;
        CryptoPP::StringSource(reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size(), true,
                               new CryptoPP::HexEncoder(new CryptoPP::StringSink(out)));
        return out;
    };
    return {[=](const QString& t, bool h) { return run(t, h, true); },
            [=](const QString& t, bool h) { return run(t, h, false); }};
}

// ---- Ours ----

using Member = std::function<QString(const QString& text, bool hex)>;

struct Ours {
    Member encrypt;
    Member decrypt;
};

template <typename Cipher>
Ours classMembers()
{
    auto cipher = std::make_shared<Cipher>();
    return {[cipher](const QString& t, bool hex) { return cipher->EncryptString(t, kKeyText, hex); },
            [cipher](const QString& t, bool hex) { return cipher->DecryptString(t, kKeyText, hex); }};
}

Ours selector(qint32 kind)
{
    auto selector = std::make_shared<clsEncripta>();
    return {[selector, kind](const QString& t, bool) { return selector->Encripta(kind, kKeyText, t); },
            [selector, kind](const QString& t, bool) { return selector->Desencripta(kind, kKeyText, t); }};
}

struct CipherClass {
    const char* name;
    qint32 kind; // the selector's number
    std::function<Ours()> members;
    Comparison comparison;
};

std::vector<CipherClass> cipherClasses()
{
    using namespace CryptoPP;
    return {
        {"Blowfish", 0, classMembers<clsCrypBlowfish>, cryptoppMode<CBC_Mode<Blowfish>>(16, Padding::DEFAULT_PADDING)},
        {"DES", 1, classMembers<clsCrypDES>, cryptoppMode<CBC_Mode<DES>>(8, Padding::DEFAULT_PADDING)},
        {"Gost", 2, classMembers<clsCrypGost>, cryptoppMode<CBC_Mode<GOST>>(32, Padding::DEFAULT_PADDING)},
        {"RC4", 3, classMembers<clsCrypRC4>, cryptoppArc4()},
        {"Rijndael", 4, classMembers<clsCrypRijndael>, mcryptRijndael256()},
        {"Serpent", 5, classMembers<clsCrypSerpent>, cryptoppMode<ECB_Mode<Serpent>>(32, Padding::ZEROS_PADDING)},
        {"Skipjack", 6, classMembers<clsCrypSkipjack>, cryptoppMode<CBC_Mode<SKIPJACK>>(10, Padding::DEFAULT_PADDING)},
        {"TEA", 7, classMembers<clsCrypTEA>, cryptoppMode<CBC_Mode<TEA>>(16, Padding::DEFAULT_PADDING)},
        {"Twofish", 8, classMembers<clsCrypTwofish>, cryptoppMode<CBC_Mode<Twofish>>(16, Padding::DEFAULT_PADDING)},
    };
}

// The comparison's cipher text as a text of one character per byte, so that
// its own text-to-bytes gives the bytes back.
QString theirText(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// One member on one size. The comparison runs right after ours in every
// iteration, so both see the same load; at the scaling sizes it is left out.
void runMember(benchmark::State& state, const Member& ours, const QString& ourInput, const Job* theirs,
               const QString& theirInput, bool hex, std::size_t size)
{
    double ourSeconds = 0;
    double theirSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(ours(ourInput, hex));
        const double mine = secondsSince(start);
        state.SetIterationTime(mine);
        ourSeconds += mine;
        if (theirs) {
            start = Clock::now();
            benchmark::DoNotOptimize((*theirs)(theirInput, hex));
            theirSeconds += secondsSince(start);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    if (theirs) {
        state.counters["cmp_ms"] = theirSeconds / static_cast<double>(state.iterations()) * 1000;
        state.counters["vs_cmp"] = theirSeconds / ourSeconds;
    }
}

constexpr std::size_t kSizes[] = {100, 64 << 10, 1 << 20, 8 << 20, 16 << 20};

bool compared(std::size_t size)
{
    return size != (1u << 20) && size != (8u << 20);
}

// The members in the forms the program calls: EncryptString/DecryptString
// giving code-page text, the selector giving hex.
void registerMembers()
{
    for (const CipherClass& c : cipherClasses()) {
        for (const bool viaSelector : {false, true}) {
            const Ours ours = viaSelector ? selector(c.kind) : c.members();
            const bool hex = viaSelector;
            for (const bool encrypt : {true, false}) {
                const char* member = viaSelector ? (encrypt ? "Encripta" : "Desencripta")
                                                 : (encrypt ? "EncryptString" : "DecryptString");
                for (const std::size_t size : kSizes) {
                    const std::string name = std::string(member) + "/" + c.name + "/" + std::to_string(size);
                    auto* bench = benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
                        const QString& plain = plainText(size);
                        const QString ourInput = encrypt ? plain : ours.encrypt(plain, hex);
                        const QString theirInput =
                            encrypt ? plain : theirText(c.comparison.encrypt(plain, hex));
                        const Job& theirs = encrypt ? c.comparison.encrypt : c.comparison.decrypt;
                        runMember(state, encrypt ? ours.encrypt : ours.decrypt, ourInput,
                                  compared(size) ? &theirs : nullptr, theirInput, hex, size);
                    })
                        ->UseManualTime()
                        ->Unit(size >= (1u << 20) ? benchmark::kMillisecond : benchmark::kMicrosecond);
                    // The compared long runs a fixed few times: their comparison is
                    // slow. 1 and 8 MiB run alike, as their ratio is a bound; both
                    // after a call unmeasured, as the bound is on every call, and a
                    // slow member's 8 MiB would otherwise be its first call alone.
                    if (size >= (16u << 20))
                        bench->Iterations(3);
                    else
                        bench->MinTime(0.2);
                    if (!compared(size))
                        bench->MinWarmUpTime(0.05);
                }
            }
        }
    }
}

// ---- Hex against the floor: a fresh output of the same size, written whole ----
// Fresh means memory the system hands out for the first time, what any large
// result costs a process that gives freed memory back. The program keeps its
// freed memory (lv::memory::keepFreedMemory), so a fresh block from its own
// heap would be warm: the floor maps its memory itself. Beside the plain
// floor, the same with the large-page advice our results get.

// Seconds to map `bytes` fresh, write them whole and unmap them; with
// `advised`, the memory prepared as our results' is.
double writeFresh(std::size_t bytes, bool advised)
{
    const Clock::time_point start = Clock::now();
#if defined(__linux__)
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        std::abort();
    if (advised)
        lv::memory::prepareForWholeWrite(data, bytes);
    std::memset(data, '0', bytes);
    benchmark::DoNotOptimize(data);
    benchmark::ClobberMemory();
    munmap(data, bytes);
#else
    {
        std::unique_ptr<char[]> data(new char[bytes]);
        if (advised)
            lv::memory::prepareForWholeWrite(data.get(), bytes);
        std::memset(data.get(), '0', bytes);
        benchmark::DoNotOptimize(data.get());
        benchmark::ClobberMemory();
    }
#endif
    return secondsSince(start);
}

void hexAgainstFloor(benchmark::State& state, bool encode)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    const QString input = encode ? plainText(size) : lv::ciphers::EncodeHex(plainText(size));
    const qsizetype outputSize = encode ? static_cast<qsizetype>(2 * size) : static_cast<qsizetype>(size);
    double ourSeconds = 0;
    double floorSeconds = 0;
    double advisedFloorSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(encode ? lv::ciphers::EncodeHex(input) : lv::ciphers::DecodeHex(input));
        const double mine = secondsSince(start);
        state.SetIterationTime(mine);
        ourSeconds += mine;

        const auto outputBytes = static_cast<std::size_t>(outputSize) * sizeof(QChar);
        floorSeconds += writeFresh(outputBytes, false);
        advisedFloorSeconds += writeFresh(outputBytes, true);
    }
    // Bytes of data: the text's for encoding, the decoded bytes for decoding.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["floor_ms"] = floorSeconds / static_cast<double>(state.iterations()) * 1000;
    state.counters["vs_floor"] = ourSeconds / floorSeconds;
    state.counters["vs_advised_floor"] = ourSeconds / advisedFloorSeconds;
}

void EncodeHex(benchmark::State& state) { hexAgainstFloor(state, true); }
void DecodeHex(benchmark::State& state) { hexAgainstFloor(state, false); }

BENCHMARK(EncodeHex)->Arg(1 << 20)->Arg(8 << 20)->Arg(16 << 20)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.2);
BENCHMARK(DecodeHex)->Arg(1 << 20)->Arg(8 << 20)->Arg(16 << 20)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.2);

[[maybe_unused]] const bool registered = (registerMembers(), true);

} // namespace
