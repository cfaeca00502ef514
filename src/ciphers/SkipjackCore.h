#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace lv::ciphers {

// SKIPJACK on one 8-byte block of four big-endian 16-bit words.
class SkipjackCore {
public:
    static constexpr std::size_t kBlockSize = 8;

    // The key bytes repeat to fill 128 (a 10-byte key is the published
    // schedule); an empty key keeps the key in force. A new instance uses
    // 128 zero bytes.
    void setKey(std::span<const std::uint8_t> key);

    void encryptBlock(std::uint8_t* block) const;
    void decryptBlock(std::uint8_t* block) const;

private:
    std::array<std::uint8_t, 128> m_key{};
};

} // namespace lv::ciphers
