/*
 * Single DES with every table built at compile time. makePermutation turns IP and its inverse into
 * byte-indexed lookup tables, and makeSp merges each S-box with P. setKey splits each 48-bit round
 * key into two words of 6-bit pieces, placed to meet the rotated halves in roundF. crypt runs the
 * sixteen rounds two per iteration, using the subkeys in reverse order when decrypting. It ends by
 * exchanging the halves before the final permutation.
 */
#include "ciphers/DesCore.h"

#include "ciphers/ByteOrder.h"

#include <algorithm>
#include <bit>

namespace lv::ciphers {
namespace {

// Tables of FIPS 46-3, 1-based bit numbers as printed there.
constexpr std::uint8_t kIP[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7,
};

// P is applied inside the merged SP tables, never on its own per round.
constexpr std::uint8_t kP[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25,
};

// setKey reads the first 28 entries into C and the last 28 into D.
constexpr std::uint8_t kPC1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4,
};

// Picks the 48 round-key bits from the 56-bit CD value, numbered from its top.
constexpr std::uint8_t kPC2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
    23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32,
};

// The left rotation of C and D before round r.
constexpr std::uint8_t kRotations[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// makeSp reads box j at entry row * 16 + column.
constexpr std::uint8_t kS[8][64] = {
    {14, 4,  13, 1,  2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0,  7,
     0,  15, 7,  4,  14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3,  8,
     4,  1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5,  0,
     15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7,  2,  13, 12, 0,  5,  10,
     3,  13, 4,  7,  15, 2,  8,  14, 12, 0,  1,  10, 6,  9,  11, 5,
     0,  14, 7,  11, 10, 4,  13, 1,  5,  8,  12, 6,  9,  3,  2,  15,
     13, 8,  10, 1,  3,  15, 4,  2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,
     13, 7,  0,  9,  3,  4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1,
     13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,
     1,  10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1,  2,  8,  5,  11, 12, 4,  15,
     13, 8,  11, 5,  6,  15, 0,  3,  4,  7,  2,  12, 1,  10, 14, 9,
     10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14, 5,  2,  8,  4,
     3,  15, 0,  6,  10, 1,  13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0,  14, 9,
     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9,  8,  6,
     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3,  0,  14,
     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11,
     10, 15, 4,  2,  7,  12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8,
     9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6,
     4,  3,  2,  12, 9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6,  1,
     13, 0,  11, 7,  4,  9,  1,  10, 14, 3,  5,  12, 2,  15, 8,  6,
     1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6,  8,  0,  5,  9,  2,
     6,  11, 13, 8,  1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,
     1,  15, 13, 8,  10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2,
     7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,
     2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11},
};

// Bit n (1-based, 1 = most significant) of a value `width` bits wide.
constexpr std::uint64_t bitOf(std::uint64_t value, int n, int width)
{
    // The shift brings bit n to the bottom: with width 64, n = 1 shifts by 63.
    return (value >> (width - n)) & 1u;
}

// A 64-bit permutation as eight tables of 256 entries, one per input byte.
using PermutationTable = std::array<std::array<std::uint64_t, 256>, 8>;

// Each entry holds the output bits fed by one value of one input byte. Because a bit permutation
// acts on each bit alone, ORing the eight lookups of a word gives the whole permuted word.
constexpr PermutationTable makePermutation(const std::uint8_t (&sourceOf)[64])
{
    PermutationTable table{};
    for (int byteIndex = 0; byteIndex < 8; ++byteIndex) {
        for (int value = 0; value < 256; ++value) {
            // The value is placed in byte byteIndex, byte 0 highest, so only those eight input
            // bits are set.
            const std::uint64_t input = static_cast<std::uint64_t>(value) << (56 - 8 * byteIndex);
            std::uint64_t output = 0;
            for (int i = 0; i < 64; ++i)
                output |= bitOf(input, sourceOf[i], 64) << (63 - i);
            table[byteIndex][value] = output;
        }
    }
    return table;
}

struct Inverse {
    std::uint8_t positions[64];
};

constexpr Inverse invert(const std::uint8_t (&sourceOf)[64])
{
    Inverse inverse{};
    for (int i = 0; i < 64; ++i)
        inverse.positions[sourceOf[i] - 1] = static_cast<std::uint8_t>(i + 1);
    return inverse;
}

// The final permutation is derived as the inverse of IP, so it is not stored separately.
constexpr Inverse kFPSource = invert(kIP);
constexpr PermutationTable kIPTable = makePermutation(kIP);
constexpr PermutationTable kFPTable = makePermutation(kFPSource.positions);

// S-box j and P merged: entry x (the 6 input bits, first expansion bit most
// significant) is S_j's output placed at its nibble and run through P.
using SpTable = std::array<std::array<std::uint32_t, 64>, 8>;

constexpr SpTable makeSp()
{
    SpTable table{};
    for (int j = 0; j < 8; ++j) {
        for (int x = 0; x < 64; ++x) {
            // The outer two bits of x choose the row and the middle four choose the column. For
            // example, x = 0b100001 (33) gives row 3, column 0.
            const int row = ((x >> 4) & 2) | (x & 1);
            const int column = (x >> 1) & 0x0F;
            // Box j's 4-bit output sits in nibble j of the 32-bit S output, box 0 highest, which
            // is the order P's bit numbers refer to.
            const std::uint32_t sOut = static_cast<std::uint32_t>(kS[j][row * 16 + column]) << (28 - 4 * j);
            std::uint32_t out = 0;
            for (int i = 0; i < 32; ++i)
                out |= static_cast<std::uint32_t>(bitOf(sOut, kP[i], 32)) << (31 - i);
            table[j][x] = out;
        }
    }
    return table;
}

constexpr SpTable kSP = makeSp();

constexpr bool sBoxRowsArePermutations()
{
    for (const auto& box : kS) {
        for (int row = 0; row < 4; ++row) {
            unsigned seen = 0;
            for (int c = 0; c < 16; ++c)
                seen |= 1u << box[row * 16 + c];
            // Each value 0..15 sets one bit, so a complete row gives 0xFFFF.
            if (seen != 0xFFFF)
                return false;
        }
    }
    return true;
}
static_assert(sBoxRowsArePermutations());

// Eight lookups, one per input byte, highest byte first.
std::uint64_t permute(const PermutationTable& table, std::uint64_t x)
{
    std::uint64_t out = 0;
    for (int i = 0; i < 8; ++i)
        out |= table[i][(x >> (56 - 8 * i)) & 0xFF];
    return out;
}

// The expansion gives S-box j the bits 4j..4j+5 of R read cyclically (bit 0
// standing for bit 32). rotl(R, 1) brings the pieces of boxes 8, 6, 4, 2 and
// rotr(R, 3) those of boxes 7, 5, 3, 1 to the low six bits of each byte.
inline std::uint32_t roundF(std::uint32_t r, std::uint32_t k0, std::uint32_t k1)
{
    // k0 carries the pieces of boxes 1, 3, 5 and 7 in the same bytes a presents them, and k1 those
    // of boxes 2, 4, 6 and 8 for b. The 0x3F masks drop the two bits of each byte that belong to a
    // neighbouring box.
    const std::uint32_t a = std::rotr(r, 3) ^ k0;
    const std::uint32_t b = std::rotl(r, 1) ^ k1;
    return kSP[0][(a >> 24) & 0x3F] ^ kSP[2][(a >> 16) & 0x3F] ^ kSP[4][(a >> 8) & 0x3F] ^ kSP[6][a & 0x3F]
        ^ kSP[1][(b >> 24) & 0x3F] ^ kSP[3][(b >> 16) & 0x3F] ^ kSP[5][(b >> 8) & 0x3F] ^ kSP[7][b & 0x3F];
}

template <bool Decrypt>
void crypt(const std::array<std::uint32_t, 32>& subkeys, std::uint8_t* block)
{
    const std::uint64_t in = permute(kIPTable, loadBigEndian64(block));
    std::uint32_t left = static_cast<std::uint32_t>(in >> 32);
    std::uint32_t right = static_cast<std::uint32_t>(in);
    // Two rounds per iteration swap the roles of left and right instead of exchanging the halves,
    // so after sixteen rounds left is L16 and right is R16.
    for (int i = 0; i < 16; i += 2) {
        // Decrypting walks the round keys backwards: i = 0 gives rounds 15 and 14.
        const int r0 = Decrypt ? 15 - i : i;
        const int r1 = Decrypt ? 14 - i : i + 1;
        left ^= roundF(right, subkeys[2 * r0], subkeys[2 * r0 + 1]);
        right ^= roundF(left, subkeys[2 * r1], subkeys[2 * r1 + 1]);
    }
    // Pre-output is R16 followed by L16.
    const std::uint64_t pre = static_cast<std::uint64_t>(right) << 32 | left;
    storeBigEndian64(block, permute(kFPTable, pre));
}

} // namespace

void DesCore::setKey(std::span<const std::uint8_t> key)
{
    // Compared with all the stored bytes rather than the first eight, so a key differing only past
    // byte 8 derives the same subkeys again.
    if (std::ranges::equal(key, m_key))
        return;
    m_key.assign(key.begin(), key.end());

    // A 3-byte key fills bytes 0 to 2 and leaves the rest zero. Bytes past the eighth are never
    // read.
    std::uint8_t padded[8] = {};
    std::copy_n(key.begin(), std::min<std::size_t>(key.size(), 8), padded);
    const std::uint64_t k = loadBigEndian64(padded);

    std::uint32_t c = 0;
    std::uint32_t d = 0;
    for (int i = 0; i < 28; ++i) {
        // Each half collects its 28 selected bits in PC1 order, the first one ending highest.
        c = c << 1 | static_cast<std::uint32_t>(bitOf(k, kPC1[i], 64));
        d = d << 1 | static_cast<std::uint32_t>(bitOf(k, kPC1[28 + i], 64));
    }
    for (int r = 0; r < 16; ++r) {
        const int s = kRotations[r];
        // A 28-bit rotation; the mask drops the bits shifted past bit 27.
        c = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFF;
        d = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFF;
        // C takes the top 28 of the 56 bits, matching PC2's numbering from the top.
        const std::uint64_t cd = static_cast<std::uint64_t>(c) << 28 | d;
        std::uint64_t roundKey = 0;
        for (int i = 0; i < 48; ++i)
            roundKey = roundKey << 1 | bitOf(cd, kPC2[i], 56);
        std::uint32_t piece[8];
        for (int j = 0; j < 8; ++j)
            piece[j] = static_cast<std::uint32_t>(roundKey >> (42 - 6 * j)) & 0x3F;
        // Even pieces go to the word roundF pairs with rotr(R, 3), odd pieces to the one paired
        // with rotl(R, 1), in the byte order of its lookups.
        m_subkeys[2 * r] = piece[0] << 24 | piece[2] << 16 | piece[4] << 8 | piece[6];
        m_subkeys[2 * r + 1] = piece[1] << 24 | piece[3] << 16 | piece[5] << 8 | piece[7];
    }
}

void DesCore::encryptBlock(std::uint8_t* block) const
{
    crypt<false>(m_subkeys, block);
}

void DesCore::decryptBlock(std::uint8_t* block) const
{
    crypt<true>(m_subkeys, block);
}

} // namespace lv::ciphers
