#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lv::ciphers {

// Serpent (32 rounds, 256-bit key) on 16-byte blocks whose 4-byte groups
// come in reverse order: bytes 12..15 hold X0 and bytes 0..3 X3, each group
// least significant byte first; likewise key bytes 28..31 hold the first
// prekey. Reversing the groups of key, input and output gives the published
// cipher's byte convention.
class SerpentCore {
public:
    using Words = std::array<std::uint32_t, 4>;

    explicit SerpentCore(std::span<const std::uint8_t, 32> key);

    // `count` whole blocks in place; independent blocks run four at a time.
    void encryptBlocks(std::uint8_t* data, std::size_t count) const;
    void decryptBlocks(std::uint8_t* data, std::size_t count) const;

private:
    std::array<Words, 33> m_roundKeys{};
};

} // namespace lv::ciphers
