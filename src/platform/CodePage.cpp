/*
 * Converts between Windows-1252 bytes and UTF-16 with two tables built at compile time: 256
 * characters indexed by byte, and 65536 bytes indexed by UTF-16 unit. Every conversion is one
 * lookup per unit, so a text and its bytes always have the same length, and each unit the page
 * lacks becomes "?".
 */
#include "platform/CodePage.h"

#include <array>

namespace lv::codepage {
namespace {

// Bytes 0x80-0x9F of Windows-1252; the five unassigned bytes keep their own
// value as a C1 control character so that every byte survives a round trip.
constexpr std::array<char16_t, 32> kHigh = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021', // 80-87
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F', // 88-8F
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014', // 90-97
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178', // 98-9F
};

constexpr std::array<char16_t, 256> makeToUnicode()
{
    std::array<char16_t, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        table[b] = (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : static_cast<char16_t>(b);
    return table;
}

constexpr std::array<char16_t, 256> kToUnicode = makeToUnicode();

// Reverse table over the whole 16-bit range, built at compile time so that it
// is ready before any static initialiser of another library may need it.
struct FromUnicodeTable {
    std::array<std::uint8_t, 65536> bytes{};
};

constexpr FromUnicodeTable makeFromUnicode()
{
    FromUnicodeTable table;
    // Every unit starts as '?', then each byte is written back at its character, so only the 256
    // characters of the forward table map to anything else.
    for (auto& b : table.bytes)
        b = '?';
    for (unsigned b = 0; b < 256; ++b)
        table.bytes[kToUnicode[b]] = static_cast<std::uint8_t>(b);
    return table;
}

constexpr FromUnicodeTable kFromUnicode = makeFromUnicode();

template <typename Byte>
QString bytesToText(const Byte* data, qsizetype size)
{
    // The loop writes every unit, so the uninitialised buffer is never read.
    QString text(size, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < size; ++i)
        out[i] = kToUnicode[static_cast<std::uint8_t>(data[i])];
    return text;
}

template <typename Byte>
void textToBytes(const QString& text, Byte* out)
{
    const auto* in = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = static_cast<Byte>(kFromUnicode.bytes[in[i]]);
}

} // namespace

char16_t toUnicode(std::uint8_t byte)
{
    return kToUnicode[byte];
}

std::uint8_t fromUnicode(char16_t ch)
{
    return kFromUnicode.bytes[ch];
}

qsizetype firstOutside(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        // '?' is in the page but its entry is also '?', so it is skipped to tell it from a
        // replaced character: "ab?" gives -1.
        if (ch != u'?' && kFromUnicode.bytes[ch] == '?')
            return i;
    }
    return -1;
}

// out must hold count units; nothing here checks it.
void toUnicode(const std::uint8_t* bytes, std::size_t count, char16_t* out)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = kToUnicode[bytes[i]];
}

void fromUnicode(const char16_t* text, std::size_t count, std::uint8_t* out)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = kFromUnicode.bytes[text[i]];
}

const std::uint8_t* fromUnicodeTable()
{
    return kFromUnicode.bytes.data();
}

const char16_t* toUnicodeTable()
{
    return kToUnicode.data();
}

QString toText(const QByteArray& bytes)
{
    return bytesToText(bytes.constData(), bytes.size());
}

QString toText(const std::vector<std::uint8_t>& bytes)
{
    return bytesToText(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray toBytes(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    textToBytes(text, bytes.data());
    return bytes;
}

std::vector<std::uint8_t> toByteVector(const QString& text)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(text.size()));
    textToBytes(text, bytes.data());
    return bytes;
}

} // namespace lv::codepage
