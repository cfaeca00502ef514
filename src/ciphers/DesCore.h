#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lv::ciphers {

// Single DES (FIPS 46-3) on one 8-byte block, bit 1 of the standard being the
// most significant bit of the first byte.
class DesCore {
public:
    static constexpr std::size_t kBlockSize = 8;

    // The first eight key bytes count, shorter keys padded with zero bytes;
    // the same key again derives nothing. A new instance acts as eight zero
    // bytes.
    void setKey(std::span<const std::uint8_t> key);

    void encryptBlock(std::uint8_t* block) const;
    void decryptBlock(std::uint8_t* block) const;

private:
    // Per round two words of four 6-bit subkey pieces, laid out to meet the
    // rotated halves in the round function.
    std::array<std::uint32_t, 32> m_subkeys{};
    std::vector<std::uint8_t> m_key;
};

} // namespace lv::ciphers
