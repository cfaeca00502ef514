#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lv::ciphers {

// TEA (32 cycles) on one 8-byte block of two big-endian words.
class TeaCore {
public:
    static constexpr std::size_t kBlockSize = 8;

    // The first 16 key bytes as four big-endian words, shorter keys padded
    // with zero bytes; the empty key is the all-zero key, as is a new
    // instance.
    void setKey(std::span<const std::uint8_t> key);

    void encryptBlock(std::uint8_t* block) const;
    void decryptBlock(std::uint8_t* block) const;

private:
    std::array<std::uint32_t, 4> m_k{};
};

} // namespace lv::ciphers
