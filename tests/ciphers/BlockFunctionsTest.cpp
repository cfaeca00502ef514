/*
 * Checks the single-block cores of DES, TEA, Skipjack and Blowfish in its published arrangement
 * against Crypto++ on random keys and blocks and against fixed vectors. It also pins the
 * production Blowfish to fixed outputs that must differ from the published arrangement. Each check
 * encrypts one block in place, compares the result, then decrypts it in place and expects the
 * original block back.
 */
#include "CipherTestSupport.h"

#include "ciphers/BlowfishCore.h"
#include "ciphers/DesCore.h"
#include "ciphers/SkipjackCore.h"
#include "ciphers/TeaCore.h"

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using ciphers::BlowfishCore;
using ciphers::SBoxArrangement;

// An empty fixture. The type parameter is a Case struct from CipherTestSupport.h that supplies
// makeCore, kKeyLength and the Crypto++ oracle.
template <typename Case>
class BlockFunction : public ::testing::Test {};

using BlockCases = ::testing::Types<DesCase, TeaCase, SkipjackCase, PublishedBlowfishCase>;
TYPED_TEST_SUITE(BlockFunction, BlockCases);

// Random keys and blocks against Crypto++'s single-block cipher.
TYPED_TEST(BlockFunction, MatchesOracleOnRandomKeysAndBlocks)
{
    using Case = TypeParam;
    // A fixed seed, so a failing key and block come back the same on every run.
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<std::size_t> blowfishKeyLength(4, 56);
    for (int k = 0; k < 100; ++k) {
        // The Blowfish key length is drawn anew for each key, between 4 and 56 bytes; the other
        // cases always use their fixed kKeyLength.
        const std::size_t keyLength = std::is_same_v<Case, PublishedBlowfishCase> ? blowfishKeyLength(rng) : Case::kKeyLength;
        const ByteArray key = randomBytes(rng, keyLength);
        auto core = Case::makeCore();
        core.setKey(key);
        for (int b = 0; b < 8; ++b) {
            const ByteArray plain = randomBytes(rng, 8);
            ByteArray ours = plain;
            core.encryptBlock(ours.data());
            SCOPED_TRACE("key " + toHex(key) + " block " + toHex(plain));
            // Over a single block, CBC with a zero start value XORs the plain block with zeros, so
            // the oracle gives the bare block function.
            EXPECT_EQ(toHex(ours), toHex(oracleCbc<Case>(true, key, plain)));
            core.decryptBlock(ours.data());
            EXPECT_EQ(toHex(ours), toHex(plain));
        }
    }
}

// Each row is key, plain block and cipher block in uppercase hex, which is what toHex produces.
// Each row runs on a fresh copy of the prototype core.
TEST(BlockFunctionKnownAnswers, PublishedVectors)
{
    checkKnownAnswers(ciphers::DesCore{}, {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "7359B2163E4EDC58"},
    });
    checkKnownAnswers(ciphers::TeaCore{}, {
        {"00000000000000000000000000000000", "0000000000000000", "41EA3A0A94BAA940"},
    });
    // Published byte order; Crypto++ reads these bytes reversed.
    checkKnownAnswers(ciphers::SkipjackCore{}, {
        {"00998877665544332211", "33221100DDCCBBAA", "2587CAE27A12D300"},
    });
    checkKnownAnswers(BlowfishCore(SBoxArrangement::Published), {
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    });
}

// Stored texts depend on these values forever: a change to the S-box
// arrangement or the rounds of the production variant must fail here.
TEST(BlowfishVariant, ProductionBlocksAreFrozen)
{
    // BlowfishCore{} is the production arrangement. The rows use keys of different lengths, down
    // to a single byte.
    checkKnownAnswers(BlowfishCore{}, {
        {"6C75736F6D6172656A6F76373331393430", "0000000000000000", "EE02CC91667AF54F"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "5CFD9C533DC205BA"},
        {"41", "4C554D4956415254", "CCFAD873981B8BDF"},
    });
}

TEST(BlowfishVariant, DiffersFromPublishedBlowfish)
{
    // A separate fixed seed, so these 20 keys never depend on the random test above.
    std::mt19937 rng(7);
    for (int k = 0; k < 20; ++k) {
        const ByteArray key = randomBytes(rng, 16);
        BlowfishCore production;
        BlowfishCore published(SBoxArrangement::Published);
        production.setKey(key);
        published.setKey(key);
        // Both blocks start as eight zero bytes, so any difference comes from the arrangement
        // alone.
        ByteArray a(8), b(8);
        production.encryptBlock(a.data());
        published.encryptBlock(b.data());
        // The failing key is printed in hex.
        EXPECT_NE(a, b) << toHex(key);
    }
}

} // namespace
} // namespace lv::test
