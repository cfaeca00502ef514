#include "CipherTestSupport.h"

#include "ciphers/GostCore.h"

#include <cryptopp/gost.h>

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using namespace Qt::StringLiterals;
using ciphers::GostCore;
using ciphers::GostRound;
using ciphers::SubstitutionSet;

// Crypto++ keeps its substitution set in a protected member.
struct CryptoppGost : CryptoPP::GOST::Encryption {
    static SubstitutionSet substitutionSet()
    {
        SubstitutionSet set{};
        for (std::size_t r = 0; r < 8; ++r)
            std::copy_n(sBox[r], 16, set[r].begin());
        return set;
    }
};

ByteArray reverseWithinGroups(ByteArray bytes)
{
    for (std::size_t o = 0; o + 4 <= bytes.size(); o += 4)
        std::reverse(bytes.begin() + static_cast<long>(o), bytes.begin() + static_cast<long>(o + 4));
    return bytes;
}

ByteArray swapHalves(ByteArray bytes)
{
    std::rotate(bytes.begin(), bytes.begin() + 4, bytes.end());
    return bytes;
}

// With the published byte placement and Crypto++'s rows the rounds are GOST
// 28147-89; Crypto++ reads the block words little-endian and hands the
// halves back exchanged.
TEST(GostRounds, PublishedPlacementMatchesOracle)
{
    std::mt19937 rng(2805);
    GostCore core(CryptoppGost::substitutionSet(), GostRound::Published);
    for (int k = 0; k < 50; ++k) {
        const ByteArray key = randomBytes(rng, 32);
        core.setKey(key);
        CryptoPP::GOST::Encryption oracle(key.data(), key.size());
        for (int b = 0; b < 8; ++b) {
            const ByteArray plain = randomBytes(rng, 8);
            ByteArray expected(8);
            const ByteArray in = reverseWithinGroups(plain);
            oracle.ProcessBlock(in.data(), expected.data());
            expected = swapHalves(reverseWithinGroups(expected));

            ByteArray ours = plain;
            core.encryptBlock(ours.data());
            SCOPED_TRACE("key " + toHex(key) + " block " + toHex(plain));
            EXPECT_EQ(toHex(ours), toHex(expected));
            core.decryptBlock(ours.data());
            EXPECT_EQ(toHex(ours), toHex(plain));
        }
    }
}

// Which bits of the round result one byte of R + k can reach: the reversal
// moves the lowest byte's substitution to the top before the rotation.
TEST(GostRounds, ReachOfOneByteOfTheSum)
{
    const struct {
        const char* what;
        GostRound round;
        unsigned byte;
        std::uint32_t reach;
    } cases[] = {
        {"reversed, lowest byte: bits 3..10", GostRound::ByteReversed, 0, 0x000007F8},
        {"reversed, highest byte: bits 11..18", GostRound::ByteReversed, 3, 0x0007F800},
        {"published, lowest byte: bits 11..18", GostRound::Published, 0, 0x0007F800},
        {"published, highest byte: bits 3..10", GostRound::Published, 3, 0x000007F8},
    };
    std::mt19937 rng(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GostCore core(ciphers::productionSubstitutionSet(), c.round);
        std::uint32_t seen = 0;
        for (int i = 0; i < 2000; ++i) {
            const std::uint32_t r = static_cast<std::uint32_t>(rng());
            const std::uint32_t k = static_cast<std::uint32_t>(rng());
            // Another value of that byte of the sum, the other bytes kept.
            const std::uint32_t shift = 8 * c.byte;
            const std::uint32_t sum = r + k;
            const std::uint32_t other = (sum & ~(0xFFu << shift)) | ((static_cast<std::uint32_t>(rng()) & 0xFF) << shift);
            seen |= core.roundF(r, k) ^ core.roundF(other, 0);
        }
        EXPECT_EQ(seen, c.reach);
    }
}

TEST(GostRounds, DecryptBlockUndoesEncryptBlock)
{
    std::mt19937 rng(3);
    const struct {
        const char* what;
        ByteArray key;
    } cases[] = {
        {"never keyed: all-zero key words", {}},
        {"one byte", {0x41}},
        {"32 random bytes", randomBytes(rng, 32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GostCore core;
        if (!c.key.empty())
            core.setKey(c.key);
        for (int b = 0; b < 20; ++b) {
            const ByteArray plain = randomBytes(rng, 8);
            ByteArray block = plain;
            core.encryptBlock(block.data());
            EXPECT_NE(block, plain);
            core.decryptBlock(block.data());
            EXPECT_EQ(block, plain);
        }
    }
}

// Stored texts depend on these values: a change to the substitution set,
// the byte reversal or the key derivation must fail here.
TEST(GostStyle, ProductionBlocksAreFrozen)
{
    checkKnownAnswers(GostCore{}, {
        {"", "0000000000000000", "681A086D7C79E0AC"},
        {"41", "4C554D4956415254", "240A0EEB3C8BFA2B"},
        {"000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F", "0123456789ABCDEF", "97FF094F5E78B9F8"},
    });
}

TEST(GostStyle, FrozenTextsStillDecrypt)
{
    const struct {
        QString key;
        QString hex;
        QString text;
    } cases[] = {
        {u"chave"_s, u"5B8E32D91022A6DE2E4144F14AFB77FE"_s, QString()},
        {u"chave"_s, u"2424C39F9C6B2CC4481101EEB25FBE462153351F342386863B91F80958216E0B442E6D279DD8330F"_s, u"Palavra-passe: Ção€ 2024"_s},
        {u"A"_s, u"6A4C4607BED19A70BDE08F482F1C587F"_s, u"sa"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        clsCrypGost cipher;
        EXPECT_EQ(cipher.DecryptString(c.hex, c.key, true), c.text);
        EXPECT_EQ(cipher.DecryptString(c.hex.toLower(), {}, true), c.text);
    }
}

TEST(GostStyle, EmptyTexts)
{
    clsCrypGost cipher;
    EXPECT_EQ(cipher.EncryptString(QString(), u"k"_s, true).size(), 32);

    // Decrypting the empty text returns at once: the key argument is not
    // applied, so the instance keeps the all-zero key.
    clsCrypGost fresh;
    EXPECT_EQ(fresh.DecryptString(QString(), u"k"_s, true), QString());
    const QString hex = fresh.EncryptString(u"x"_s, {}, true);
    EXPECT_EQ(clsCrypGost().DecryptString(hex, {}, true), u"x"_s);
}

TEST(GostStyle, EmptyKeyOnceKeyedIsRefused)
{
    clsCrypGost cipher;
    EXPECT_NO_THROW(cipher.Key(QString()));
    cipher.Key(u"x"_s);
    EXPECT_THROW(cipher.Key(QString()), ciphers::KeyError);
    EXPECT_EQ(clsCrypGost().DecryptString(cipher.EncryptString(u"z"_s), u"x"_s), u"z"_s);
}

} // namespace
} // namespace lv::test
