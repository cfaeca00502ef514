#include "ciphers/SerpentCore.h"

#include "ciphers/ByteOrder.h"

#include <bit>
#include <utility>

namespace lv::ciphers {
namespace {

using Box = std::array<std::uint8_t, 16>;

constexpr std::array<Box, 8> kBoxes = {{
    {3, 8, 15, 1, 10, 6, 5, 11, 14, 13, 4, 2, 7, 0, 9, 12},
    {15, 12, 2, 7, 9, 0, 5, 10, 1, 11, 14, 8, 6, 13, 3, 4},
    {8, 6, 7, 9, 3, 12, 10, 15, 13, 1, 14, 4, 0, 11, 5, 2},
    {0, 15, 11, 8, 12, 9, 6, 3, 13, 1, 2, 4, 10, 7, 5, 14},
    {1, 15, 8, 3, 12, 0, 11, 6, 2, 5, 4, 10, 9, 14, 7, 13},
    {15, 5, 2, 11, 4, 10, 9, 12, 0, 3, 14, 8, 13, 6, 7, 1},
    {7, 2, 12, 5, 8, 4, 6, 11, 14, 9, 1, 15, 13, 3, 10, 0},
    {1, 13, 15, 0, 14, 8, 2, 11, 7, 4, 12, 10, 9, 3, 5, 6},
}};

constexpr Box invert(const Box& box)
{
    Box inverse{};
    for (std::uint8_t v = 0; v < 16; ++v)
        inverse[box[v]] = v;
    return inverse;
}

// Each output bit of a box as a GF(2) polynomial in the input bits: bit m of
// the mask is the monomial made of the input bits set in m (m = 0: the
// constant 1). Applied to whole words, it is the bit-slice S-box.
using Anf = std::array<std::uint16_t, 4>;

constexpr Anf algebraicNormalForm(const Box& box)
{
    Anf anf{};
    for (unsigned bit = 0; bit < 4; ++bit) {
        std::uint16_t f = 0;
        for (unsigned v = 0; v < 16; ++v)
            f = static_cast<std::uint16_t>(f | ((box[v] >> bit) & 1u) << v);
        // Moebius transform: truth table to monomial coefficients.
        for (unsigned step = 1; step < 16; step <<= 1) {
            for (unsigned v = 0; v < 16; ++v) {
                if (v & step)
                    f = static_cast<std::uint16_t>(f ^ ((f >> (v ^ step)) & 1u) << v);
            }
        }
        anf[bit] = f;
    }
    return anf;
}

using AnfTable = std::array<Anf, 8>;

constexpr AnfTable makeAnfs(bool inverse)
{
    AnfTable anfs{};
    for (std::size_t b = 0; b < 8; ++b)
        anfs[b] = algebraicNormalForm(inverse ? invert(kBoxes[b]) : kBoxes[b]);
    return anfs;
}

constexpr AnfTable kForward = makeAnfs(false);
constexpr AnfTable kInverse = makeAnfs(true);

// Four blocks side by side: lane b of word j is word j of block b. The
// operations below compile to plain vector instructions.
typedef std::uint32_t Lanes __attribute__((vector_size(16)));

template <int N>
inline std::uint32_t rotl(std::uint32_t x)
{
    return std::rotl(x, N);
}

template <int N>
inline Lanes rotl(Lanes x)
{
    return (x << N) | (x >> (32 - N));
}

template <typename W>
using State = std::array<W, 4>;

template <std::uint16_t Mask, typename W, std::size_t... M>
inline W sumOf(const W (&mono)[16], std::index_sequence<M...>)
{
    return (((Mask >> M) & 1u ? mono[M] : W{}) ^ ...);
}

template <const AnfTable& Table, std::size_t B, typename W>
inline void substitute(State<W>& x)
{
    // Every monomial of the four input words; the masks below are
    // constants, so the products no output uses fold away.
    W mono[16];
    mono[0] = ~W{};
    mono[1] = x[0];
    mono[2] = x[1];
    mono[3] = x[0] & x[1];
    mono[4] = x[2];
    mono[5] = x[0] & x[2];
    mono[6] = x[1] & x[2];
    mono[7] = mono[3] & x[2];
    mono[8] = x[3];
    mono[9] = x[0] & x[3];
    mono[10] = x[1] & x[3];
    mono[11] = mono[3] & x[3];
    mono[12] = x[2] & x[3];
    mono[13] = mono[5] & x[3];
    mono[14] = mono[6] & x[3];
    mono[15] = mono[7] & x[3];
    constexpr auto seq = std::make_index_sequence<16>{};
    x = {sumOf<Table[B][0]>(mono, seq), sumOf<Table[B][1]>(mono, seq), sumOf<Table[B][2]>(mono, seq),
         sumOf<Table[B][3]>(mono, seq)};
}

template <typename W>
inline void linearTransform(State<W>& x)
{
    x[0] = rotl<13>(x[0]);
    x[2] = rotl<3>(x[2]);
    x[3] ^= x[2] ^ (x[0] << 3);
    x[1] ^= x[0] ^ x[2];
    x[3] = rotl<7>(x[3]);
    x[1] = rotl<1>(x[1]);
    x[0] ^= x[1] ^ x[3];
    x[2] ^= x[3] ^ (x[1] << 7);
    x[0] = rotl<5>(x[0]);
    x[2] = rotl<22>(x[2]);
}

template <typename W>
inline void inverseLinearTransform(State<W>& x)
{
    x[2] = rotl<10>(x[2]);
    x[0] = rotl<27>(x[0]);
    x[2] ^= x[3] ^ (x[1] << 7);
    x[0] ^= x[1] ^ x[3];
    x[3] = rotl<25>(x[3]);
    x[1] = rotl<31>(x[1]);
    x[3] ^= x[2] ^ (x[0] << 3);
    x[1] ^= x[0] ^ x[2];
    x[2] = rotl<29>(x[2]);
    x[0] = rotl<19>(x[0]);
}

template <typename W>
inline void mix(State<W>& x, const SerpentCore::Words& k)
{
    x[0] ^= k[0];
    x[1] ^= k[1];
    x[2] ^= k[2];
    x[3] ^= k[3];
}

template <typename W, std::size_t... B>
void encryptRounds(State<W>& x, const SerpentCore::Words* k, std::index_sequence<B...>)
{
    // Rounds r .. r + 7 use the boxes S0 .. S7; the last round has no
    // linear transform but a final key.
    for (std::size_t r = 0; r < 32; r += 8) {
        ((mix(x, k[r + B]), substitute<kForward, B>(x), (r + B < 31 ? linearTransform(x) : void())), ...);
    }
    mix(x, k[32]);
}

template <typename W, std::size_t... B>
void decryptRounds(State<W>& x, const SerpentCore::Words* k, std::index_sequence<B...>)
{
    mix(x, k[32]);
    for (std::size_t r = 32; r > 0; r -= 8) {
        ((r - B < 32 ? inverseLinearTransform(x) : void(), substitute<kInverse, 7 - B>(x), mix(x, k[r - 1 - B])),
         ...);
    }
}

// Word j of a block sits in bytes 12 - 4j .. 15 - 4j.
std::uint32_t wordOf(const std::uint8_t* block, std::size_t j)
{
    return loadLittleEndian(block + 12 - 4 * j);
}

void putWord(std::uint8_t* block, std::size_t j, std::uint32_t w)
{
    storeLittleEndian(block + 12 - 4 * j, w);
}

template <bool Encrypt>
void transform(const SerpentCore::Words* keys, std::uint8_t* data, std::size_t count)
{
    constexpr auto boxes = std::make_index_sequence<8>{};
    std::size_t b = 0;
    for (; b + 4 <= count; b += 4) {
        std::uint8_t* blocks = data + 16 * b;
        State<Lanes> x;
        for (std::size_t j = 0; j < 4; ++j)
            x[j] = Lanes{wordOf(blocks, j), wordOf(blocks + 16, j), wordOf(blocks + 32, j), wordOf(blocks + 48, j)};
        Encrypt ? encryptRounds(x, keys, boxes) : decryptRounds(x, keys, boxes);
        for (std::size_t j = 0; j < 4; ++j) {
            for (std::size_t lane = 0; lane < 4; ++lane)
                putWord(blocks + 16 * lane, j, x[j][lane]);
        }
    }
    for (; b < count; ++b) {
        std::uint8_t* block = data + 16 * b;
        State<std::uint32_t> x = {wordOf(block, 0), wordOf(block, 1), wordOf(block, 2), wordOf(block, 3)};
        Encrypt ? encryptRounds(x, keys, boxes) : decryptRounds(x, keys, boxes);
        for (std::size_t j = 0; j < 4; ++j)
            putWord(block, j, x[j]);
    }
}

} // namespace

SerpentCore::SerpentCore(std::span<const std::uint8_t, 32> key)
{
    std::uint32_t w[140];
    for (std::size_t j = 0; j < 8; ++j)
        w[j] = loadLittleEndian(key.data() + 28 - 4 * j);
    for (std::uint32_t i = 0; i < 132; ++i)
        w[i + 8] = std::rotl(w[i] ^ w[i + 3] ^ w[i + 5] ^ w[i + 7] ^ 0x9E3779B9u ^ i, 11);
    for (std::size_t i = 0; i < 33; ++i) {
        State<std::uint32_t> k = {w[8 + 4 * i], w[9 + 4 * i], w[10 + 4 * i], w[11 + 4 * i]};
        // Boxes S3, S2, S1, S0, S7, ...: box (3 - i) mod 8.
        [&]<std::size_t... B>(std::index_sequence<B...>) {
            ((((35 - i) % 8 == B) ? substitute<kForward, B>(k) : void()), ...);
        }(std::make_index_sequence<8>{});
        m_roundKeys[i] = k;
    }
}

void SerpentCore::encryptBlocks(std::uint8_t* data, std::size_t count) const
{
    transform<true>(m_roundKeys.data(), data, count);
}

void SerpentCore::decryptBlocks(std::uint8_t* data, std::size_t count) const
{
    transform<false>(m_roundKeys.data(), data, count);
}

} // namespace lv::ciphers
