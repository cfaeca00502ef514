#include "ciphers/TeaCore.h"

#include <algorithm>

namespace lv::ciphers {
namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9;

std::uint32_t loadBigEndian(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16
        | static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

void storeBigEndian(std::uint8_t* p, std::uint32_t x)
{
    p[0] = static_cast<std::uint8_t>(x >> 24);
    p[1] = static_cast<std::uint8_t>(x >> 16);
    p[2] = static_cast<std::uint8_t>(x >> 8);
    p[3] = static_cast<std::uint8_t>(x);
}

} // namespace

void TeaCore::setKey(std::span<const std::uint8_t> key)
{
    std::uint8_t padded[16] = {};
    std::copy_n(key.begin(), std::min<std::size_t>(key.size(), 16), padded);
    for (std::size_t i = 0; i < 4; ++i)
        m_k[i] = loadBigEndian(padded + 4 * i);
}

void TeaCore::encryptBlock(std::uint8_t* block) const
{
    std::uint32_t y = loadBigEndian(block);
    std::uint32_t z = loadBigEndian(block + 4);
    std::uint32_t sum = 0;
    for (int i = 0; i < 32; ++i) {
        sum += kDelta;
        y += ((z << 4) + m_k[0]) ^ (z + sum) ^ ((z >> 5) + m_k[1]);
        z += ((y << 4) + m_k[2]) ^ (y + sum) ^ ((y >> 5) + m_k[3]);
    }
    storeBigEndian(block, y);
    storeBigEndian(block + 4, z);
}

void TeaCore::decryptBlock(std::uint8_t* block) const
{
    std::uint32_t y = loadBigEndian(block);
    std::uint32_t z = loadBigEndian(block + 4);
    std::uint32_t sum = kDelta * 32u;
    for (int i = 0; i < 32; ++i) {
        z -= ((y << 4) + m_k[2]) ^ (y + sum) ^ ((y >> 5) + m_k[3]);
        y -= ((z << 4) + m_k[0]) ^ (z + sum) ^ ((z >> 5) + m_k[1]);
        sum -= kDelta;
    }
    storeBigEndian(block, y);
    storeBigEndian(block + 4, z);
}

} // namespace lv::ciphers
