/*
 * Tests the single-byte code page conversions between bytes and UTF-16, both for whole buffers
 * (QByteArray and std::vector) and per character. Each byte maps to exactly one character, so
 * every byte value round-trips and the text length equals the byte count. A character with no byte
 * in the page becomes '?'.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>


namespace {

using namespace lv::codepage;

TEST(CodePage, EveryByteRoundTrips)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    const QString text = toText(all);
    // One character per byte, including the bytes from 0x80 to 0x9F.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toBytes(text), all);
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(fromUnicode(toUnicode(byte)), byte) << "byte " << b;
    }
}

TEST(CodePage, AsciiAndLatin1PartsAreIdentity)
{
    // Below 0x80 and from 0xA0 up, the byte value is the code point itself; only the range 0x80 to
    // 0x9F differs.
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(toUnicode(static_cast<std::uint8_t>(b)), static_cast<char16_t>(b));
    for (int b = 0xA0; b < 0x100; ++b)
        EXPECT_EQ(toUnicode(static_cast<std::uint8_t>(b)), static_cast<char16_t>(b));
    EXPECT_EQ(toText(QByteArray("Ol\xE1 S\xE3o Jo\xE3o \xE7\xC7")),
              QString::fromUtf8("Olá São João çÇ"));
}

TEST(CodePage, EuroAndOtherHighLetters)
{
    EXPECT_EQ(toUnicode(0x80), u'\u20AC');
    EXPECT_EQ(fromUnicode(u'\u20AC'), 0x80);
    EXPECT_EQ(toUnicode(0x8A), u'\u0160'); // Š
    EXPECT_EQ(toUnicode(0x8C), u'\u0152'); // Œ
    EXPECT_EQ(toUnicode(0x92), u'\u2019'); // right single quote
    EXPECT_EQ(toUnicode(0x96), u'\u2013'); // en dash
    EXPECT_EQ(toUnicode(0x99), u'\u2122'); // ™
    EXPECT_EQ(toUnicode(0x9F), u'\u0178'); // Ÿ
    EXPECT_EQ(toBytes(QString::fromUtf8("€ “x” – Ÿ")), QByteArray("\x80 \x93x\x94 \x96 \x9F"));
}

TEST(CodePage, UnassignedBytesKeepTheirControlCharacters)
{
    // These five bytes have no letter in the page. They map to the C1 control of the same value in
    // both directions, which keeps the round trip for every byte.
    for (std::uint8_t b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(toUnicode(b), static_cast<char16_t>(b));
        EXPECT_EQ(fromUnicode(static_cast<char16_t>(b)), b);
    }
}

TEST(CodePage, CharactersOutsideThePageBecomeQuestionMarks)
{
    EXPECT_EQ(fromUnicode(u'\u0100'), '?'); // Ā
    EXPECT_EQ(fromUnicode(u'\u4E2D'), '?'); // 中
    // C1 controls that Windows-1252 gives letters to are not in the page.
    EXPECT_EQ(fromUnicode(u'\u0080'), '?');
    EXPECT_EQ(fromUnicode(u'\u0099'), '?');
    // Replacement works per character: each unmappable character becomes one '?' and its
    // neighbours are kept.
    EXPECT_EQ(toBytes(QString::fromUtf8("a\u0100b")), QByteArray("a?b"));
    const std::vector<std::uint8_t> expected{'x', '?', 'y'};
    EXPECT_EQ(toByteVector(QString::fromUtf8("x中y")), expected);
}

TEST(CodePage, VectorOverloadsMatchByteArrayOnes)
{
    std::vector<std::uint8_t> all(256);
    for (int b = 0; b < 256; ++b)
        all[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    const QString text = toText(all);
    EXPECT_EQ(toByteVector(text), all);
    // Empty input gives empty output in every form.
    EXPECT_TRUE(toText(QByteArray()).isEmpty());
    EXPECT_TRUE(toBytes(QString()).isEmpty());
    EXPECT_TRUE(toByteVector(QString()).empty());
}

TEST(CodePage, BigBuffersRoundTrip)
{
    // Its speed is measured by the cipher benchmarks in a release build.
    QByteArray big(16 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    EXPECT_EQ(toBytes(toText(big)), big);
}

} // namespace
