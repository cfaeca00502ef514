/*
 * GOST-style cipher on 8-byte blocks with a selectable substitution set and byte placement. The
 * constructor folds the substitution, the placement and the rotation by 11 into four 256-entry
 * lane tables, so roundF costs one addition and four lookups. setKey repeats the key bytes to 32
 * and reads eight little-endian words. encryptBlock uses those words in order three times and then
 * in reverse once, and decryptBlock runs the same schedule backwards.
 */
#include "ciphers/GostCore.h"

#include "ciphers/ByteOrder.h"
#include "ciphers/KeyError.h"

#include <algorithm>
#include <bit>

namespace lv::ciphers {
namespace {

constexpr SubstitutionSet kProductionSet = {{
    {12, 4, 6, 2, 10, 5, 11, 9, 14, 8, 13, 7, 0, 3, 15, 1},
    {6, 8, 2, 3, 9, 10, 5, 12, 1, 14, 4, 7, 11, 13, 0, 15},
    {11, 3, 5, 8, 2, 15, 10, 13, 14, 1, 7, 4, 12, 9, 6, 0},
    {12, 8, 2, 1, 13, 4, 15, 6, 7, 0, 10, 5, 3, 14, 9, 11},
    {7, 15, 5, 10, 8, 1, 6, 13, 0, 9, 3, 14, 11, 4, 2, 12},
    {5, 13, 15, 6, 9, 2, 12, 10, 11, 7, 8, 1, 4, 3, 14, 0},
    {8, 14, 2, 5, 6, 9, 1, 12, 15, 4, 11, 0, 13, 10, 3, 7},
    {1, 7, 14, 13, 0, 5, 8, 3, 4, 15, 10, 6, 9, 12, 11, 2},
}};

constexpr bool everyRowIsAPermutation(const SubstitutionSet& set)
{
    for (const auto& row : set) {
        unsigned seen = 0;
        for (const auto v : row)
            seen |= v < 16 ? 1u << v : 0u;
        if (seen != 0xFFFF)
            return false;
    }
    return true;
}
static_assert(everyRowIsAPermutation(kProductionSet));

} // namespace

const SubstitutionSet& productionSubstitutionSet()
{
    return kProductionSet;
}

GostCore::GostCore(const SubstitutionSet& set, GostRound round)
{
    for (unsigned lane = 0; lane < 4; ++lane) {
        // Byte `lane` of R + k (0 lowest) goes through rows 2p+1 and 2p+2
        // of the set: p = lane as published, p = 3 - lane when reversed, and
        // lands in byte p.
        const unsigned p = round == GostRound::Published ? lane : 3 - lane;
        const auto& low = set[2 * p];
        const auto& high = set[2 * p + 1];
        for (unsigned x = 0; x < 256; ++x) {
            const auto substituted = static_cast<std::uint32_t>(high[x >> 4] << 4 | low[x & 0x0F]);
            // The rotation can be applied per lane because rotation distributes over XOR. The XOR
            // of the four lanes therefore equals the rotated, combined substitution.
            m_lane[lane][x] = std::rotl(substituted << (8 * p), 11);
        }
    }
}

void GostCore::setKey(std::span<const std::uint8_t> key)
{
    if (std::ranges::equal(key, m_key))
        return;
    // An empty key equal to the stored one, as on a new instance, has already returned above. Any
    // other empty key is refused here, before m_key changes.
    if (key.empty())
        throw KeyError("Gost key is empty");
    m_key.assign(key.begin(), key.end());
    std::uint8_t bytes[32];
    for (std::size_t i = 0; i < 32; ++i)
        bytes[i] = key[i % key.size()];
    for (std::size_t j = 0; j < 8; ++j)
        m_k[j] = loadLittleEndian(bytes + 4 * j);
}

void GostCore::encryptBlock(std::uint8_t* block) const
{
    std::uint32_t a = loadBigEndian(block);
    std::uint32_t b = loadBigEndian(block + 4);
    // Each step applies two rounds in place, giving 24 rounds with words 0 to 7 in order.
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t j = 0; j < 8; j += 2) {
            b ^= roundF(a, m_k[j]);
            a ^= roundF(b, m_k[j + 1]);
        }
    }
    // The last eight rounds take words 7 down to 0.
    for (std::size_t j = 8; j > 0; j -= 2) {
        b ^= roundF(a, m_k[j - 1]);
        a ^= roundF(b, m_k[j - 2]);
    }
    // No exchange of the halves at the end.
    storeBigEndian(block, a);
    storeBigEndian(block + 4, b);
}

// The same steps in reverse order, each step undoing itself.
void GostCore::decryptBlock(std::uint8_t* block) const
{
    std::uint32_t a = loadBigEndian(block);
    std::uint32_t b = loadBigEndian(block + 4);
    // The final reversed rounds are undone first, with each step updating the half the encrypting
    // step updated last.
    for (std::size_t j = 0; j < 8; j += 2) {
        a ^= roundF(b, m_k[j]);
        b ^= roundF(a, m_k[j + 1]);
    }
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t j = 8; j > 0; j -= 2) {
            a ^= roundF(b, m_k[j - 1]);
            b ^= roundF(a, m_k[j - 2]);
        }
    }
    storeBigEndian(block, a);
    storeBigEndian(block + 4, b);
}

} // namespace lv::ciphers
