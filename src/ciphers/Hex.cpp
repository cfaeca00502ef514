#include "ciphers/Hex.h"

#include "platform/CodePage.h"

#include <array>
#include <cstring>

namespace lv::ciphers {
namespace {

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
    return ch < 128 ? kDigit[ch] : kNotHex;
}

// One piece of one or two characters: digits accumulate until the first
// character that is neither a digit nor a blank.
std::uint8_t readPiece(const char16_t* piece, qsizetype length)
{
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

void writeHex(std::span<const std::uint8_t> bytes, char16_t* out)
{
    for (const std::uint8_t b : bytes) {
        std::memcpy(out, kPairs[b].data(), sizeof(kPairs[b]));
        out += 2;
    }
}

} // namespace

QString hexFromBytes(std::span<const std::uint8_t> bytes)
{
    QString hex(static_cast<qsizetype>(bytes.size()) * 2, Qt::Uninitialized);
    writeHex(bytes, reinterpret_cast<char16_t*>(hex.data()));
    return hex;
}

std::vector<std::uint8_t> bytesFromHex(const QString& text)
{
    const auto* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>((size + 1) / 2));
    std::uint8_t* out = bytes.data();
    qsizetype i = 0;
    for (; i + 1 < size; i += 2) {
        const std::uint8_t hi = classify(in[i]);
        const std::uint8_t lo = classify(in[i + 1]);
        *out++ = (hi < 16 && lo < 16) ? static_cast<std::uint8_t>(hi << 4 | lo) : readPiece(in + i, 2);
    }
    if (i < size)
        *out = readPiece(in + i, 1);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> bytesFromStrictHex(const QString& text)
{
    const auto* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    if (size % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size / 2));
    for (qsizetype i = 0; i < size; i += 2) {
        const std::uint8_t hi = classify(in[i]);
        const std::uint8_t lo = classify(in[i + 1]);
        if (hi >= 16 || lo >= 16)
            return std::nullopt;
        bytes[static_cast<std::size_t>(i / 2)] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return bytes;
}

QString EncodeHex(const QString& text)
{
    return hexFromBytes(codepage::toByteVector(text));
}

QString DecodeHex(const QString& text)
{
    return codepage::toText(bytesFromHex(text));
}

} // namespace lv::ciphers
