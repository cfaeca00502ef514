/*
 * Checks the TwofishCore block functions against Crypto++ Twofish and against fixed key, plain and
 * cipher hex triples, 64-bit keys included. For clsCrypTwofish, stored hex made with short keys
 * must still decrypt, and Key with a minimum bit length zero-extends short keys to a Twofish size.
 * A cipher never keyed refuses to encrypt yet passes decryption input through unchanged, and a
 * file can be encrypted and decrypted onto itself.
 */
#include "CipherTestSupport.h"

#include "TempDir.h"
#include "ciphers/TwofishCore.h"

#include <QFile>

#include <gtest/gtest.h>

#include <limits>

namespace lv::test {
namespace {

using namespace Qt::StringLiterals;
using ciphers::TwofishCore;

TEST(TwofishBlocks, MatchOracleFor128192And256BitKeys)
{
    std::mt19937 rng(1998);
    // Each key size Crypto++ Twofish takes gets 30 random keys with four random blocks each, and
    // decryptBlock must undo encryptBlock in place.
    for (const std::size_t keyLength : {16u, 24u, 32u}) {
        for (int k = 0; k < 30; ++k) {
            const ByteArray key = randomBytes(rng, keyLength);
            TwofishCore core;
            core.setKey(key);
            CryptoPP::Twofish::Encryption oracle(key.data(), key.size());
            for (int b = 0; b < 4; ++b) {
                const ByteArray plain = randomBytes(rng, 16);
                ByteArray expected(16);
                oracle.ProcessBlock(plain.data(), expected.data());
                ByteArray ours = plain;
                core.encryptBlock(ours.data());
                SCOPED_TRACE("key " + toHex(key) + " block " + toHex(plain));
                EXPECT_EQ(toHex(ours), toHex(expected));
                core.decryptBlock(ours.data());
                EXPECT_EQ(toHex(ours), toHex(plain));
            }
        }
    }
}

TEST(TwofishBlocks, PublishedVectors)
{
    // Each triple is key, plain block and expected cipher block in hex, with keys of 16, 24 and 32
    // bytes.
    checkKnownAnswers(TwofishCore{}, {
        {"00000000000000000000000000000000", "00000000000000000000000000000000", "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
        {"0123456789ABCDEFFEDCBA98765432100011223344556677", "00000000000000000000000000000000",
         "CFD1D2E5A9BE9CDF501F13B892BD2248"},
        {"0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF", "00000000000000000000000000000000",
         "37527BE0052334B89F0CFCCAE87CFA20"},
    });
}

// 64-bit keys use a one-stage h that no published vector covers: stored
// texts depend on these values.
TEST(TwofishBlocks, SixtyFourBitKeysAreFrozen)
{
    // Keys of 8 bytes and one of 5 bytes, each pinned to the cipher block TwofishCore gives for
    // it.
    checkKnownAnswers(TwofishCore{}, {
        {"0000000000000000", "00000000000000000000000000000000", "515B78C06EA3F058434C507310C2D874"},
        {"6162636465", "000102030405060708090A0B0C0D0E0F", "2C99A1BAE18C66D425833B4AB3F0189F"},
        {"0123456789ABCDEF", "00112233445566778899AABBCCDDEEFF", "3DFE71A2AD1A75ABBE554BCD20DFA9E6"},
    });
}

TEST(Twofish, FrozenTextsWithShortKeysStillDecrypt)
{
    const struct {
        QString key;
        QString hex;
        QString text;
    } cases[] = {
        {u"chave"_s, u"E3D9DF85B59C8D1EA2D23B23B026E0A05E4D02716F23588023C7995A94358F164B4396C56CA0DF1BE2E48A7ECF868D86"_s, u"Palavra-passe: Ção€ 2024"_s},
        {u"12345678"_s, u"9748410AC56B8B5D4E0FD58C8C5FBBBA"_s, u"sa"_s},
        {u"k"_s, u"525438E0F879170F6C250739CC2ACECC"_s, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        clsCrypTwofish cipher;
        EXPECT_EQ(cipher.DecryptString(c.hex, c.key, true), c.text);
        // The second call passes no key and lower-case hex, so it relies on the key left by the
        // first call on the same cipher.
        EXPECT_EQ(cipher.DecryptString(c.hex.toLower(), {}, true), c.text);
    }
}

// The text decrypts only under a key with the same bytes and size.
bool keysLike(int minKeyLength, const QString& key, const QString& plainKey)
{
    clsCrypTwofish encrypting;
    // The cipher is keyed with a minimum length in bits, then encrypts with no key of its own, so
    // the stored key is used.
    encrypting.Key(minKeyLength, key);
    const QString hex = encrypting.EncryptString(u"texto de ensaio"_s, {}, true);
    clsCrypTwofish decrypting;
    decrypting.Key(plainKey);
    // True only when the plainly keyed cipher reads the text back, meaning both keys gave the same
    // bytes and size.
    return decrypting.DecryptString(hex, {}, true) == u"texto de ensaio"_s;
}

TEST(Twofish, MinKeyLengthZeroExtendsShortKeys)
{
    // like is the plain key the extended one should equal. Bits round up to the next size: 100
    // bits on "abc" gives 16 characters, "abc" and 13 NULs. A 20-character key already past 128
    // bits stays as it is.
    const struct {
        const char* what;
        int minKeyLength;
        QString key;
        QString like;
        bool expected;
    } cases[] = {
        {"0 changes nothing", 0, u"abcdefghij"_s, u"abcdefghij"_s, true},
        {"a negative value changes nothing", -64, u"abcdefghij"_s, u"abcdefghij"_s, true},
        {"128 on three characters", 128, u"abc"_s, u"abc"_s + QString(13, QChar(0)), true},
        {"192 on three characters", 192, u"abc"_s, u"abc"_s + QString(21, QChar(0)), true},
        {"192 is not the plain key", 192, u"abc"_s, u"abc"_s, false},
        {"64 on three characters takes the 64-bit form", 64, u"abc"_s, u"abc"_s + QString(5, QChar(0)), true},
        {"100 bits fall in the 128-bit size", 100, u"abc"_s, u"abc"_s + QString(13, QChar(0)), true},
        {"a longer key is not cut", 128, QString(20, u'z'), QString(20, u'z'), true},
        {"the largest value gives 256 bits", std::numeric_limits<std::int32_t>::max(), u"abc"_s,
         u"abc"_s + QString(29, QChar(0)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(keysLike(c.minKeyLength, c.key, c.like), c.expected);
    }
}

TEST(Twofish, WithoutAKey)
{
    clsCrypTwofish cipher;
    ByteArray bytes = {1, 2, 3};
    // Encrypting with no key throws KeyError and leaves the buffer untouched.
    EXPECT_THROW(cipher.EncryptByte(bytes), ciphers::KeyError);
    EXPECT_EQ(bytes, (ByteArray{1, 2, 3}));
    EXPECT_THROW(cipher.EncryptString(u"x"_s, {}, true), ciphers::KeyError);

    // Decryption leaves the text as it came, hex-decoded.
    std::vector<int> seen;
    cipher.Progress.connect([&](std::int32_t p) { seen.push_back(p); });
    ByteArray cipherText(32, 0xA5);
    // DecryptByte with no key changes nothing and raises no Progress.
    cipher.DecryptByte(cipherText);
    EXPECT_EQ(cipherText, ByteArray(32, 0xA5));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(cipher.DecryptString(u"414243"_s, {}, true), u"ABC"_s);

    TempDir dir;
    const QString in = dir.file(u"in.bin"_s);
    const QString out = dir.file(u"out.bin"_s);
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(32, 'c'));
    file.close();
    // Both file members report failure without a key and create no output file.
    EXPECT_FALSE(cipher.EncryptFile(in, out, true));
    EXPECT_FALSE(cipher.DecryptFile(in, out, true));
    EXPECT_FALSE(QFile::exists(out));

    // Once keyed, the key stays for calls without one.
    cipher.Key(QString());
    // An empty key text counts as a key, since encryption no longer throws after it.
    EXPECT_EQ(cipher.DecryptString(cipher.EncryptString(u"x"_s)), u"x"_s);
}

TEST(Twofish, FileOntoItself)
{
    TempDir dir;
    const QString path = dir.file(u"self.bin"_s);
    // Ten bytes including a NUL and 0xFF, so the file must be handled as bytes, not as text.
    const QByteArray plain("conteudo\0\xFF", 10);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(plain);
    file.close();

    clsCrypTwofish cipher;
    ASSERT_TRUE(cipher.EncryptFile(path, path, true, u"chave"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Encrypting in place turns the 10 bytes into 32.
    EXPECT_EQ(file.readAll().size(), 32);
    file.close();
    // DecryptFile gets no key, reuses the one passed to EncryptFile, and restores the file in
    // place.
    ASSERT_TRUE(cipher.DecryptFile(path, path, true));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), plain);
}

} // namespace
} // namespace lv::test
