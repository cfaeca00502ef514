/*
 * Converts between bytes and hex text through two compile-time tables: one gives each byte its two
 * upper-case digits, the other sorts ASCII characters into digit value, blank or not hex. writeHex
 * and readHex do the per-byte work. hexFromBytes, bytesFromHex and bytesFromStrictHex apply them
 * to whole buffers, and the strict form reads only after isStrictHex passes. EncodeHex and
 * DecodeHex add a code-page step at one byte per character, working through a fixed stack buffer
 * in pieces.
 */
#include "ciphers/Hex.h"

#include "ciphers/CipherIo.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lv::ciphers {
namespace {

// Both markers are above 15, so the single test d < 16 tells a digit from either of them.
constexpr std::uint8_t kNotHex = 0xFF;
constexpr std::uint8_t kBlank = 0xFE;

constexpr std::array<std::uint8_t, 128> makeDigitTable()
{
    std::array<std::uint8_t, 128> table{};
    for (auto& v : table)
        v = kNotHex;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) {
        table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
        table[c + ('a' - 'A')] = static_cast<std::uint8_t>(c - 'A' + 10);
    }
    // The number reader of stored texts skips these anywhere in a piece.
    table[' '] = table['\t'] = table['\n'] = kBlank;
    return table;
}

constexpr std::array<std::uint8_t, 128> kDigit = makeDigitTable();

std::uint8_t classify(char16_t ch)
{
    // A character at or above 128 would index past the 128-entry table, so it counts as not hex
    // here.
    return ch < 128 ? kDigit[ch] : kNotHex;
}

// One piece of one or two characters: digits accumulate until the first
// character that is neither a digit nor a blank.
std::uint8_t readPiece(const char16_t* piece, qsizetype length)
{
    // A piece holds at most two digits, so value stays within 255. For example, "A " gives 10,
    // "1G" gives 1 and "G1" gives 0.
    unsigned value = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const std::uint8_t d = classify(piece[i]);
        if (d == kBlank)
            continue;
        if (d == kNotHex)
            break;
        value = value * 16 + d;
    }
    return static_cast<std::uint8_t>(value);
}

// Both digits of each byte, in memory order, ready to copy in one go.
constexpr std::array<std::array<char16_t, 2>, 256> makePairs()
{
    constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::array<std::array<char16_t, 2>, 256> pairs{};
    for (unsigned b = 0; b < 256; ++b)
        pairs[b] = {kDigits[b >> 4], kDigits[b & 0x0F]};
    return pairs;
}

constexpr auto kPairs = makePairs();

// Code-page bytes of a long text go through a buffer this size on the stack,
// so EncodeHex and DecodeHex allocate nothing but their result.
constexpr std::size_t kPiece = 4096;

} // namespace

void writeHex(const std::uint8_t* bytes, std::size_t count, char16_t* out)
{
    for (std::size_t i = 0; i < count; ++i) {
        // Each pair is two char16_t values copied as one four-byte block, so out needs room for 2
        // * count characters.
        std::memcpy(out, kPairs[bytes[i]].data(), sizeof(kPairs[0]));
        out += 2;
    }
}

void readHex(const QString& text, std::size_t first, std::size_t count, std::uint8_t* out)
{
    const auto* in = reinterpret_cast<const char16_t*>(text.constData());
    const auto size = static_cast<std::size_t>(text.size());
    for (std::size_t k = first; k < first + count; ++k) {
        const std::size_t i = 2 * k;
        // Byte k comes from characters 2k and 2k + 1. For "ABC", byte 1 finds no character 3 and
        // reads "C" alone, giving 12.
        if (i + 1 < size) {
            // The fast path needs both characters to be digits; any blank or other character falls
            // back to readPiece, so "4 " gives 4.
            const std::uint8_t hi = classify(in[i]);
            const std::uint8_t lo = classify(in[i + 1]);
            *out++ = (hi < 16 && lo < 16) ? static_cast<std::uint8_t>(hi << 4 | lo) : readPiece(in + i, 2);
        } else {
            *out++ = readPiece(in + i, 1); // the odd last character alone
        }
    }
}

bool isStrictHex(const QString& text)
{
    // An odd length is refused before scanning, since its last byte would have only one digit.
    if (text.size() % 2 != 0)
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return classify(c.unicode()) < 16; });
}

QString hexFromBytes(std::span<const std::uint8_t> bytes)
{
    QString hex = newText(bytes.size() * 2);
    writeHex(bytes.data(), bytes.size(), reinterpret_cast<char16_t*>(hex.data()));
    return hex;
}

std::vector<std::uint8_t> bytesFromHex(const QString& text)
{
    // Rounds up, so an odd length gives a final byte read from one lone character.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((text.size() + 1) / 2));
    readHex(text, 0, bytes.size(), bytes.data());
    return bytes;
}

std::optional<std::vector<std::uint8_t>> bytesFromStrictHex(const QString& text)
{
    if (!isStrictHex(text))
        return std::nullopt;
    return bytesFromHex(text);
}

QString EncodeHex(const QString& text)
{
    const auto size = static_cast<std::size_t>(text.size());
    QString hex = newText(size * 2);
    const auto* in = reinterpret_cast<const char16_t*>(text.constData());
    auto* out = reinterpret_cast<char16_t*>(hex.data());
    std::uint8_t piece[kPiece];
    // Each code-page byte comes from one character, so piece o of the input lands at output offset
    // 2 * o.
    for (std::size_t o = 0; o < size; o += kPiece) {
        const std::size_t count = std::min(kPiece, size - o);
        codepage::fromUnicode(in + o, count, piece);
        writeHex(piece, count, out + 2 * o);
    }
    return hex;
}

QString DecodeHex(const QString& text)
{
    // size counts bytes, one per decoded character; o and count are byte indices, which readHex
    // turns into character positions.
    const auto size = static_cast<std::size_t>((text.size() + 1) / 2);
    QString decoded = newText(size);
    auto* out = reinterpret_cast<char16_t*>(decoded.data());
    std::uint8_t piece[kPiece];
    for (std::size_t o = 0; o < size; o += kPiece) {
        const std::size_t count = std::min(kPiece, size - o);
        readHex(text, o, count, piece);
        codepage::toUnicode(piece, count, out + o);
    }
    return decoded;
}

} // namespace lv::ciphers
