/*
 * Implements TEA on 8-byte blocks of two big-endian words. setKey loads four key words, and
 * encryptBlock runs 32 cycles, each adding kDelta to sum. decryptBlock undoes the cycles in
 * reverse, starting from sum = 32 * kDelta.
 */
#include "ciphers/TeaCore.h"

#include "ciphers/ByteOrder.h"

#include <algorithm>

namespace lv::ciphers {
namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9;

} // namespace

void TeaCore::setKey(std::span<const std::uint8_t> key)
{
    std::uint8_t padded[16] = {};
    // Copies at most 16 bytes: a shorter key leaves the rest zero, and bytes past 16 are ignored.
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
    // Wraps modulo 2^32 to the value sum reaches after encryption's 32 additions.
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
