#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lv::ciphers {

// Twofish (16 rounds) on one 16-byte block of four little-endian words.
class TwofishCore {
public:
    static constexpr std::size_t kBlockSize = 16;

    // The key's bit length (raised to minKeyLength when shorter, the bytes
    // zero-extended) picks 256, 192, 128 or 64 bits; the bytes are cut or
    // zero-extended to that size. 64-bit keys use a one-stage h; keys of 32
    // bits or less, the empty key included, are zero-extended to 128 bits.
    void setKey(std::span<const std::uint8_t> key, std::int32_t minKeyLength = 0);
    bool hasKey() const { return m_hasKey; }

    void encryptBlock(std::uint8_t* block) const;
    void decryptBlock(std::uint8_t* block) const;

private:
    // Exactly 8, 16, 24 or 32 bytes.
    void schedule(std::span<const std::uint8_t> key);
    std::uint32_t g(std::uint32_t x) const
    {
        return m_sbox[0][x & 0xFF] ^ m_sbox[1][(x >> 8) & 0xFF] ^ m_sbox[2][(x >> 16) & 0xFF]
            ^ m_sbox[3][x >> 24];
    }

    std::array<std::uint32_t, 40> m_subkeys{};
    // Key-dependent S-boxes with the MDS product folded in: g is four
    // lookups.
    std::array<std::array<std::uint32_t, 256>, 4> m_sbox{};
    bool m_hasKey = false;
};

} // namespace lv::ciphers
