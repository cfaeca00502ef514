#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lv::codepage {

// Windows-1252, the program's ANSI code page: one byte per character. Bytes
// 0x80-0x9F differ from Latin-1; the five unassigned ones map to U+0081,
// U+008D, U+008F, U+0090 and U+009D so every byte survives a round trip.
char16_t toUnicode(std::uint8_t byte);

// Characters outside the code page become "?".
std::uint8_t fromUnicode(char16_t ch);

// The position of the first character the code page cannot hold, -1 when
// it holds them all.
qsizetype firstOutside(const QString& text);

// Whole runs, for callers that write straight into a buffer of their own.
void toUnicode(const std::uint8_t* bytes, std::size_t count, char16_t* out);
void fromUnicode(const char16_t* text, std::size_t count, std::uint8_t* out);

// The tables behind them, for loops that convert one character at a time
// amid other work: 65536 bytes by character, 256 characters by byte.
const std::uint8_t* fromUnicodeTable();
const char16_t* toUnicodeTable();

QString toText(const QByteArray& bytes);
QString toText(const std::vector<std::uint8_t>& bytes);
QByteArray toBytes(const QString& text);
std::vector<std::uint8_t> toByteVector(const QString& text);

} // namespace lv::codepage
