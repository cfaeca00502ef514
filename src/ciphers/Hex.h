#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lv::ciphers {

// Hex text: two upper-case digits per byte, no separator. Characters are
// bytes through the Windows-1252 code page.
QString EncodeHex(const QString& text);
// Reads two characters at a time (an odd last one alone); each piece counts
// as far as it holds hex digits, blanks skipped, no digit giving 0.
QString DecodeHex(const QString& text);

// Pieces, for callers that write straight into a buffer of their own.
// writeHex puts 2 * count digits at `out`. readHex gives bytes `first` to
// first + count - 1 of `text` as bytesFromHex reads them.
void writeHex(const std::uint8_t* bytes, std::size_t count, char16_t* out);
void readHex(const QString& text, std::size_t first, std::size_t count, std::uint8_t* out);
// What bytesFromStrictHex accepts.
bool isStrictHex(const QString& text);

QString hexFromBytes(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> bytesFromHex(const QString& text);
// Only hex digits (either case), two per byte; anything else is absent.
std::optional<std::vector<std::uint8_t>> bytesFromStrictHex(const QString& text);

} // namespace lv::ciphers
