/*
 * Implements Rijndael for blocks and keys of 4, 6 or 8 words. The S-box, its inverse and four
 * rotated round tables for each direction are built at compile time from GF(2^8) log tables. The
 * constructor expands the key, then derives the decryption schedule from it so that decryptBlock
 * runs the same table-driven round loop as encryptBlock. transformBlock is instantiated once per
 * block width, with the row shifts as template arguments.
 */
#include "ciphers/RijndaelCore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace lv::ciphers {
namespace {

constexpr std::uint8_t xtime(std::uint8_t x)
{
    // Multiplies by x in GF(2^8), reducing by 0x1B when the top bit shifts out; xtime(0x80) is
    // 0x1B.
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0));
}

struct Tables {
    std::array<std::uint8_t, 256> sbox{};
    std::array<std::uint8_t, 256> inverse{};
    // Round tables rotated by 0, 8, 16 and 24 bits.
    std::array<std::array<std::uint32_t, 256>, 4> forward{};
    std::array<std::array<std::uint32_t, 256>, 4> backward{};
};

constexpr std::uint32_t pack(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    return static_cast<std::uint32_t>(b0) | static_cast<std::uint32_t>(b1) << 8
        | static_cast<std::uint32_t>(b2) << 16 | static_cast<std::uint32_t>(b3) << 24;
}

constexpr Tables makeTables()
{
    Tables t;
    std::array<std::uint8_t, 256> antilog{};
    std::array<std::uint8_t, 256> log{};
    antilog[0] = 1;
    for (unsigned i = 1; i < 256; ++i) {
        // Repeated multiplication by 3 (x ^ xtime(x)) reaches every nonzero element. antilog[255]
        // comes back to 1, so log[1] ends as 255, which both the % 255 below and 255 - log[x]
        // treat as 0.
        antilog[i] = static_cast<std::uint8_t>(antilog[i - 1] ^ xtime(antilog[i - 1]));
        log[antilog[i]] = static_cast<std::uint8_t>(i);
    }
    auto multiply = [&](std::uint8_t a, std::uint8_t b) -> std::uint8_t {
        return (a && b) ? antilog[(log[a] + log[b]) % 255] : 0;
    };
    t.sbox[0] = 0x63;
    t.inverse[0x63] = 0;
    for (unsigned x = 1; x < 256; ++x) {
        // y is the multiplicative inverse of x. The four rotate-and-XOR steps and the XOR with
        // 0x63 form the affine map. Zero has no inverse, so it is set above.
        std::uint8_t y = antilog[255 - log[x]];
        std::uint8_t b = y;
        for (int i = 0; i < 4; ++i) {
            y = static_cast<std::uint8_t>(y << 1 | y >> 7);
            b ^= y;
        }
        t.sbox[x] = static_cast<std::uint8_t>(b ^ 0x63);
        t.inverse[t.sbox[x]] = static_cast<std::uint8_t>(x);
    }
    for (unsigned i = 0; i < 256; ++i) {
        const std::uint8_t y = t.sbox[i];
        // Forward column for S-box output y: its rows are 2y, y, y and 3y.
        const std::uint32_t f = pack(xtime(y), y, y, static_cast<std::uint8_t>(y ^ xtime(y)));
        const std::uint8_t v = t.inverse[i];
        // The backward column multiplies the inverse S-box value by 0E, 09, 0D and 0B.
        const std::uint32_t b = pack(multiply(0x0E, v), multiply(0x09, v), multiply(0x0D, v), multiply(0x0B, v));
        for (int r = 0; r < 4; ++r) {
            t.forward[r][i] = std::rotl(f, 8 * r);
            t.backward[r][i] = std::rotl(b, 8 * r);
        }
    }
    return t;
}

constexpr Tables kTables = makeTables();

std::uint32_t subWord(std::uint32_t w)
{
    const auto& s = kTables.sbox;
    return pack(s[w & 0xFF], s[(w >> 8) & 0xFF], s[(w >> 16) & 0xFF], s[w >> 24]);
}

std::uint32_t inverseMixColumn(std::uint32_t w)
{
    // The backward tables start with the inverse S-box; undo it first.
    const auto& s = kTables.sbox;
    const auto& b = kTables.backward;
    // Passing each byte through sbox first cancels the inverse S-box built into backward, leaving
    // only the inverse column mix of w.
    return b[0][s[w & 0xFF]] ^ b[1][s[(w >> 8) & 0xFF]] ^ b[2][s[(w >> 16) & 0xFF]] ^ b[3][s[w >> 24]];
}

std::uint32_t loadColumn(const std::uint8_t* p)
{
    return pack(p[0], p[1], p[2], p[3]);
}

void storeColumn(std::uint8_t* p, std::uint32_t w)
{
    p[0] = static_cast<std::uint8_t>(w);
    p[1] = static_cast<std::uint8_t>(w >> 8);
    p[2] = static_cast<std::uint8_t>(w >> 16);
    p[3] = static_cast<std::uint8_t>(w >> 24);
}

bool validWords(std::size_t words)
{
    return words == 4 || words == 6 || words == 8;
}

} // namespace

RijndaelCore::RijndaelCore(std::size_t blockWords, std::span<const std::uint8_t> key)
    : m_nb(blockWords)
{
    const std::size_t nk = key.size() / 4;
    if (!validWords(blockWords) || key.size() % 4 != 0 || !validWords(nk))
        throw std::invalid_argument("Rijndael takes blocks and keys of 4, 6 or 8 words");
    // The larger of block and key sets the round count: 4 and 4 give 10, and 8 and 4 give 14. The
    // schedule then fills Nb * (Nr + 1) words, at most 8 * 15.
    m_nr = std::max(m_nb, nk) + 6;

    const std::size_t total = m_nb * (m_nr + 1);
    for (std::size_t i = 0; i < nk; ++i)
        m_encryptKey[i] = loadColumn(key.data() + 4 * i);
    std::uint8_t rcon = 1;
    for (std::size_t i = nk; i < total; ++i) {
        std::uint32_t temp = m_encryptKey[i - 1];
        if (i % nk == 0) {
            // Every nk-th word is rotated by one byte, passed through the S-box and XORed with
            // rcon, which doubles each time.
            temp = subWord(std::rotr(temp, 8)) ^ rcon;
            rcon = xtime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            // Only 8-word keys also pass the word four past each boundary through the S-box,
            // without rotation.
            temp = subWord(temp);
        }
        m_encryptKey[i] = m_encryptKey[i - nk] ^ temp;
    }

    for (std::size_t round = 0; round <= m_nr; ++round) {
        // Decryption round r uses encryption round Nr - r. The first and last keys stay unmixed,
        // because those rounds have no column mixing.
        const std::uint32_t* from = m_encryptKey.data() + (m_nr - round) * m_nb;
        std::uint32_t* to = m_decryptKey.data() + round * m_nb;
        for (std::size_t c = 0; c < m_nb; ++c)
            to[c] = (round == 0 || round == m_nr) ? from[c] : inverseMixColumn(from[c]);
    }
}

namespace {

// One direction of the cipher for a block of Nb columns known at compile
// time, so the column indices are constants and the state stays in
// registers. O1..O3 shift rows 1..3 (negative to decrypt).
template <std::size_t Nb, int O1, int O2, int O3>
void transformBlock(std::uint8_t* block, const std::uint32_t* key, std::size_t rounds,
                    const std::array<std::array<std::uint32_t, 256>, 4>& T, const std::array<std::uint8_t, 256>& S)
{
    constexpr auto at = [](std::size_t c, int offset) {
        // Adding 2 * Nb keeps the sum non-negative for offsets down to -4, so % always gives an
        // index in 0 .. Nb - 1.
        return static_cast<std::size_t>((static_cast<int>(c) + offset + 2 * static_cast<int>(Nb)) % static_cast<int>(Nb));
    };
    std::uint32_t state[Nb];
    std::uint32_t next[Nb];
    for (std::size_t c = 0; c < Nb; ++c)
        state[c] = loadColumn(block + 4 * c) ^ key[c];
    // Rounds 1 .. rounds - 1 use the full tables. next is kept separate so that every column reads
    // the previous state.
    for (std::size_t round = 1; round < rounds; ++round) {
        key += Nb;
        [&]<std::size_t... C>(std::index_sequence<C...>) {
            ((next[C] = key[C] ^ T[0][state[C] & 0xFF] ^ T[1][(state[at(C, O1)] >> 8) & 0xFF]
                 ^ T[2][(state[at(C, O2)] >> 16) & 0xFF] ^ T[3][state[at(C, O3)] >> 24]),
             ...);
        }(std::make_index_sequence<Nb>{});
        std::memcpy(state, next, sizeof(state));
    }
    key += Nb;
    // The last round has no column mixing, so it looks up each byte in the bare S-box S.
    [&]<std::size_t... C>(std::index_sequence<C...>) {
        ((next[C] = key[C]
              ^ pack(S[state[C] & 0xFF], S[(state[at(C, O1)] >> 8) & 0xFF], S[(state[at(C, O2)] >> 16) & 0xFF],
                     S[state[at(C, O3)] >> 24])),
         ...);
    }(std::make_index_sequence<Nb>{});
    for (std::size_t c = 0; c < Nb; ++c)
        storeColumn(block + 4 * c, next[c]);
}

} // namespace

void RijndaelCore::encryptBlock(std::uint8_t* block) const
{
    const auto& T = kTables.forward;
    const auto& S = kTables.sbox;
    switch (m_nb) {
    case 4: return transformBlock<4, 1, 2, 3>(block, m_encryptKey.data(), m_nr, T, S);
    case 6: return transformBlock<6, 1, 2, 3>(block, m_encryptKey.data(), m_nr, T, S);
    // The 8-word block shifts rows by 1, 3 and 4. The default branch serves 8 because the
    // constructor admits only 4, 6 or 8.
    default: return transformBlock<8, 1, 3, 4>(block, m_encryptKey.data(), m_nr, T, S);
    }
}

void RijndaelCore::decryptBlock(std::uint8_t* block) const
{
    const auto& T = kTables.backward;
    const auto& S = kTables.inverse;
    switch (m_nb) {
    case 4: return transformBlock<4, -1, -2, -3>(block, m_decryptKey.data(), m_nr, T, S);
    case 6: return transformBlock<6, -1, -2, -3>(block, m_decryptKey.data(), m_nr, T, S);
    default: return transformBlock<8, -1, -3, -4>(block, m_decryptKey.data(), m_nr, T, S);
    }
}

} // namespace lv::ciphers
