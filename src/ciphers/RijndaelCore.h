#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lv::ciphers {

// Rijndael as its designers published it, for blocks and keys of 4, 6 or 8
// 32-bit words (4-word blocks are AES). Columns are packed little-endian:
// byte 4c + r of a block is row r of column c.
class RijndaelCore {
public:
    // `key` holds 16, 24 or 32 bytes; blockWords is 4, 6 or 8.
    RijndaelCore(std::size_t blockWords, std::span<const std::uint8_t> key);

    std::size_t blockSize() const { return 4 * m_nb; }
    void encryptBlock(std::uint8_t* block) const;
    void decryptBlock(std::uint8_t* block) const;

private:
    static constexpr std::size_t kMaxWords = 8 * 15;

    std::size_t m_nb;
    std::size_t m_nr;
    std::array<std::uint32_t, kMaxWords> m_encryptKey{};
    // The equivalent inverse cipher's key: rounds reversed, the inner ones
    // through the inverse column mixing.
    std::array<std::uint32_t, kMaxWords> m_decryptKey{};
};

} // namespace lv::ciphers
