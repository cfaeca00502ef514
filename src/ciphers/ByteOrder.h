#pragma once

#include <cstdint>

namespace lv::ciphers {

// Most block words are read and written most significant byte first; a
// few ciphers read theirs least significant byte first.
inline std::uint32_t loadBigEndian(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16
        | static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

inline void storeBigEndian(std::uint8_t* p, std::uint32_t x)
{
    p[0] = static_cast<std::uint8_t>(x >> 24);
    p[1] = static_cast<std::uint8_t>(x >> 16);
    p[2] = static_cast<std::uint8_t>(x >> 8);
    p[3] = static_cast<std::uint8_t>(x);
}

inline std::uint32_t loadLittleEndian(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
        | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void storeLittleEndian(std::uint8_t* p, std::uint32_t x)
{
    p[0] = static_cast<std::uint8_t>(x);
    p[1] = static_cast<std::uint8_t>(x >> 8);
    p[2] = static_cast<std::uint8_t>(x >> 16);
    p[3] = static_cast<std::uint8_t>(x >> 24);
}

// DES reads its whole 64-bit block as one word.
inline std::uint64_t loadBigEndian64(const std::uint8_t* p)
{
    std::uint64_t x = 0;
    for (int i = 0; i < 8; ++i)
        x = x << 8 | p[i];
    return x;
}

inline void storeBigEndian64(std::uint8_t* p, std::uint64_t x)
{
    for (int i = 7; i >= 0; --i) {
        p[i] = static_cast<std::uint8_t>(x);
        x >>= 8;
    }
}

} // namespace lv::ciphers
