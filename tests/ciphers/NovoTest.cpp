/*
 * Checks encryptNovo and decryptNovo under the default key. Hex texts stored earlier must still
 * decrypt in either case. New cipher texts are upper-case hex, differ on each call yet decrypt,
 * and an empty key is refused with KeyError.
 */
#include "ciphers/Novo.h"

#include "ciphers/KeyError.h"

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using namespace Qt::StringLiterals;
using ciphers::decryptNovo;
using ciphers::encryptNovo;
using ciphers::novoDefaultKey;

// Texts stored under the default key must stay readable forever.
TEST(Novo, FrozenTextsStillDecrypt)
{
    const struct {
        QString hex;
        QString text;
    } cases[] = {
        {u"792D78C71AB40FB7056BAE52E4F2C8A8"_s, u""_s},
        {u"462452CA9B23E7FB81523F96A944E337"_s, u"sa"_s},
        {u"FAFADD26B8DE49CA93724193D478A9E26FEBAB068F155244474C295789311AC78D8F7FBCA744849C"_s, u"Palavra-passe: Ção€ 2024"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(decryptNovo(c.hex, novoDefaultKey()), c.text);
        EXPECT_EQ(decryptNovo(c.hex.toLower(), novoDefaultKey()), c.text);
    }
}

// Four characters give 32 hex digits (16 bytes) and five give 48 (24 bytes), so the output grows
// in 8-byte steps.
TEST(Novo, RoundTripAndShape)
{
    const QString key = novoDefaultKey();
    EXPECT_EQ(key, u"lusomarejov731940"_s);
    const QString first = encryptNovo(u"abcd"_s, key);
    const QString second = encryptNovo(u"abcd"_s, key);
    EXPECT_EQ(first.size(), 32);
    // Two encryptions of the same text under the same key must differ, yet both must decrypt.
    EXPECT_NE(first, second);
    EXPECT_EQ(first, first.toUpper());
    EXPECT_EQ(decryptNovo(first, key), u"abcd"_s);
    EXPECT_EQ(decryptNovo(second, key), u"abcd"_s);
    EXPECT_EQ(encryptNovo(u"abcde"_s, key).size(), 48);
    // Empty hex decrypts to empty text without error.
    EXPECT_EQ(decryptNovo(QString(), key), QString());

    // Another key setting cannot read it.
    EXPECT_NE(decryptNovo(first, u"outrachave123456"_s), u"abcd"_s);
}

// An empty key throws in both directions, whatever the text.
TEST(Novo, EmptyKeyIsRefused)
{
    EXPECT_THROW(encryptNovo(u"x"_s, QString()), ciphers::KeyError);
    EXPECT_THROW(decryptNovo(u"00"_s, QString()), ciphers::KeyError);
}

} // namespace
} // namespace lv::test
