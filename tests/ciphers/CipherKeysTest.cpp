/*
 * Pins how each cipher class turns key text into a key: which different texts act as the same key,
 * how a key set by Key or passed to a call stays on an instance, what an empty key does, and what
 * an instance that was never given a key uses. Keys are compared by behaviour alone, through
 * sameKey: text encrypted under one key text must decrypt under the other on a fresh instance.
 */
#include "CipherTestSupport.h"

#include "ciphers/KeyError.h"
#include "ciphers/clsCrypRC4.h"

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using namespace Qt::StringLiterals;

// Two key texts are the same key when text encrypted under one decrypts
// under the other on a fresh instance.
template <typename Cipher>
bool sameKey(const QString& a, const QString& b)
{
    const QString text = u"texto de ensaio"_s;
    Cipher encrypting;
    // The key is set through Key and the call below passes an empty key, so the key in force is
    // the one set here.
    encrypting.Key(a);
    const QString hex = encrypting.EncryptString(text, {}, true);
    // A second, fresh instance, so no state left by the encryption can make the keys look equal.
    Cipher decrypting;
    decrypting.Key(b);
    return decrypting.DecryptString(hex, {}, true) == text;
}

TEST(CipherKeys, WhichKeyTextsAreTheSameKey)
{
    const QString zeros8(8, QChar(0));
    // Worked examples: in the DES parity case, 'A' and '@', 'C' and 'B' and so on differ only in
    // the lowest bit of each byte. For Gost, "abc" repeated ten times plus "ab" is exactly 32
    // characters. The Twofish rows fix size buckets: 1 to 4 characters are zero-extended to 128
    // bits, 5 to 8 are 64 bits, and 9, 17 and 25 characters start the 128, 192 and 256-bit
    // buckets. So 16 't' and 16 't' plus 8 zeros (24 characters, 192 bits) are different keys.
    const struct {
        const char* what;
        bool (*same)(const QString&, const QString&);
        QString a;
        QString b;
        bool expected;
    } cases[] = {
        {"DES: characters after the eighth", &sameKey<clsCrypDES>, u"ABCDEFGHIJ"_s, u"ABCDEFGH"_s, true},
        {"DES: short key padded with zero bytes", &sameKey<clsCrypDES>, u"ABC"_s, u"ABC"_s + QString(5, QChar(0)), true},
        {"DES: parity bits do not count", &sameKey<clsCrypDES>, u"ABCDEFGH"_s, u"@BBDDFFH"_s, true},
        {"DES: case counts", &sameKey<clsCrypDES>, u"abcdefgh"_s, u"ABCDEFGH"_s, false},
        {"DES: eight zero bytes", &sameKey<clsCrypDES>, zeros8, u"x"_s, false},
        {"TEA: short key padded with zero bytes", &sameKey<clsCrypTEA>, u"chave"_s, u"chave"_s + QString(11, QChar(0)), true},
        {"TEA: characters after the sixteenth", &sameKey<clsCrypTEA>, u"0123456789abcdefXYZ"_s, u"0123456789abcdef"_s, true},
        {"TEA: the sixteenth character counts", &sameKey<clsCrypTEA>, u"0123456789abcdeX"_s, u"0123456789abcdef"_s, false},
        {"Skipjack: key repeated to 128 bytes", &sameKey<clsCrypSkipjack>, u"abcde"_s, u"abcdeabcde"_s, true},
        {"Skipjack: different repetition", &sameKey<clsCrypSkipjack>, u"abcde"_s, u"abcdf"_s, false},
        {"Blowfish: one character fills all 72 bytes", &sameKey<clsCrypBlowfish>, u"A"_s, QString(72, u'A'), true},
        {"Blowfish: characters after the 72nd", &sameKey<clsCrypBlowfish>, QString(72, u'k') + u"tail"_s, QString(72, u'k'), true},
        {"Blowfish: case counts", &sameKey<clsCrypBlowfish>, u"Chave"_s, u"chave"_s, false},
        {"Gost: one character fills all 32 bytes", &sameKey<clsCrypGost>, u"A"_s, QString(32, u'A'), true},
        {"Gost: three characters repeat", &sameKey<clsCrypGost>, u"abc"_s, u"abcabcabcabcabcabcabcabcabcabcab"_s, true},
        {"Gost: a key written twice", &sameKey<clsCrypGost>, u"chave"_s, u"chavechave"_s, true},
        {"Gost: characters after the 32nd", &sameKey<clsCrypGost>, QString(32, u'g') + u"tail"_s, QString(32, u'g'), true},
        {"Gost: case counts", &sameKey<clsCrypGost>, u"Chave"_s, u"chave"_s, false},
        {"Gost: short key is not zero-filled", &sameKey<clsCrypGost>, u"abc"_s, u"abc"_s + QString(29, QChar(0)), false},
        {"Twofish: 9 characters are 128 bits", &sameKey<clsCrypTwofish>, u"123456789"_s, u"123456789"_s + QString(7, QChar(0)), true},
        {"Twofish: 17 characters are 192 bits", &sameKey<clsCrypTwofish>, QString(17, u't'), QString(17, u't') + QString(7, QChar(0)), true},
        {"Twofish: 25 characters are 256 bits", &sameKey<clsCrypTwofish>, QString(25, u't'), QString(25, u't') + QString(7, QChar(0)), true},
        {"Twofish: characters after the 32nd", &sameKey<clsCrypTwofish>, QString(32, u't') + u"12345678"_s, QString(32, u't'), true},
        {"Twofish: 1 to 4 characters are zero-extended to 128 bits", &sameKey<clsCrypTwofish>, u"abc"_s, u"abc"_s + QString(13, QChar(0)), true},
        {"Twofish: the empty key is 128 zero bits", &sameKey<clsCrypTwofish>, QString(), QString(16, QChar(0)), true},
        {"Twofish: 5 to 8 characters are 64 bits, not zero-extended", &sameKey<clsCrypTwofish>, u"abcde"_s, u"abcde"_s + QString(11, QChar(0)), false},
        {"Twofish: 64-bit key zero-extended within its size", &sameKey<clsCrypTwofish>, u"abcde"_s, u"abcde"_s + QString(3, QChar(0)), true},
        {"Twofish: size buckets differ", &sameKey<clsCrypTwofish>, QString(16, u't'), QString(16, u't') + QString(8, QChar(0)), false},
    };
    // Each case compares in one direction only, a under encryption and b under decryption.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.same(c.a, c.b), c.expected);
    }
}

// An empty fixture, typed over the six framed ciphers; RC4 is left out.
template <typename Case>
class KeyState : public ::testing::Test {};

using KeyCases = ::testing::Types<DesCase, TeaCase, SkipjackCase, ProductionBlowfishCase, GostCase, TwofishCase>;
TYPED_TEST_SUITE(KeyState, KeyCases);

TYPED_TEST(KeyState, KeyStaysForCallsWithoutOne)
{
    auto cipher = TypeParam::make();
    // Here the key is passed to the call rather than set with Key, and it must still stay on the
    // instance for the decryption below, which passes none.
    const QString hex = cipher.EncryptString(u"um"_s, u"primeira"_s, true);
    EXPECT_EQ(cipher.DecryptString(hex, {}, true), u"um"_s);

    cipher.Key(u"segunda"_s);
    const QString second = cipher.EncryptString(u"dois"_s, {}, true);
    auto fresh = TypeParam::make();
    // The fresh instance is given the key only as an argument, which shows that Key("segunda")
    // really replaced "primeira".
    EXPECT_EQ(fresh.DecryptString(second, u"segunda"_s, true), u"dois"_s);
}

// A reused instance must read what it wrote under a key, whatever keys it
// saw in between; mixing a new key into the previous key's tables breaks it.
TYPED_TEST(KeyState, ReusedInstanceDecryptsWhatItEncrypted)
{
    auto cipher = TypeParam::make();
    // Encrypted under A, then the instance moves to B.
    const QString hex = cipher.EncryptString(u"password"_s, u"A-key"_s, true);
    cipher.Key(u"B-key"_s);
    const QString underB = cipher.EncryptString(u"other"_s, {}, true);
    // Passing A again must rebuild the key from A alone. Tables that still held B would decrypt to
    // something other than "password".
    EXPECT_EQ(cipher.DecryptString(hex, u"A-key"_s, true), u"password"_s);

    auto fresh = TypeParam::make();
    // Text written under B must also read on a fresh instance, so B's tables held nothing left
    // over from A.
    EXPECT_EQ(fresh.DecryptString(underB, u"B-key"_s, true), u"other"_s);
}

TEST(CipherKeys, EmptyKeyProperty)
{
    // DES and TEA: the empty key is the all-zero key, as on a new instance.
    clsCrypDES des;
    // "x" first, so the empty key below has to replace a real key rather than leave a new
    // instance's key as it was.
    des.Key(u"x"_s);
    des.Key(QString());
    // Eight zero characters and the empty text act as the same DES key.
    EXPECT_TRUE(sameKey<clsCrypDES>(QString(8, QChar(0)), QString()));
    // The one-argument EncryptString uses the key in force, which after Key(QString()) matches a
    // new instance's key.
    EXPECT_EQ(clsCrypDES().DecryptString(des.EncryptString(u"z"_s)), u"z"_s);

    clsCrypTEA tea;
    tea.Key(u"x"_s);
    tea.Key(QString());
    EXPECT_EQ(clsCrypTEA().DecryptString(tea.EncryptString(u"z"_s)), u"z"_s);

    // Skipjack: the empty key changes nothing.
    clsCrypSkipjack skipjack;
    skipjack.Key(u"x"_s);
    // The empty key is ignored, so "x" stays in force, and an instance given "x" as an argument
    // reads the text.
    skipjack.Key(QString());
    clsCrypSkipjack keyed;
    EXPECT_EQ(keyed.DecryptString(skipjack.EncryptString(u"z"_s), u"x"_s), u"z"_s);

    // Blowfish: allowed on a new instance, refused once a key is in force;
    // the key in force then stays.
    clsCrypBlowfish blowfish;
    EXPECT_NO_THROW(blowfish.Key(QString()));
    blowfish.Key(u"x"_s);
    // The refused call throws ciphers::KeyError and leaves "x" in force, which the next line
    // checks.
    EXPECT_THROW(blowfish.Key(QString()), ciphers::KeyError);
    EXPECT_EQ(clsCrypBlowfish().DecryptString(blowfish.EncryptString(u"z"_s), u"x"_s), u"z"_s);

    // RC4 follows the same rule as Blowfish.
    clsCrypRC4 rc4;
    EXPECT_NO_THROW(rc4.Key(QString()));
    rc4.Key(u"x"_s);
    EXPECT_THROW(rc4.Key(QString()), ciphers::KeyError);
    EXPECT_EQ(clsCrypRC4().DecryptString(rc4.EncryptString(u"z"_s), u"x"_s), u"z"_s);
}

// An unkeyed instance must match keys of 8, 16 and 10 zero characters, the kKeyLength of the DES,
// TEA and Skipjack cases.
TEST(CipherKeys, InstanceWithoutKeyActsAsZeroKey)
{
    // Same cipher text readable by an instance given the zero key explicitly.
    EXPECT_EQ(clsCrypDES().DecryptString(clsCrypDES().EncryptString(u"t"_s), QString(8, QChar(0))), u"t"_s);
    EXPECT_EQ(clsCrypTEA().DecryptString(clsCrypTEA().EncryptString(u"t"_s), QString(16, QChar(0))), u"t"_s);
    EXPECT_EQ(clsCrypSkipjack().DecryptString(clsCrypSkipjack().EncryptString(u"t"_s), QString(10, QChar(0))), u"t"_s);
}

} // namespace
} // namespace lv::test
