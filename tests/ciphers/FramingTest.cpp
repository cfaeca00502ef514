/*
 * Checks the frame that the block-cipher classes wrap around data under CBC: a 12-byte header
 * holding two little-endian 32-bit words and the data length, then the data, then zero fill to a
 * whole block. The first suite checks this against Crypto++'s CBC in both directions: oracleCbc
 * decrypts the classes' output to the expected frame, and the classes decrypt frames that frameOf
 * builds and oracleCbc encrypts. It also checks that broken frames come back deciphered at their
 * original length, with no final progress report. The second suite checks each framed class for
 * framed lengths, hex and raw round trips, code-page characters, differing cipher texts, wrong
 * keys, empty input and progress reports.
 */
#include "CipherTestSupport.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lv::test {
namespace {

// Folds the four bytes from the highest down, so bytes 01 02 03 04 give 0x04030201; there is no
// bounds check, so offset + 4 must not exceed the size.
std::uint32_t littleEndianAt(const ByteArray& bytes, std::size_t offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | bytes[offset + static_cast<std::size_t>(i)];
    return v;
}

// Writes the lowest byte first, so 0x04030201 becomes 01 02 03 04; bytes must already be at least
// offset + 4 long.
void putLittleEndian(ByteArray& bytes, std::size_t offset, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Builds the plain frame the classes are expected to produce: word1, word2, the data length, the
// data, then the remaining bytes of a block-sized frame.
ByteArray frameOf(const ByteArray& data, std::uint32_t word1, std::uint32_t word2, std::size_t blockSize)
{
    std::size_t n = data.size() + 12;
    // Rounds up to a whole block; the outer modulo keeps an already whole size unchanged. With 9
    // data bytes and 8-byte blocks, n goes 21 → 21 + 3 = 24; with n = 24 it adds (8 − 0) % 8 = 0.
    n += (blockSize - n % blockSize) % blockSize;
    ByteArray frame(n);
    putLittleEndian(frame, 0, word1);
    putLittleEndian(frame, 4, word2);
    putLittleEndian(frame, 8, static_cast<std::uint32_t>(data.size()));
    std::copy(data.begin(), data.end(), frame.begin() + 12);
    return frame;
}

// ---- Whole framing against Crypto++'s CBC, both ways ----

template <typename Case>
class FramingOracle : public ::testing::Test {};

using OracleCases = ::testing::Types<DesCase, TeaCase, SkipjackCase, PublishedBlowfishCase, TwofishCase>;
TYPED_TEST_SUITE(FramingOracle, OracleCases);

// The lengths straddle the 12-byte header's block edges: with 8-byte blocks, 4 bytes fill 16
// exactly while 5 spill into a third block, and 333 spans many blocks.
TYPED_TEST(FramingOracle, EncryptionIsCbcOverHeaderDataAndFill)
{
    using Case = TypeParam;
    std::mt19937 rng(11);
    for (const std::size_t length : {0u, 1u, 4u, 5u, 8u, 12u, 13u, 20u, 333u}) {
        SCOPED_TRACE(length);
        const ByteArray key = randomBytes(rng, Case::kKeyLength);
        const ByteArray data = randomBytes(rng, length);
        auto cipher = Case::make();
        ByteArray bytes = data;
        // EncryptByte replaces the bytes in place with the cipher text, so their size becomes the
        // framed size that the oracle's output is checked against.
        cipher.EncryptByte(bytes, keyText(key));

        const ByteArray frame = oracleCbc<Case>(false, key, bytes);
        ASSERT_EQ(frame.size(), bytes.size());
        // Both leading words must fit in 31 bits, that is, stay non-negative when read as signed
        // 32-bit numbers.
        EXPECT_LE(littleEndianAt(frame, 0), 2147483647u);
        EXPECT_LE(littleEndianAt(frame, 4), 2147483647u);
        EXPECT_EQ(littleEndianAt(frame, 8), length);
        EXPECT_EQ(ByteArray(frame.begin() + 12, frame.begin() + 12 + static_cast<long>(length)), data);
        EXPECT_TRUE(std::all_of(frame.begin() + 12 + static_cast<long>(length), frame.end(), [](auto b) { return b == 0; }));
    }
}

// The frame's leading words are arbitrary, with one at the 31-bit limit, so only the length field
// may decide what decryption keeps.
TYPED_TEST(FramingOracle, DecryptionUndoesCbcOfAFrame)
{
    using Case = TypeParam;
    std::mt19937 rng(12);
    for (const std::size_t length : {0u, 3u, 4u, 11u, 12u, 19u, 20u, 500u}) {
        SCOPED_TRACE(length);
        const ByteArray key = randomBytes(rng, Case::kKeyLength);
        const ByteArray data = randomBytes(rng, length);
        ByteArray bytes = oracleCbc<Case>(true, key, frameOf(data, 123456, 2147483647u, Case::Oracle::BLOCKSIZE));
        auto cipher = Case::make();
        cipher.DecryptByte(bytes, keyText(key));
        EXPECT_EQ(toHex(bytes), toHex(data));
    }
}

// A bad frame leaves every whole block deciphered and the length as it came.
TYPED_TEST(FramingOracle, BadFramesLeaveTheDecipheredBytes)
{
    using Case = TypeParam;
    // Block size of the oracle, and so of the frame that frameOf builds for it.
    constexpr std::size_t B = Case::Oracle::BLOCKSIZE;
    std::mt19937 rng(13);
    const ByteArray key = randomBytes(rng, Case::kKeyLength);
    const ByteArray data = randomBytes(rng, 9); // some fill in both block sizes
    const ByteArray good = frameOf(data, 1, 2, B);
    // The bytes available after the header: 24 − 12 = 12 with 8-byte blocks and 32 − 12 = 20 with
    // 16-byte blocks.
    const auto room = static_cast<std::uint32_t>(good.size() - 12);

    // Each case breaks one thing. A length just past the room, or one short by a whole block (12 −
    // 8 = 4 with 8-byte blocks, leaving 8 fill bytes). A length with the sign bit set, or all
    // ones. A cipher text that is not whole blocks, or only its first block.
    const struct {
        const char* what;
        std::uint32_t lengthField;
        std::size_t cut; // bytes cut off the cipher text
    } cases[] = {
        {"length one past the data room", room + 1, 0},
        {"length leaving a whole block of fill", room - static_cast<std::uint32_t>(B), 0},
        {"length negative as a signed number", 0x80000000u, 0},
        {"length all ones", 0xFFFFFFFFu, 0},
        {"last byte cut off", 9, 1},
        {"only one block", 9, good.size() - B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteArray frame = good;
        // The length field is changed before encryption, so the oracle produces valid CBC over a
        // frame whose content is wrong.
        putLittleEndian(frame, 8, c.lengthField);
        const ByteArray cipherText = oracleCbc<Case>(true, key, frame);
        // Drops cut bytes from the end. In the last case that leaves exactly one block.
        ByteArray bytes(cipherText.begin(), cipherText.end() - static_cast<long>(c.cut));
        const ByteArray cutCipher = bytes;

        auto cipher = Case::make();
        std::vector<int> seen;
        cipher.Progress.connect([&](std::int32_t p) { seen.push_back(p); });
        cipher.DecryptByte(bytes, keyText(key));

        ASSERT_EQ(bytes.size(), cutCipher.size());
        // The part that forms whole blocks. With 8-byte blocks and one byte cut, 24 − 1 = 23 bytes
        // give whole = 16 and a 7-byte tail.
        const std::size_t whole = bytes.size() - bytes.size() % B;
        // The whole blocks must come back deciphered in place, equal to the frame that was
        // encrypted.
        EXPECT_EQ(ByteArray(bytes.begin(), bytes.begin() + static_cast<long>(whole)),
                  ByteArray(frame.begin(), frame.begin() + static_cast<long>(whole)));
        // The partial tail must be left as cipher text.
        EXPECT_EQ(ByteArray(bytes.begin() + static_cast<long>(whole), bytes.end()),
                  ByteArray(cutCipher.begin() + static_cast<long>(whole), cutCipher.end()));
        // A failed decryption must never report 100.
        EXPECT_TRUE(std::find(seen.begin(), seen.end(), 100) == seen.end());
    }
}

// ---- Behaviour of every framed class ----

template <typename Case>
class FramedClass : public ::testing::Test {};

using FramedCases = ::testing::Types<DesCase, TeaCase, SkipjackCase, PublishedBlowfishCase, ProductionBlowfishCase,
                                     GostCase, TwofishCase>;
TYPED_TEST_SUITE(FramedClass, FramedCases);

// Framed size is 12 + length rounded up to a block. For example, 5 gives 17, which becomes 24 with
// 8-byte blocks and 32 with 16-byte blocks. Hex output has two digits per framed byte; raw output
// has one character per byte.
TYPED_TEST(FramedClass, FramedLengthsAndRoundTrip)
{
    const struct {
        int length;
        int framedIn8;
        int framedIn16;
    } cases[] = {{0, 16, 16}, {4, 16, 16}, {5, 24, 32}, {12, 24, 32}, {13, 32, 32}, {20, 32, 32}, {21, 40, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const int framed = TypeParam::Cipher::kBlockSize == 8 ? c.framedIn8 : c.framedIn16;
        const QString text(c.length, QLatin1Char('x'));
        auto cipher = TypeParam::make();
        const QString hex = cipher.EncryptString(text, QStringLiteral("chave"), true);
        EXPECT_EQ(hex.size(), 2 * framed);
        EXPECT_EQ(cipher.DecryptString(hex, QStringLiteral("chave"), true), text);

        // The empty key argument leaves the key from the hex call above on the instance, which the
        // raw round trip relies on.
        const QString raw = cipher.EncryptString(text, {}, false);
        EXPECT_EQ(raw.size(), framed);
        EXPECT_EQ(cipher.DecryptString(raw), text);
    }
}

// Each of the 256 byte values is turned into its code-page character, so the round trip must map
// every character to one byte and back.
TYPED_TEST(FramedClass, TextKeepsEveryCodePageCharacter)
{
    QString text;
    for (int b = 0; b < 256; ++b)
        text += QChar(codepage::toUnicode(static_cast<std::uint8_t>(b)));
    auto cipher = TypeParam::make();
    EXPECT_EQ(cipher.DecryptString(cipher.EncryptString(text, QStringLiteral("k"))), text);
}

// Identical text and key must still give different cipher texts, so something in the frame differs
// between calls; both must decrypt.
TYPED_TEST(FramedClass, EqualTextsEncryptDifferently)
{
    auto cipher = TypeParam::make();
    const QString text = QStringLiteral("segredo");
    const QString first = cipher.EncryptString(text, QStringLiteral("k"), true);
    const QString second = cipher.EncryptString(text, QStringLiteral("k"), true);
    EXPECT_NE(first, second);
    EXPECT_EQ(cipher.DecryptString(first, {}, true), text);
    EXPECT_EQ(cipher.DecryptString(second, {}, true), text);
}

// A wrong key does not fail. It returns one character per cipher byte, as many as the hex has
// digit pairs.
TYPED_TEST(FramedClass, WrongKeyGivesNoiseOfTheCipherLength)
{
    auto cipher = TypeParam::make();
    const QString hex = cipher.EncryptString(QStringLiteral("abcdefghij"), QStringLiteral("right key"), true);
    auto other = TypeParam::make();
    const QString noise = other.DecryptString(hex, QStringLiteral("wrong key"), true);
    EXPECT_EQ(noise.size(), hex.size() / 2);
}

// Empty input returns at once: empty hex decrypts to empty text, and an empty byte array stays
// empty with no progress report at all.
TYPED_TEST(FramedClass, EmptyInputs)
{
    auto cipher = TypeParam::make();
    EXPECT_EQ(cipher.DecryptString(QString(), QStringLiteral("k"), true), QString());
    ByteArray empty;
    std::vector<int> seen;
    cipher.Progress.connect([&](std::int32_t p) { seen.push_back(p); });
    cipher.DecryptByte(empty);
    EXPECT_TRUE(empty.empty());
    EXPECT_TRUE(seen.empty());
}

TYPED_TEST(FramedClass, ProgressRisesFromZeroToOneHundred)
{
    auto cipher = TypeParam::make();
    std::vector<int> seen;
    cipher.Progress.connect([&](std::int32_t p) { seen.push_back(p); });

    // Sizing the input as 2·B − 12 makes the frame exactly two blocks: 4 bytes give 16 with 8-byte
    // blocks, and 20 give 32 with 16-byte blocks. Progress is then 0, 50 and 100.
    ByteArray bytes(2 * TypeParam::Cipher::kBlockSize - 12); // framed to two blocks
    cipher.EncryptByte(bytes, QStringLiteral("k"));
    EXPECT_EQ(seen, (std::vector<int>{0, 50, 100}));
    seen.clear();
    cipher.DecryptByte(bytes);
    EXPECT_EQ(seen, (std::vector<int>{0, 50, 100}));
    EXPECT_EQ(bytes.size(), 2 * TypeParam::Cipher::kBlockSize - 12);

    seen.clear();
    // Here progress must start at 0, end at 100, strictly rise and come at least 90 times.
    ByteArray large(100000, 0x5A);
    cipher.EncryptByte(large);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_GE(seen.size(), 90u);
}

} // namespace
} // namespace lv::test
