// The text members read and write long texts piece by piece; these cases
// cross the piece boundaries and hold the result to the byte members, to
// the frame functions or to the oracle.
#include "CipherTestSupport.h"
#include "ciphers/Hex.h"
#include "ciphers/TextError.h"
#include "ciphers/clsCrypRC4.h"
#include "ciphers/clsCrypRijndael.h"
#include "ciphers/clsCrypSerpent.h"
#include "platform/CodePage.h"

#include <cryptopp/serpent.h>

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using ciphers::kTextPiece;

// Data lengths on both sides of one and two pieces, with and without the
// 12-byte header.
const std::size_t kLengths[] = {0, 1, 5, kTextPiece - 13, kTextPiece - 12, kTextPiece - 11, kTextPiece,
                                kTextPiece + 1, 2 * kTextPiece - 12, 2 * kTextPiece + 3, 20001};

template <typename Cipher>
std::vector<int>& listen(Cipher& cipher, std::vector<int>& seen)
{
    seen.clear();
    cipher.Progress.connect([&seen](std::int32_t p) { seen.push_back(p); });
    return seen;
}

// Hex as callers may hand it in: lower case, a piece that stops at a non-digit
// on a piece boundary, a blank inside a piece, an odd last digit.
QString irregularHex(const ByteArray& bytes)
{
    QString hex = ciphers::hexFromBytes(bytes).toLower();
    if (hex.size() > 2 * static_cast<qsizetype>(kTextPiece) + 1) {
        hex[2 * kTextPiece] = QLatin1Char('g');
        hex[2 * kTextPiece - 1] = QLatin1Char(' ');
    }
    return hex + QLatin1Char('7');
}

template <typename Case>
class FramedText : public ::testing::Test {};

using FramedTextCases = ::testing::Types<DesCase, TeaCase, SkipjackCase, ProductionBlowfishCase, GostCase, TwofishCase>;
TYPED_TEST_SUITE(FramedText, FramedTextCases);

TYPED_TEST(FramedText, AgreesWithTheByteMembersAcrossPieces)
{
    std::mt19937 rng(18);
    const QString key = QStringLiteral("chave longa");
    auto cipher = TypeParam::make();
    cipher.Key(key);
    std::vector<int> byteSeen;
    std::vector<int> textSeen;
    for (const std::size_t length : kLengths) {
        SCOPED_TRACE(length);
        const ByteArray data = randomBytes(rng, length);

        // Encryption: the random header differs, so decrypt what came out.
        ByteArray byByte = data;
        listen(cipher, byteSeen);
        cipher.EncryptByte(byByte);
        listen(cipher, textSeen);
        const QString hex = cipher.EncryptString(codepage::toText(data), {}, true);
        EXPECT_EQ(textSeen, byteSeen);
        ByteArray back = ciphers::bytesFromHex(hex);
        ASSERT_EQ(back.size(), byByte.size());
        cipher.DecryptByte(back);
        EXPECT_EQ(back, data);

        // Decryption of a good frame, a frame cut short, noise and irregular
        // hex: the text is what DecryptByte leaves, the listener hears the same.
        ByteArray cut(byByte.begin(), byByte.end() - 3);
        const ByteArray noise = randomBytes(rng, byByte.size());
        for (const QString& input : {ciphers::hexFromBytes(byByte), ciphers::hexFromBytes(cut),
                                     ciphers::hexFromBytes(noise), irregularHex(noise)}) {
            ByteArray expected = ciphers::bytesFromHex(input);
            listen(cipher, byteSeen);
            cipher.DecryptByte(expected);
            listen(cipher, textSeen);
            EXPECT_EQ(cipher.DecryptString(input, {}, true), codepage::toText(expected));
            EXPECT_EQ(textSeen, byteSeen);
            const QString raw = ciphers::DecodeHex(input);
            EXPECT_EQ(cipher.DecryptString(raw), codepage::toText(expected));
        }
    }
}

TEST(Rc4Text, AgreesWithTheByteMembersAcrossPieces)
{
    std::mt19937 rng(4);
    clsCrypRC4 cipher;
    cipher.Key(QStringLiteral("chave"));
    std::vector<int> byteSeen;
    std::vector<int> textSeen;
    for (const std::size_t length : kLengths) {
        SCOPED_TRACE(length);
        const ByteArray data = randomBytes(rng, length);
        ByteArray expected = data;
        listen(cipher, byteSeen);
        cipher.EncryptByte(expected);
        listen(cipher, textSeen);
        EXPECT_EQ(cipher.EncryptString(codepage::toText(data), {}, true), ciphers::hexFromBytes(expected));
        EXPECT_EQ(textSeen, byteSeen);
        EXPECT_EQ(cipher.EncryptString(codepage::toText(data)), codepage::toText(expected));

        const QString hex = irregularHex(data);
        ByteArray plain = ciphers::bytesFromHex(hex);
        cipher.DecryptByte(plain);
        EXPECT_EQ(cipher.DecryptString(hex, {}, true), codepage::toText(plain));
    }
}

// Published Serpent with the 4-byte groups reversed, each block by itself.
ByteArray serpentOracle(bool encrypt, const ByteArray& key, const ByteArray& data)
{
    const ByteArray k = reverseGroups(key);
    const ByteArray in = reverseGroups(data);
    ByteArray out(in.size());
    if (encrypt)
        CryptoPP::ECB_Mode<CryptoPP::Serpent>::Encryption(k.data(), k.size()).ProcessData(out.data(), in.data(), in.size());
    else
        CryptoPP::ECB_Mode<CryptoPP::Serpent>::Decryption(k.data(), k.size()).ProcessData(out.data(), in.data(), in.size());
    return reverseGroups(out);
}

TEST(SerpentText, LongTextsMatchTheOracle)
{
    std::mt19937 rng(7);
    const ByteArray key = randomBytes(rng, 32);
    clsCrypSerpent cipher;
    for (const std::size_t length : {kTextPiece - 3, kTextPiece + 5, 2 * kTextPiece + 16 * 3 + 5}) {
        SCOPED_TRACE(length);
        const ByteArray data = randomBytes(rng, length);
        ByteArray padded = data;
        padded.resize((length + 15) / 16 * 16);
        EXPECT_EQ(cipher.EncryptString(codepage::toText(data), keyText(key), true),
                  ciphers::hexFromBytes(serpentOracle(true, key, padded)));

        // The short last block borrows from the cipher block before it.
        const std::size_t whole = length / 16 * 16;
        ByteArray last(data.begin() + static_cast<long>(whole - 16), data.begin() + static_cast<long>(whole));
        std::copy(data.begin() + static_cast<long>(whole), data.end(), last.begin());
        ByteArray expected = serpentOracle(false, key, ByteArray(data.begin(), data.begin() + static_cast<long>(whole)));
        const ByteArray tail = serpentOracle(false, key, last);
        expected.insert(expected.end(), tail.begin(), tail.begin() + static_cast<long>(length - whole));
        EXPECT_EQ(cipher.DecryptString(ciphers::hexFromBytes(data), keyText(key), true), codepage::toText(expected));
    }
}

TEST(RijndaelText, LongTextsMatchTheFrameFunctions)
{
    std::mt19937 rng(256);
    const QString key = QStringLiteral("chave do ensaio");
    ByteArray keyBytes(32);
    for (int i = 0; i < key.size(); ++i) {
        keyBytes[2 * static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(key[i].unicode());
        keyBytes[2 * static_cast<std::size_t>(i) + 1] = static_cast<std::uint8_t>(key[i].unicode() >> 8);
    }
    clsCrypRijndael cipher;
    // Characters, two bytes each: the frame of 4 + 2 * length bytes.
    for (const std::size_t length : {kTextPiece / 2 - 2, kTextPiece / 2 - 1, kTextPiece + 7}) {
        SCOPED_TRACE(length);
        QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
        for (QChar& c : text)
            c = QChar(static_cast<char16_t>(1 + rng() % 0xD7FF));
        const ByteArray utf16(reinterpret_cast<const std::uint8_t*>(text.constData()),
                              reinterpret_cast<const std::uint8_t*>(text.constData()) + 2 * length);
        const ByteArray frame = ciphers::rijndaelEncryptData(utf16, keyBytes);
        const QString hex = cipher.EncryptString(text, key, true);
        EXPECT_EQ(hex, ciphers::hexFromBytes(frame));
        EXPECT_EQ(cipher.EncryptString(text, key), codepage::toText(frame));
        EXPECT_EQ(cipher.DecryptString(hex, key, true), text);
        EXPECT_EQ(cipher.DecryptString(codepage::toText(frame), key), text);

        // A wrong digit far past the first piece is still refused.
        QString bad = hex;
        bad[bad.size() - 1] = QLatin1Char('x');
        EXPECT_THROW(cipher.DecryptString(bad, key, true), ciphers::TextError);
    }
}

TEST(Hex, LongTextsAgreeWithTheByteForms)
{
    std::mt19937 rng(16);
    const ByteArray bytes = randomBytes(rng, 2 * kTextPiece + 3);
    QString text = codepage::toText(bytes);
    text[5] = QChar(0x4E2D); // outside the code page: "?"
    EXPECT_EQ(ciphers::EncodeHex(text), ciphers::hexFromBytes(codepage::toByteVector(text)));
    const QString hex = irregularHex(bytes);
    EXPECT_EQ(ciphers::DecodeHex(hex), codepage::toText(ciphers::bytesFromHex(hex)));
}

} // namespace
} // namespace lv::test
