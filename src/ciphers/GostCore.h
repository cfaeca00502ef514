#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lv::ciphers {

// Eight rows of sixteen 4-bit entries, each row a permutation of 0..15; row
// r (0-based here) maps v to set[r][v].
using SubstitutionSet = std::array<std::array<std::uint8_t, 16>, 8>;

// The rows every stored cipher text of the GOST-style class depends on.
const SubstitutionSet& productionSubstitutionSet();

// Where each substituted byte lands before the rotation by 11.
enum class GostRound {
    ByteReversed, // production: the lowest byte of R + k ends highest
    Published,    // GOST 28147-89 as published; tests hold the rounds against it
};

// 32 Feistel steps over two big-endian block words; the 256-bit key is eight
// little-endian words.
class GostCore {
public:
    static constexpr std::size_t kBlockSize = 8;

    explicit GostCore(const SubstitutionSet& set = productionSubstitutionSet(),
                      GostRound round = GostRound::ByteReversed);

    // The key bytes repeat to fill 32. The same key again derives nothing;
    // the empty key is refused (lv::ciphers::KeyError) once a key is in
    // force, as it has no bytes to repeat. A new instance uses the all-zero
    // key.
    void setKey(std::span<const std::uint8_t> key);

    std::uint32_t roundF(std::uint32_t r, std::uint32_t k) const
    {
        const std::uint32_t s = r + k;
        return m_lane[0][s & 0xFF] ^ m_lane[1][(s >> 8) & 0xFF] ^ m_lane[2][(s >> 16) & 0xFF]
            ^ m_lane[3][s >> 24];
    }

    void encryptBlock(std::uint8_t* block) const;
    void decryptBlock(std::uint8_t* block) const;

private:
    // Per byte of R + k: its substitution, moved to its lane and rotated,
    // so a step costs one addition and four lookups.
    std::array<std::array<std::uint32_t, 256>, 4> m_lane{};
    std::array<std::uint32_t, 8> m_k{};
    std::vector<std::uint8_t> m_key;
};

} // namespace lv::ciphers
