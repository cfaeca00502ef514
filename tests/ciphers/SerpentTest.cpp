/*
 * Holds clsCrypSerpent to Crypto++ Serpent as an oracle, with each 16-byte block of key, input and
 * output compared after its 4-byte groups are reversed. The text members map one character to one
 * byte, zero-fill the last block when encrypting, and read or write hex when the flag is set.
 * Other tests fix how key texts are padded and cut, how a short last block decrypts, and when
 * Progress is raised. They also cover how listener and event-pump exceptions are swallowed and the
 * 50 ms spacing between pump runs.
 */
#include "ciphers/clsCrypSerpent.h"

#include "CipherTestSupport.h"
#include "ciphers/Hex.h"
#include "platform/CodePage.h"

#include <cryptopp/serpent.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace lv::test {
namespace {

using namespace Qt::StringLiterals;

// Published Serpent with the 4-byte groups of key, input and output in
// reverse order.
ByteArray oracleBlocks(bool encrypt, const ByteArray& key, const ByteArray& data)
{
    // The key is reversed once; each block is then reversed, run through a fresh Crypto++ object
    // and reversed back, taking data 16 bytes at a time, so callers pass whole blocks only.
    const ByteArray k = reverseGroups(key);
    ByteArray out(data.size());
    for (std::size_t o = 0; o < data.size(); o += 16) {
        const ByteArray in = reverseGroups(ByteArray(data.begin() + static_cast<long>(o), data.begin() + static_cast<long>(o + 16)));
        ByteArray block(16);
        if (encrypt)
            CryptoPP::Serpent::Encryption(k.data(), k.size()).ProcessBlock(in.data(), block.data());
        else
            CryptoPP::Serpent::Decryption(k.data(), k.size()).ProcessBlock(in.data(), block.data());
        block = reverseGroups(block);
        std::copy(block.begin(), block.end(), out.begin() + static_cast<long>(o));
    }
    return out;
}

TEST(Serpent, MatchesOracleWithGroupsReversed)
{
    std::mt19937 rng(1998);
    clsCrypSerpent cipher;
    for (int k = 0; k < 40; ++k) {
        const ByteArray key = randomBytes(rng, 32);
        // Plain texts cycle through 1 to 5 blocks (16 to 80 bytes), so output is checked across
        // several blocks.
        const ByteArray plain = randomBytes(rng, 16 * (1 + k % 5));
        SCOPED_TRACE("key " + toHex(key));
        const QString hex = cipher.EncryptString(codepage::toText(plain), keyText(key), true);
        EXPECT_EQ(hex.toStdString(), toHex(oracleBlocks(true, key, plain)));
        EXPECT_EQ(cipher.DecryptString(hex, keyText(key), true), codepage::toText(plain));
    }
}

TEST(Serpent, PublishedAnswerForTheZeroKeyAndBlock)
{
    clsCrypSerpent cipher;
    // An empty key text stands for 32 zero bytes, as KeyTexts confirms, so the result matches the
    // zero-key oracle.
    const QString hex = cipher.EncryptString(QString(16, QChar(0)), {}, true);
    EXPECT_EQ(hex.toStdString(), toHex(oracleBlocks(true, ByteArray(32), ByteArray(16))));
    // Published: 49672BA898D98DF95019180445491089, groups reversed.
    EXPECT_EQ(hex, u"454910895019180498D98DF949672BA8"_s);
}

TEST(Serpent, KeyTexts)
{
    const struct {
        const char* what;
        QString a;
        QString b;
        bool same;
    } cases[] = {
        {"empty key is 32 NULs", QString(), QString(32, QChar(0)), true},
        {"short key padded with NULs", u"chave"_s, u"chave"_s + QString(27, QChar(0)), true},
        {"characters after the 32nd", QString(32, u's') + u"tail"_s, QString(32, u's'), true},
        {"the 32nd character counts", QString(31, u's') + u"x"_s, QString(32, u's'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clsCrypSerpent cipher;
        // Equal hex means the cipher saw the same key bytes: only the first 32 characters count,
        // and shorter keys are filled with NULs.
        EXPECT_EQ(cipher.EncryptString(u"texto"_s, c.a, true) == cipher.EncryptString(u"texto"_s, c.b, true), c.same);
    }
}

TEST(Serpent, ZeroFillAndLengths)
{
    const struct {
        QString text;
        int cipherBytes;
    } cases[] = {
        {QString(), 16}, {u"abc"_s, 16}, {QString(16, u'x'), 16}, {QString(17, u'x'), 32},
    };
    clsCrypSerpent cipher;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        // Without the hex flag the output has one character per byte. Empty and 3-character texts
        // fill one 16-byte block, and 17 characters need two.
        const QString raw = cipher.EncryptString(c.text, u"chave"_s);
        EXPECT_EQ(raw.size(), c.cipherBytes);
        EXPECT_EQ(cipher.EncryptString(c.text, u"chave"_s, true), ciphers::EncodeHex(raw));
        QString back = c.text;
        // Decryption returns the zero fill too, so "abc" comes back followed by 13 NULs.
        back.resize(c.cipherBytes, QChar(0));
        EXPECT_EQ(cipher.DecryptString(raw, u"chave"_s), back);
    }
    // Empty hex decrypts to an empty string, with no block processed.
    EXPECT_EQ(cipher.DecryptString(QString(), u"chave"_s, true), QString());
}

// A short last block is filled from the cipher block before it (zeros when
// there is none), not from fresh zeros.
TEST(Serpent, ShortLastBlockBorrowsFromTheBlockBefore)
{
    std::mt19937 rng(5);
    const ByteArray key = randomBytes(rng, 32);
    for (const std::size_t length : {8u, 20u, 68u}) {
        SCOPED_TRACE(length);
        const ByteArray input = randomBytes(rng, length);
        // whole is the length cut down to full blocks: 8 gives 0, 20 gives 16, 68 gives 64.
        const std::size_t whole = length / 16 * 16;

        clsCrypSerpent cipher;
        const QString text = cipher.DecryptString(ciphers::hexFromBytes(input), keyText(key), true);
        ASSERT_EQ(static_cast<std::size_t>(text.size()), length);

        ByteArray last(16);
        if (whole > 0)
            std::copy_n(input.begin() + static_cast<long>(whole - 16), 16, last.begin());
        // The last block starts as the cipher block before it, or zeros, and the short tail
        // overwrites its front. For length 20 it is input bytes 16 to 19 followed by bytes 4 to
        // 15.
        std::copy(input.begin() + static_cast<long>(whole), input.end(), last.begin());
        ByteArray expected = oracleBlocks(false, key, ByteArray(input.begin(), input.begin() + static_cast<long>(whole)));
        const ByteArray tail = oracleBlocks(false, key, last);
        // Only the first length - whole bytes of the decrypted last block are kept, so the output
        // is as long as the input.
        expected.insert(expected.end(), tail.begin(), tail.begin() + static_cast<long>(length - whole));
        EXPECT_EQ(toHex(codepage::toByteVector(text)), toHex(expected));
    }
}

TEST(Serpent, ProgressAfterEveryBlock)
{
    // Each block reports its index times 100 over the block count, with halves rounded to even:
    // block 3 of 8 gives 37.5 and 38, block 5 gives 62.5 and 62. Only encryption reports 100 for
    // its last block.
    const struct {
        const char* what;
        bool encrypt;
        int bytes;
        std::vector<int> expected;
    } cases[] = {
        {"encrypt two blocks", true, 32, {0, 100}},
        {"decrypt two blocks", false, 32, {0, 50}},
        {"encrypt eight blocks", true, 128, {0, 12, 25, 38, 50, 62, 75, 100}},
        {"decrypt eight blocks", false, 128, {0, 12, 25, 38, 50, 62, 75, 88}},
        {"decrypt nothing", false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clsCrypSerpent cipher;
        std::vector<int> seen;
        cipher.Progress.connect([&](std::int16_t p) { seen.push_back(p); });
        const QString text(c.bytes, u'p');
        // No hex flag is given, so 32 characters are two blocks and 128 are eight.
        static_cast<void>(c.encrypt ? cipher.EncryptString(text) : cipher.DecryptString(text));
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(Serpent, ErrorsOfListenersAreAbsorbed)
{
    clsCrypSerpent cipher;
    cipher.Progress.connect([](std::int16_t) { throw std::runtime_error("listener"); });
    cipher.setEventPump([] { throw std::runtime_error("pump"); });
    // Neither the throwing listener nor the throwing pump stops the work: 48 characters still give
    // three blocks, or 96 hex digits, and they decrypt back.
    const QString hex = cipher.EncryptString(QString(48, u'e'), u"k"_s, true);
    EXPECT_EQ(hex.size(), 96);
    EXPECT_EQ(cipher.DecryptString(hex, u"k"_s, true), QString(48, u'e'));
}

// The pump runs between blocks, never sooner than 50 ms after the last
// run: a listener that stalls 30 ms every 16 blocks over 64 blocks (about
// 120 ms) leaves room for one or two runs.
TEST(Serpent, EventPumpEveryFiftyMilliseconds)
{
    clsCrypSerpent cipher;
    int blocks = 0;
    cipher.Progress.connect([&](std::int16_t) {
        // Stalling 30 ms on every 16th block stretches the run so that the pump becomes due.
        if (++blocks % 16 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
    });
    std::vector<std::chrono::steady_clock::time_point> runs;
    cipher.setEventPump([&] { runs.push_back(std::chrono::steady_clock::now()); });
    const auto start = std::chrono::steady_clock::now();
    static_cast<void>(cipher.EncryptString(QString(64 * 16, u'e'), u"k"_s));
    const auto elapsed = std::chrono::steady_clock::now() - start;

    ASSERT_GE(runs.size(), 1u);
    // There is at most one run per 50 ms of elapsed time.
    EXPECT_LE(static_cast<long>(runs.size()), elapsed / std::chrono::milliseconds(50));
    // The first run waits 50 ms from the start of the call.
    EXPECT_GE(runs.front() - start, std::chrono::milliseconds(50));
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_GE(runs[i] - runs[i - 1], std::chrono::milliseconds(50));
}

} // namespace
} // namespace lv::test
