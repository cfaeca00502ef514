/*
 * Implements Twofish on 16-byte little-endian blocks. The fixed permutations q0 and q1 are built
 * at compile time from 4-bit tables, and kMds folds each lane's last permutation into one column
 * of the MDS product. setKey picks a key length and zero-pads the key. schedule then derives 40
 * subkeys through h and builds the key-dependent m_sbox from the Reed-Solomon words. encryptBlock
 * and decryptBlock use m_subkeys and g.
 */
#include "ciphers/TwofishCore.h"

#include "ciphers/ByteOrder.h"

#include <algorithm>
#include <bit>

namespace lv::ciphers {
namespace {

using Nibbles = std::array<std::array<std::uint8_t, 16>, 4>;

// The four 4-bit tables behind each fixed permutation.
constexpr Nibbles kQ0Tables = {{
    {0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
    {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
    {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
    {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA},
}};
constexpr Nibbles kQ1Tables = {{
    {0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
    {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
    {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
    {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA},
}};

constexpr std::uint8_t ror4(std::uint8_t x)
{
    // Rotates a 4-bit value right by one: 0x1 becomes 0x8.
    return static_cast<std::uint8_t>(((x >> 1) | (x << 3)) & 0x0F);
}

constexpr std::array<std::uint8_t, 256> makeQ(const Nibbles& t)
{
    std::array<std::uint8_t, 256> q{};
    for (unsigned x = 0; x < 256; ++x) {
        const auto a0 = static_cast<std::uint8_t>(x >> 4);
        const auto b0 = static_cast<std::uint8_t>(x & 0x0F);
        const auto a1 = static_cast<std::uint8_t>(a0 ^ b0);
        // Each stage mixes the two nibbles: a1 = a ^ b, and b1 = a ^ ror4(b) ^ 8a, cut to 4 bits.
        const auto b1 = static_cast<std::uint8_t>((a0 ^ ror4(b0) ^ (a0 << 3)) & 0x0F);
        const std::uint8_t a2 = t[0][a1];
        const std::uint8_t b2 = t[1][b1];
        const auto a3 = static_cast<std::uint8_t>(a2 ^ b2);
        const auto b3 = static_cast<std::uint8_t>((a2 ^ ror4(b2) ^ (a2 << 3)) & 0x0F);
        // t[3] gives the high output nibble and t[2] the low one.
        q[x] = static_cast<std::uint8_t>(t[3][b3] << 4 | t[2][a3]);
    }
    return q;
}

constexpr auto kQ0 = makeQ(kQ0Tables);
constexpr auto kQ1 = makeQ(kQ1Tables);

// Products in GF(2^8) modulo x^8 + x^6 + x^5 + x^3 + 1.
constexpr std::uint8_t gfDiv2(std::uint8_t x)
{
    // Divides by x: shift right, and add 0xB4 (the modulus 0x169 shifted right by one) when bit 0
    // was set.
    return static_cast<std::uint8_t>((x >> 1) ^ ((x & 1) ? 0xB4 : 0));
}
constexpr std::uint8_t gfDiv4(std::uint8_t x)
{
    return static_cast<std::uint8_t>((x >> 2) ^ ((x & 2) ? 0xB4 : 0) ^ ((x & 1) ? 0x5A : 0));
}
constexpr std::uint8_t mul5B(std::uint8_t x)
{
    // 0x5B is 1 + x^-2 and 0xEF is 1 + x^-1 + x^-2 in this field, so each is built from x and the
    // divisions.
    return static_cast<std::uint8_t>(x ^ gfDiv4(x));
}
constexpr std::uint8_t mulEF(std::uint8_t x)
{
    return static_cast<std::uint8_t>(x ^ gfDiv2(x) ^ gfDiv4(x));
}

constexpr std::uint32_t column(std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3)
{
    return static_cast<std::uint32_t>(r0) | static_cast<std::uint32_t>(r1) << 8
        | static_cast<std::uint32_t>(r2) << 16 | static_cast<std::uint32_t>(r3) << 24;
}

// Column j of the MDS matrix times the last permutation of lane j.
using Mds = std::array<std::array<std::uint32_t, 256>, 4>;
constexpr Mds makeMds()
{
    Mds mds{};
    for (unsigned x = 0; x < 256; ++x) {
        const std::uint8_t a = kQ1[x];
        const std::uint8_t b = kQ0[x];
        // Lanes 0 and 2 take q1 as their last permutation, and lanes 1 and 3 take q0.
        mds[0][x] = column(a, mul5B(a), mulEF(a), mulEF(a));
        mds[1][x] = column(mulEF(b), mulEF(b), mul5B(b), b);
        mds[2][x] = column(mul5B(a), mulEF(a), a, mulEF(a));
        mds[3][x] = column(mul5B(b), b, mulEF(b), mul5B(b));
    }
    return mds;
}

constexpr Mds kMds = makeMds();

std::uint8_t byteOf(std::uint32_t w, unsigned j)
{
    return static_cast<std::uint8_t>(w >> (8 * j));
}

// The permutation stages of h for lane j, before the MDS table: the key
// words are XOR-ed in from the last (k = 4) down to L[0]. k = 1 is the
// one-stage form: 128-bit h without its first stage.
std::uint8_t hLane(std::uint8_t y, unsigned j, const std::uint32_t* list, std::size_t k)
{
    static constexpr const std::array<std::uint8_t, 256>* kStage4[4] = {&kQ1, &kQ0, &kQ0, &kQ1};
    static constexpr const std::array<std::uint8_t, 256>* kStage3[4] = {&kQ1, &kQ1, &kQ0, &kQ0};
    static constexpr const std::array<std::uint8_t, 256>* kStage2[4] = {&kQ0, &kQ1, &kQ0, &kQ1};
    static constexpr const std::array<std::uint8_t, 256>* kStage1[4] = {&kQ0, &kQ0, &kQ1, &kQ1};
    // A 256-bit key runs four table stages, 192-bit three, 128-bit two, and k = 1 one. Each stage
    // XORs in byte j of one list word, from list[k - 1] down to list[0].
    if (k == 4)
        y = static_cast<std::uint8_t>((*kStage4[j])[y] ^ byteOf(list[3], j));
    if (k >= 3)
        y = static_cast<std::uint8_t>((*kStage3[j])[y] ^ byteOf(list[2], j));
    if (k >= 2)
        y = static_cast<std::uint8_t>((*kStage2[j])[y] ^ byteOf(list[1], j));
    return static_cast<std::uint8_t>((*kStage1[j])[y] ^ byteOf(list[0], j));
}

std::uint32_t h(std::uint32_t x, const std::uint32_t* list, std::size_t k)
{
    std::uint32_t result = 0;
    // Each lane's byte picks a precomputed MDS column, so the four XORs give the full MDS product.
    for (unsigned j = 0; j < 4; ++j)
        result ^= kMds[j][hLane(byteOf(x, j), j, list, k)];
    return result;
}

std::uint32_t rsRemainder(std::uint32_t x)
{
    const auto b = static_cast<std::uint8_t>(x >> 24);
    // b times x modulo the Reed-Solomon polynomial 0x14D, kept to 8 bits.
    const std::uint32_t g2 = ((b << 1) ^ ((b & 0x80) ? 0x14D : 0)) & 0xFF;
    const std::uint32_t g3 = ((b >> 1) & 0x7F) ^ ((b & 1) ? (0x14D >> 1) : 0) ^ g2;
    // Shifts x up one byte and adds in b times the generator's coefficients, one step of dividing
    // by it.
    return (x << 8) ^ (g3 << 24) ^ (g2 << 16) ^ (g3 << 8) ^ b;
}

std::uint32_t rsEncode(std::uint32_t even, std::uint32_t odd)
{
    // Four remainder steps on odd, then even XORed in and four more, give the remainder of the
    // whole 8-byte group.
    std::uint32_t r = odd;
    for (int i = 0; i < 4; ++i)
        r = rsRemainder(r);
    r ^= even;
    for (int i = 0; i < 4; ++i)
        r = rsRemainder(r);
    return r;
}

} // namespace

void TwofishCore::setKey(std::span<const std::uint8_t> key, std::int32_t minKeyLength)
{
    // The length in bits is raised to minKeyLength when that is positive and larger: a 5-byte key
    // with minKeyLength 128 is scheduled as 128 bits.
    std::uint64_t bits = 8 * static_cast<std::uint64_t>(key.size());
    if (minKeyLength > 0 && bits < static_cast<std::uint64_t>(minKeyLength))
        bits = static_cast<std::uint64_t>(minKeyLength);
    // 32 bits or less makes no whole 64-bit unit: zero-extended to 128.
    const std::size_t size = bits > 192 ? 32 : bits > 128 ? 24 : bits > 64 ? 16 : bits > 32 ? 8 : 16;
    std::array<std::uint8_t, 32> bytes{};
    // Bytes beyond size are dropped, and missing ones stay zero from bytes{}. For example, 33
    // bytes (264 bits) keep only the first 32.
    std::copy_n(key.begin(), std::min(key.size(), size), bytes.begin());
    schedule(std::span(bytes).first(size));
}

void TwofishCore::schedule(std::span<const std::uint8_t> key)
{
    const std::size_t k = key.size() / 8;
    std::uint32_t even[4] = {};
    std::uint32_t odd[4] = {};
    std::uint32_t sList[4] = {};
    for (std::size_t i = 0; i < k; ++i) {
        even[i] = loadLittleEndian(key.data() + 8 * i);
        odd[i] = loadLittleEndian(key.data() + 8 * i + 4);
        // sList fills in reverse, so the last 64-bit group's word becomes sList[0], the one hLane
        // XORs in last.
        sList[k - 1 - i] = rsEncode(even[i], odd[i]);
    }
    constexpr std::uint32_t kRho = 0x01010101;
    for (std::uint32_t i = 0; i < 20; ++i) {
        // Each subkey pair applies h to an even and an odd multiple of kRho: i = 0 uses 0x00000000
        // and 0x01010101.
        const std::uint32_t a = h(2 * i * kRho, even, k);
        const std::uint32_t b = std::rotl(h((2 * i + 1) * kRho, odd, k), 8);
        m_subkeys[2 * i] = a + b;
        m_subkeys[2 * i + 1] = std::rotl(a + 2 * b, 9);
    }
    for (unsigned j = 0; j < 4; ++j) {
        // Each entry already includes the MDS column, so a single lookup per byte gives that
        // lane's share.
        for (unsigned x = 0; x < 256; ++x)
            m_sbox[j][x] = kMds[j][hLane(static_cast<std::uint8_t>(x), j, sList, k)];
    }
    m_hasKey = true;
}

void TwofishCore::encryptBlock(std::uint8_t* block) const
{
    const auto& K = m_subkeys;
    std::uint32_t r0 = loadLittleEndian(block) ^ K[0];
    std::uint32_t r1 = loadLittleEndian(block + 4) ^ K[1];
    std::uint32_t r2 = loadLittleEndian(block + 8) ^ K[2];
    std::uint32_t r3 = loadLittleEndian(block + 12) ^ K[3];
    for (std::size_t i = 0; i < 8; ++i) {
        std::uint32_t t0 = g(r0);
        std::uint32_t t1 = g(std::rotl(r1, 8));
        // r1 is rotated by 8 before g; r2 is rotated right after its XOR, and r3 left before it.
        r2 = std::rotr(r2 ^ (t0 + t1 + K[4 * i + 8]), 1);
        r3 = std::rotl(r3, 1) ^ (t0 + 2 * t1 + K[4 * i + 9]);
        t0 = g(r2);
        t1 = g(std::rotl(r3, 8));
        r0 = std::rotr(r0 ^ (t0 + t1 + K[4 * i + 10]), 1);
        r1 = std::rotl(r1, 1) ^ (t0 + 2 * t1 + K[4 * i + 11]);
    }
    // The halves leave swapped, r2 and r3 first, whitened with K[4..7].
    storeLittleEndian(block, r2 ^ K[4]);
    storeLittleEndian(block + 4, r3 ^ K[5]);
    storeLittleEndian(block + 8, r0 ^ K[6]);
    storeLittleEndian(block + 12, r1 ^ K[7]);
}

void TwofishCore::decryptBlock(std::uint8_t* block) const
{
    const auto& K = m_subkeys;
    std::uint32_t r2 = loadLittleEndian(block) ^ K[4];
    std::uint32_t r3 = loadLittleEndian(block + 4) ^ K[5];
    std::uint32_t r0 = loadLittleEndian(block + 8) ^ K[6];
    std::uint32_t r1 = loadLittleEndian(block + 12) ^ K[7];
    // Counts i from 7 down to 0, running the rounds in reverse with each rotation inverted.
    for (std::size_t i = 8; i-- > 0;) {
        std::uint32_t t0 = g(r2);
        std::uint32_t t1 = g(std::rotl(r3, 8));
        r1 = std::rotr(r1 ^ (t0 + 2 * t1 + K[4 * i + 11]), 1);
        r0 = std::rotl(r0, 1) ^ (t0 + t1 + K[4 * i + 10]);
        t0 = g(r0);
        t1 = g(std::rotl(r1, 8));
        r3 = std::rotr(r3 ^ (t0 + 2 * t1 + K[4 * i + 9]), 1);
        r2 = std::rotl(r2, 1) ^ (t0 + t1 + K[4 * i + 8]);
    }
    // Removing the input whitening K[0..3] last restores the original word order.
    storeLittleEndian(block, r0 ^ K[0]);
    storeLittleEndian(block + 4, r1 ^ K[1]);
    storeLittleEndian(block + 8, r2 ^ K[2]);
    storeLittleEndian(block + 12, r3 ^ K[3]);
}

} // namespace lv::ciphers
