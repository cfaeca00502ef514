/*
 * Checks RijndaelCore against AES for 4-word blocks and libmcrypt's 256-bit Rijndael for 8-word
 * blocks. It then checks clsCrypRijndael's string frame against the oracle, fixed cipher texts and
 * key-text rules. It also covers results for wrong or cut input, TextError on malformed input, and
 * file encryption that leaves the output untouched on failure.
 */
#include "ciphers/clsCrypRijndael.h"

#include "CipherTestSupport.h"
#include "TempDir.h"
#include "ciphers/Hex.h"
#include "ciphers/RijndaelCore.h"
#include "ciphers/TextError.h"
#include "platform/CodePage.h"

#include <QFile>

#include <cryptopp/aes.h>

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using namespace Qt::StringLiterals;
using ciphers::RijndaelCore;
using ciphers::TextError;

// With a 128-bit block the same routines are AES.
TEST(RijndaelBlocks, FourWordBlocksMatchAes)
{
    // Every AES key length is tried, 30 keys each with 4 blocks, and decryptBlock must undo each
    // encryption.
    std::mt19937 rng(197);
    for (const std::size_t keyLength : {16u, 24u, 32u}) {
        for (int k = 0; k < 30; ++k) {
            const ByteArray key = randomBytes(rng, keyLength);
            // The first argument is the block size in 32-bit words, so 4 gives 16-byte blocks.
            const RijndaelCore core(4, key);
            CryptoPP::AES::Encryption oracle(key.data(), key.size());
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
    // FIPS 197, appendix C.3.
    const RijndaelCore aes256(4, fromHex("000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F"));
    ByteArray block = fromHex("00112233445566778899AABBCCDDEEFF");
    aes256.encryptBlock(block.data());
    EXPECT_EQ(toHex(block), "8EA2B7CA516745BFEAFC49904B496089");
}

// Each 32-byte block is encrypted on its own, with no chaining, and compared with the oracle over
// four blocks.
TEST(RijndaelBlocks, EightWordBlocksMatchMcrypt)
{
    std::mt19937 rng(256);
    for (int k = 0; k < 40; ++k) {
        const ByteArray key = randomBytes(rng, 32);
        const ByteArray plain = randomBytes(rng, 32 * 4);
        const RijndaelCore core(8, key);
        ByteArray ours = plain;
        for (std::size_t o = 0; o < ours.size(); o += 32)
            core.encryptBlock(ours.data() + o);
        SCOPED_TRACE("key " + toHex(key));
        EXPECT_EQ(toHex(ours), toHex(mcryptRijndael256(true, key, plain)));
        for (std::size_t o = 0; o < ours.size(); o += 32)
            core.decryptBlock(ours.data() + o);
        EXPECT_EQ(toHex(ours), toHex(plain));
    }
}

// Little-endian UTF-16 code units, low byte first: 'a' gives 61 00. Characters outside the basic
// plane stay as two units.
ByteArray utf16(const QString& text)
{
    ByteArray bytes;
    for (const QChar c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c.unicode()));
        bytes.push_back(static_cast<std::uint8_t>(c.unicode() >> 8));
    }
    return bytes;
}

// The frame behind EncryptString, read back with libmcrypt: the length in
// bytes of the UTF-16 text, the text, zero fill to whole 32-byte blocks; the
// key is the key text's UTF-16 bytes, zero-filled to 32.
TEST(Rijndael, FrameUnderTheOracle)
{
    // Block counts follow from 4 + 2 × characters. "a" gives 6 bytes, 14 characters give exactly
    // 32, and 15 give 34, so two blocks. The 16-character key fills all 32 key bytes.
    const struct {
        QString text;
        QString key;
        std::size_t blocks;
    } cases[] = {
        {u"a"_s, u"chave"_s, 1},
        {u"14 characters!"_s, QString(), 1},
        {u"fifteen chars!!"_s, u"0123456789abcdef"_s, 2},
        {u"Palavra-passe: Ção€ 2024"_s, u"Ç€"_s, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        clsCrypRijndael cipher;
        const QString hex = cipher.EncryptString(c.text, c.key, true);
        ASSERT_EQ(static_cast<std::size_t>(hex.size()), 64 * c.blocks);
        ByteArray key = utf16(c.key);
        key.resize(32);
        // bytesFromStrictHex is dereferenced directly, which relies on the encryption output being
        // valid hex.
        const ByteArray frame = mcryptRijndael256(false, key, *ciphers::bytesFromStrictHex(hex));

        ByteArray expected = utf16(c.text);
        const auto length = static_cast<std::uint32_t>(expected.size());
        // Only the low two bytes of the length are written, and the upper two are zero; every
        // length here is below 65536.
        expected.insert(expected.begin(), {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8), 0, 0});
        // Zero-fills the expected frame to whole 32-byte blocks.
        expected.resize(32 * c.blocks);
        EXPECT_EQ(toHex(frame), toHex(expected));
        EXPECT_EQ(cipher.DecryptString(hex, c.key, true), c.text);
        EXPECT_EQ(cipher.DecryptString(hex.toLower(), c.key, true), c.text);
    }
}

// Cipher texts are deterministic: these must never change.
TEST(Rijndael, FrozenTexts)
{
    const struct {
        QString text;
        QString key;
        QString hex;
    } cases[] = {
        {u"a"_s, u"chave"_s, u"26C80D418AB72E53CBB6EDEBCE038A9B5F91B4A34071ED761EA944454783ADB5"_s},
        {u"Palavra-passe: Ção€ 2024"_s, u"lusomarejov731940"_s, u"3C7C034F39CB3055B57102389E3477B6646B62CF76484C44D3873EA5E25E0B923081524230CFAAB8088227F06B9B1A5BF3E9F86DABEE0F9E3B60FBF10137BA66"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        clsCrypRijndael cipher;
        EXPECT_EQ(cipher.EncryptString(c.text, c.key, true), c.hex);
        EXPECT_EQ(cipher.DecryptString(c.hex, c.key, true), c.text);
    }
}

// Only the first 16 characters (32 UTF-16 bytes) count. Shorter keys equal the same key padded
// with NULs, the empty key equals all NULs, and case matters.
TEST(Rijndael, KeyTexts)
{
    const struct {
        const char* what;
        QString a;
        QString b;
        bool same;
    } cases[] = {
        {"characters after the 16th", u"0123456789abcdefXYZ"_s, u"0123456789abcdef"_s, true},
        {"the 16th character counts", u"0123456789abcdeX"_s, u"0123456789abcdef"_s, false},
        {"short key padded with NULs", u"chave"_s, u"chave"_s + QString(11, QChar(0)), true},
        {"empty key is all zero", QString(), QString(16, QChar(0)), true},
        {"case counts", u"Chave"_s, u"chave"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clsCrypRijndael cipher;
        EXPECT_EQ(cipher.EncryptString(u"texto"_s, c.a, true) == cipher.EncryptString(u"texto"_s, c.b, true), c.same);
    }
}

TEST(Rijndael, DecryptionResults)
{
    clsCrypRijndael cipher;
    // 22 characters give 44 + 4 = 48 bytes, which takes two blocks, so 128 hex digits.
    const QString text = u"segredo um pouco longo"_s; // two blocks
    const QString hex = cipher.EncryptString(text, u"certa"_s, true);
    ASSERT_EQ(hex.size(), 128);
    // A wrong key, a cut cipher text or the first block alone give empty text, since a length of
    // 44 cannot fit in one block's 28 bytes. An extra trailing block is ignored because the length
    // field decides what is kept.
    const struct {
        const char* what;
        QString text;
        QString key;
        bool inHex;
        QString expected;
    } cases[] = {
        {"raw cipher text", cipher.EncryptString(text, u"certa"_s, false), u"certa"_s, false, text},
        {"wrong key", hex, u"errada"_s, true, QString()},
        {"31 bytes", hex.left(62), u"certa"_s, true, QString()},
        {"the first block alone", hex.left(64), u"certa"_s, true, QString()},
        {"a block appended is ignored", hex + hex.left(64), u"certa"_s, true, text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cipher.DecryptString(c.text, c.key, c.inHex), c.expected);
    }
}

// Unlike DecodeHex, this class throws TextError for empty text in either direction and for hex
// with an odd digit count, a non-hex digit or a space.
TEST(Rijndael, MalformedInputIsRefused)
{
    clsCrypRijndael cipher;
    EXPECT_THROW(cipher.EncryptString(QString(), u"k"_s), TextError);
    EXPECT_THROW(cipher.DecryptString(QString(), u"k"_s, true), TextError);
    EXPECT_THROW(cipher.DecryptString(QString(), u"k"_s, false), TextError);
    for (const QString& hex : {u"A"_s, u"ABC"_s, u"0G"_s, u"00 1"_s}) {
        SCOPED_TRACE(hex.toStdString());
        EXPECT_THROW(cipher.DecryptString(hex, u"k"_s, true), TextError);
    }
}

// Each test gets its own TempDir. read returns "<missing>" for a file it cannot open, so a missing
// file never equals expected content. write asserts that the open and the full write both succeed.
class RijndaelFiles : public ::testing::Test {
protected:
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    TempDir dir;
    QString in = dir.file(u"in.bin"_s);
    QString out = dir.file(u"out.bin"_s);
    QString back = dir.file(u"back.bin"_s);
};

// A file's bytes are taken as code-page characters and encrypted as UTF-16.
TEST_F(RijndaelFiles, RoundTripThroughUtf16)
{
    // The length is given explicitly because the data holds a NUL; the high bytes exercise the
    // code-page mapping.
    const QByteArray plain("\x00\x01\x80\x9F\xFF" "abcde", 10);
    write(in, plain);
    // The output is pre-filled with 4096 bytes, so an encrypted size of 32 shows that overwriting
    // truncates it.
    write(out, QByteArray(4096, 'o'));
    clsCrypRijndael cipher;
    ASSERT_TRUE(cipher.EncryptFile(in, out, true, u"chave"_s));
    const QByteArray encrypted = read(out);
    ASSERT_EQ(encrypted.size(), 32);

    ByteArray key = utf16(u"chave"_s);
    key.resize(32);
    const ByteArray frame = mcryptRijndael256(false, key, ByteArray(encrypted.begin(), encrypted.end()));
    // 10 characters × 2 UTF-16 bytes = 20, in the frame's low length byte.
    EXPECT_EQ(frame[0], 20);
    EXPECT_EQ(ByteArray(frame.begin() + 4, frame.begin() + 24), utf16(codepage::toText(plain)));

    // Decryption writes the code-page bytes of the characters back, restoring the original file.
    ASSERT_TRUE(cipher.DecryptFile(out, back, false, u"chave"_s));
    EXPECT_EQ(read(back), plain);
}

TEST_F(RijndaelFiles, FailuresLeaveTheOutputAlone)
{
    // Creates a valid cipher file in out for the wrong-key case; "conteudo" is 8 bytes, not a
    // whole 32-byte block, for the last case.
    write(in, "conteudo");
    clsCrypRijndael cipher;
    ASSERT_TRUE(cipher.EncryptFile(in, out, false, u"certa"_s));
    const QString empty = dir.file(u"empty.bin"_s);
    write(empty, QByteArray());

    const struct {
        const char* what;
        bool encrypt;
        QString source;
        bool overwrite;
        QString key;
    } cases[] = {
        {"existing output without overwrite", true, in, false, u"certa"_s},
        {"missing input", true, dir.file(u"missing.bin"_s), true, u"certa"_s},
        {"empty input", true, empty, true, u"certa"_s},
        {"empty input to decrypt", false, empty, true, u"certa"_s},
        {"wrong key", false, out, true, u"errada"_s},
        {"not whole blocks", false, in, true, u"certa"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // back is rewritten before each case, so each failure is checked on its own.
        write(back, "keep me");
        EXPECT_FALSE(c.encrypt ? cipher.EncryptFile(c.source, back, c.overwrite, c.key)
                               : cipher.DecryptFile(c.source, back, c.overwrite, c.key));
        EXPECT_EQ(read(back), "keep me");
    }
}

} // namespace
} // namespace lv::test
