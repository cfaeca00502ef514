/*
 * Checks the hex helpers. DecodeHex turns digit pairs of either case into code-page characters,
 * EncodeHex writes two upper-case digits per character, and hexFromBytes and bytesFromHex do the
 * same for raw bytes.
 */
#include "ciphers/Hex.h"

#include "CipherTestSupport.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using namespace Qt::StringLiterals;

// Lets expected texts be written as byte values mapped through the code page.
QString chars(std::initializer_list<int> codes)
{
    ByteArray bytes;
    for (int c : codes)
        bytes.push_back(static_cast<std::uint8_t>(c));
    return codepage::toText(bytes);
}

// The cases show that decoding is lenient. A trailing odd digit stands alone ("ABC" gives AB, 0C),
// a pair with a non-hex character or space still yields a byte, and 0x80 decodes to the euro sign
// under the code page.
TEST(Hex, DecodeCases)
{
    const struct {
        QString hex;
        QString text;
    } cases[] = {
        {u"000FAB"_s, chars({0x00, 0x0F, 0xAB})},
        {u"000fab"_s, chars({0x00, 0x0F, 0xAB})},
        {u"ABC"_s, chars({0xAB, 0x0C})},
        {u"G1"_s, chars({0x00})},
        {u"1G"_s, chars({0x01})},
        {u" A"_s, chars({0x0A})},
        {u"80"_s, u"€"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex.toStdString());
        EXPECT_EQ(ciphers::DecodeHex(c.hex), c.text);
    }
}

TEST(Hex, EncodeIsUpperCaseTwoDigitsPerCharacter)
{
    EXPECT_EQ(ciphers::EncodeHex(chars({0x00, 0x0F, 0xAB})), u"000FAB"_s);
    EXPECT_EQ(ciphers::EncodeHex(u"€ÿ"_s), u"80FF"_s);
    EXPECT_EQ(ciphers::EncodeHex(QString()), QString());

    // All 256 byte values must survive bytesFromHex in 512 digits of either case, and DecodeHex
    // must undo EncodeHex on their code-page text.
    ByteArray all(256);
    for (int b = 0; b < 256; ++b)
        all[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
    const QString hex = ciphers::hexFromBytes(all);
    EXPECT_EQ(hex.size(), 512);
    EXPECT_EQ(ciphers::bytesFromHex(hex), all);
    EXPECT_EQ(ciphers::bytesFromHex(hex.toLower()), all);
    EXPECT_EQ(ciphers::DecodeHex(ciphers::EncodeHex(codepage::toText(all))), codepage::toText(all));
}

} // namespace
} // namespace lv::test
