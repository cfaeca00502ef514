/*
 * Tests QDiv's byte transform over the ANSI code page. Encrypt and Decrypt map each character's
 * code to another, and the bit-string helpers DecToBin, InverteBin and BinToDec spell out the same
 * mapping one code at a time.
 */
#include "toolkit/QDiv.h"

#include "ToolkitTestSupport.h"
#include "platform/CodePage.h"
#include "toolkit/RaisedError.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Text holding each of the 256 codes once, at the index equal to its code, as lv::codepage reads
// them.
QString everyCode()
{
    QByteArray bytes(256, Qt::Uninitialized);
    for (int code = 0; code < 256; ++code)
        bytes[code] = static_cast<char>(code);
    return lv::codepage::toText(bytes);
}

TEST(KeylessTransform, TurnsLettersIntoTheirStoredForm)
{
    const QDiv div;
    const QString stored = QString::fromUtf8("éÙÉ"); // codes E9, D9, C9
    EXPECT_EQ(div.Encrypt(u"abc"_s), stored);
    EXPECT_EQ(div.Decrypt(stored), u"abc"_s);
    EXPECT_EQ(div.Encrypt(u""_s), u""_s);
    // "€" is code 80 in the ANSI code page: 7F flipped, halves exchanged, F7.
    EXPECT_EQ(div.Encrypt(QString::fromUtf8("€")), QString::fromUtf8("÷"));
}

TEST(KeylessTransform, IsItsOwnInverseForEveryCode)
{
    const QDiv div;
    const QString all = everyCode();
    const QString once = div.Encrypt(all);
    EXPECT_EQ(once.size(), all.size());
    // Decrypt gives the same result as Encrypt, so applying Encrypt twice restores the text; 0F,
    // for one, flips to F0 and swapping its halves gives 0F back.
    EXPECT_EQ(div.Decrypt(all), once);
    EXPECT_EQ(div.Encrypt(once), all);
    // 0F and F0 stay; 00 and FF change places.
    EXPECT_EQ(once.at(0x0F), all.at(0x0F));
    EXPECT_EQ(once.at(0xF0), all.at(0xF0));
    EXPECT_EQ(once.at(0x00), all.at(0xFF));
    EXPECT_EQ(once.at(0xFF), all.at(0x00));
}

TEST(KeylessTransform, MatchesItsBitStringStepsForEveryCode)
{
    const QDiv div;
    const QByteArray stored = lv::codepage::toBytes(div.Encrypt(everyCode()));
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        // A copy, because DecToBin takes the number by reference and uses it up.
        qint16 number = static_cast<qint16>(code);
        const qint16 viaBits = div.BinToDec(div.InverteBin(div.DecToBin(number)));
        // QByteArray::at yields a char, which may be signed, so the cast keeps codes from 128 up
        // positive.
        EXPECT_EQ(viaBits, static_cast<std::uint8_t>(stored.at(code)));
    }
}

TEST(KeylessTransform, DecToBinWritesAtLeastEightBitsAndUsesUpTheNumber)
{
    const QDiv div;
    const struct {
        qint16 number;
        QString bits;
        qint16 after;
    } cases[] = {
        {5, u"00000101"_s, 0},
        {0, u"00000000"_s, 0},
        {255, u"11111111"_s, 0},
        {300, u"100101100"_s, 0},
        {-3, u"00000000"_s, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        qint16 number = c.number;
        EXPECT_EQ(div.DecToBin(number), c.bits);
        EXPECT_EQ(number, c.after);
    }
}

TEST(KeylessTransform, InverteBinAndBinToDec)
{
    const QDiv div;
    // Worked through: 00000101 flips to 11111010, and exchanging its halves gives 10101111, which
    // is 175.
    EXPECT_EQ(div.InverteBin(u"00000101"_s), u"10101111"_s);
    EXPECT_EQ(div.BinToDec(u"10101111"_s), 175);
    EXPECT_EQ(div.BinToDec(u""_s), 0);
    EXPECT_EQ(div.BinToDec(u"2101"_s), 5); // anything but "1" counts 0
    // Fifteen ones make 32767, the largest qint16; a sixteenth bit must raise an error instead.
    EXPECT_EQ(div.BinToDec(QString(15, u'1')), 32767);
    try {
        div.BinToDec(QString(16, u'1'));
        FAIL() << "no overflow raised";
    } catch (const lv::RaisedError& error) {
        EXPECT_EQ(error.number(), 6);
    }
}

} // namespace
