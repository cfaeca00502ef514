/*
 * Drives clsEncripta, which takes a kind number, a key and a buffer, passes them to one of the
 * cipher kinds 0 to 8, and returns upper-case hex when encrypting. The round-trip table records
 * which kinds give new hex on each call and which kinds zero-fill. Further cases show where the
 * selector answers empty before any cipher runs, that keys persist on one selector, and that
 * cipher exceptions pass through. The last test holds decryptConnectionPassword to stored kind-0
 * values and to each way a hex frame can be malformed.
 */
#include "ciphers/clsEncripta.h"

#include "CipherTestSupport.h"
#include "ciphers/ConnectionPassword.h"
#include "ciphers/KeyError.h"
#include "ciphers/TextError.h"

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using namespace Qt::StringLiterals;

const QString kText = u"Palavra-passe: Ção€ 2024"_s;

TEST(Selector, EveryKindRoundTrips)
{
    // One row per kind: randomised says whether two encryptions of the same text must differ, and
    // back is what decryption returns. Kinds 4 and 5 are also run with an empty key.
    const struct {
        int kind;
        QString key;
        bool randomised; // the framing's random words
        QString back;
    } cases[] = {
        {0, u"chave"_s, true, kText},
        {1, u"chave"_s, true, kText},
        {2, u"chave"_s, true, kText},
        {3, u"chave"_s, false, kText},
        {4, u"chave"_s, false, kText},
        {4, QString(), false, kText},
        {5, u"chave"_s, false, kText + QString(8, QChar(0))}, // zero fill to 32
        {5, QString(), false, kText + QString(8, QChar(0))},
        {6, u"chave"_s, true, kText},
        {7, u"chave"_s, true, kText},
        {8, u"chave"_s, true, kText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        clsEncripta selector;
        const QString hex = selector.Encripta(c.kind, c.key, kText);
        EXPECT_FALSE(hex.isEmpty());
        EXPECT_EQ(hex, hex.toUpper());
        EXPECT_EQ(selector.Desencripta(c.kind, c.key, hex), c.back);
        // A fresh selector decrypts too, so these kinds need no state left by the encrypting call,
        // and lower-case digits are read like upper-case ones.
        EXPECT_EQ(clsEncripta().Desencripta(c.kind, c.key, hex.toLower()), c.back);
        // Only kinds 3, 4 and 5 give identical hex on a second encryption of the same text under
        // the same key.
        EXPECT_EQ(selector.Encripta(c.kind, c.key, kText) != hex, c.randomised);
    }
}

TEST(Selector, BlankBufferOrUnknownKindGiveNothing)
{
    clsEncripta selector; // Twofish there has no key: it is not reached
    for (int kind : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100}) {
        SCOPED_TRACE(kind);
        // Empty text and text of only spaces both count as blank for every kind listed,
        // out-of-range ones included.
        for (const QString& blank : {QString(), u"   "_s}) {
            EXPECT_EQ(selector.Encripta(kind, u"k"_s, blank), QString());
            EXPECT_EQ(selector.Desencripta(kind, u"k"_s, blank), QString());
        }
    }
    // Non-blank input under an unknown kind gives an empty string, not an exception.
    for (int kind : {-1, 9, 100}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(selector.Encripta(kind, u"k"_s, u"texto"_s), QString());
        EXPECT_EQ(selector.Desencripta(kind, u"k"_s, u"00112233445566778899AABBCCDDEEFF"_s), QString());
    }
    // Only spaces are blank.
    EXPECT_EQ(selector.Encripta(0, u"k"_s, u"\t"_s).size(), 32);
}

TEST(Selector, KeysStayBetweenCalls)
{
    clsEncripta selector;
    const QString gost = selector.Encripta(2, u"guardada"_s, u"um"_s);
    // The empty key here does not replace the key given when encrypting: the selector keeps the
    // kind-2 cipher keyed.
    EXPECT_EQ(selector.Desencripta(2, QString(), gost), u"um"_s);

    // On one selector the Blowfish variant reads what it wrote under a key
    // whatever keys it saw in between.
    const QString first = selector.Encripta(0, u"k1"_s, u"x"_s);
    // Encrypting under a second key in between must not stop the first hex from decrypting under
    // its own key.
    static_cast<void>(selector.Encripta(0, u"k2"_s, u"y"_s));
    EXPECT_EQ(selector.Desencripta(0, u"k1"_s, first), u"x"_s);
}

TEST(Selector, ErrorsOfTheClassesReachTheCaller)
{
    clsEncripta selector;
    EXPECT_THROW(selector.Encripta(8, QString(), u"x"_s), ciphers::KeyError); // Twofish never keyed
    // Three hex digits cannot form whole bytes, so kind 4 throws TextError rather than returning
    // empty.
    EXPECT_THROW(selector.Desencripta(4, u"k"_s, u"ABC"_s), ciphers::TextError);
    // Framed classes give noise for a wrong key: all the deciphered bytes.
    const QString hex = selector.Encripta(1, u"certa"_s, u"segredo"_s);
    // The fresh selector under the wrong key returns half as many characters as there are hex
    // digits, one per byte, instead of refusing.
    EXPECT_EQ(clsEncripta().Desencripta(1, u"errada"_s, hex).size(), hex.size() / 2);
}

// Made by Encripta(0, "lusomarejov731940", ...) and stored.
const QString kStoredEmpty = u"792D78C71AB40FB7056BAE52E4F2C8A8"_s;
const QString kStoredSa = u"462452CA9B23E7FB81523F96A944E337"_s;
const QString kStoredKey = u"lusomarejov731940"_s;

TEST(ConnectionPassword, DecryptsOnlyValidFrames)
{
    clsEncripta selector;
    const QString made = selector.Encripta(0, u"chave-interna"_s, kText);
    const struct {
        const char* what;
        QString hex;
        QString key;
        // std::nullopt marks input that must be refused, while an empty QString marks a valid
        // frame holding an empty password.
        std::optional<QString> expected;
    } cases[] = {
        {"right key", made, u"chave-interna"_s, kText},
        {"lower-case hex", made.toLower(), u"chave-interna"_s, kText},
        {"stored text", kStoredSa, kStoredKey, u"sa"_s},
        {"stored empty password", kStoredEmpty, kStoredKey, QString()},
        {"wrong key", kStoredSa, u"lusomarejov731941"_s, std::nullopt},
        {"empty key", kStoredSa, QString(), std::nullopt},
        {"empty text", QString(), kStoredKey, std::nullopt},
        {"odd number of digits", kStoredSa.left(31), kStoredKey, std::nullopt},
        {"not a hex digit", kStoredSa.left(31) + u"G"_s, kStoredKey, std::nullopt},
        {"a blank inside", kStoredSa.left(16) + u" "_s + kStoredSa.mid(17), kStoredKey, std::nullopt},
        {"surrounding blanks", u" "_s + kStoredSa + u" "_s, kStoredKey, std::nullopt},
        {"one block only", kStoredSa.left(16), kStoredKey, std::nullopt},
        {"not whole blocks", kStoredSa + u"00"_s, kStoredKey, std::nullopt},
        {"last block cut off", made.left(made.size() - 16), u"chave-interna"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The stored values have 32 digits, and cutting them to 16, appending 00, or dropping the
        // last 16 digits of a longer frame all give lengths the function refuses. It refuses a
        // blank anywhere as well, even around the digits.
        EXPECT_EQ(ciphers::decryptConnectionPassword(c.hex, c.key), c.expected);
    }
}

} // namespace
} // namespace lv::test
