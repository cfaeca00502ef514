/*
 * Compares clsCrypRC4 with Crypto++'s ARC4. Each call restarts the keystream from the key, and
 * decrypting without a key reuses the last one. The tests also cover published vectors, unkeyed
 * pass-through, progress reports and the 256-byte limit on the key schedule.
 */
#include "ciphers/clsCrypRC4.h"

#include "CipherTestSupport.h"
#include "platform/CodePage.h"

// Crypto++ declares its ARC4 class in the Weak namespace only when this macro is defined before
// the header is included.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/arc4.h>

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using namespace Qt::StringLiterals;

// Keys of 1 to 256 random bytes and data of 0 to 3000 bytes, seeded, so failures repeat.
TEST(Rc4, MatchesOracleForEveryCall)
{
    std::mt19937 rng(42);
    std::uniform_int_distribution<std::size_t> keyLength(1, 256);
    std::uniform_int_distribution<std::size_t> dataLength(0, 3000);
    clsCrypRC4 cipher; // one instance: every call starts the keystream afresh
    for (int i = 0; i < 60; ++i) {
        const ByteArray key = randomBytes(rng, keyLength(rng));
        const ByteArray data = randomBytes(rng, dataLength(rng));
        CryptoPP::Weak::ARC4 oracle(key.data(), key.size());
        ByteArray expected(data.size());
        oracle.ProcessData(expected.data(), data.data(), data.size());

        ByteArray bytes = data;
        cipher.EncryptByte(bytes, keyText(key));
        EXPECT_EQ(bytes, expected) << toHex(key);
        // No key is given, so the key set by EncryptByte is reused. The keystream restarts, and
        // applying it a second time restores the data.
        cipher.DecryptByte(bytes);
        EXPECT_EQ(bytes, data);
    }
}

// Each case uses a fresh instance and compares the upper-case hex output exactly.
TEST(Rc4, PublishedVectors)
{
    const struct {
        QString key;
        QString plain;
        const char* cipher;
    } cases[] = {
        {u"Key"_s, u"Plaintext"_s, "BBF316E8D940AF0AD3"},
        {u"Wiki"_s, u"pedia"_s, "1021BF0420"},
        {u"Secret"_s, u"Attack at dawn"_s, "459448701A190F4FA514250A38D4"},
    };
    for (const auto& c : cases) {
        clsCrypRC4 cipher;
        const QString hex = cipher.EncryptString(c.plain, c.key, true);
        EXPECT_EQ(hex.toStdString(), c.cipher);
        EXPECT_EQ(cipher.DecryptString(hex, {}, true), c.plain);
    }
}

// Because each call restarts the keystream, the first three characters match the whole text's
// prefix and repeated calls agree, while "def" alone differs from the second half of "abcdef".
TEST(Rc4, CallsDoNotContinueTheKeystream)
{
    clsCrypRC4 cipher;
    cipher.Key(u"chave"_s);
    const QString whole = cipher.EncryptString(u"abcdef"_s);
    EXPECT_EQ(cipher.EncryptString(u"abc"_s), whole.left(3));
    EXPECT_EQ(cipher.EncryptString(u"def"_s), cipher.EncryptString(u"def"_s));
    EXPECT_NE(cipher.EncryptString(u"def"_s), whole.mid(3));
}

// Without a key the text passes through unchanged. Encrypting empty text still reports 100 once,
// decrypting it reports nothing, and two bytes report 0, 50, 100.
TEST(Rc4, EdgeCases)
{
    clsCrypRC4 unkeyed;
    EXPECT_EQ(unkeyed.EncryptString(u"sem chave"_s), u"sem chave"_s);

    clsCrypRC4 cipher;
    std::vector<int> seen;
    cipher.Progress.connect([&](std::int32_t p) { seen.push_back(p); });
    EXPECT_EQ(cipher.EncryptString(QString(), u"k"_s, true), QString());
    EXPECT_EQ(seen, std::vector<int>{100});
    seen.clear();
    EXPECT_EQ(cipher.DecryptString(QString(), u"k"_s, true), QString());
    EXPECT_TRUE(seen.empty());

    ByteArray two(2, 0);
    cipher.EncryptByte(two);
    EXPECT_EQ(seen, (std::vector<int>{0, 50, 100}));

    // Bytes after the 256th take no part in the schedule.
    const QString key256(256, u'q');
    // Characters after the 256th must not change the output.
    clsCrypRC4 longKey;
    EXPECT_EQ(longKey.EncryptString(u"x"_s, key256 + u"tail"_s), clsCrypRC4().EncryptString(u"x"_s, key256));
}

} // namespace
} // namespace lv::test
