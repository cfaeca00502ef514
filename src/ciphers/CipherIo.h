#pragma once

#include "platform/FreshMemory.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace lv::ciphers {

using ByteArray = std::vector<std::uint8_t>;

// The text members of the cipher classes read a text as bytes (Windows-1252,
// one byte per character, or two hex digits per byte) and write their
// result as such a text. Both go piece by piece through a small buffer, so a
// result is one allocation of its final size and the input is never copied.
inline constexpr std::size_t kTextPiece = 8192;

// A text of `length` characters still to be written whole, its memory
// prepared for that when it is long.
QString newText(std::size_t length);

// The bytes a text stands for; it refers to the text, which must outlive it.
class TextSource {
public:
    TextSource(const QString& text, bool hex);

    std::size_t size() const { return m_size; }
    // Bytes `first` to first + count - 1.
    void read(std::size_t first, std::size_t count, std::uint8_t* out) const;

private:
    friend struct PlainText;
    const QString& m_text;
    bool m_hex;
    std::size_t m_size;
};

// A text made of bytes, written in order; open() sets its final size.
class TextSink {
public:
    explicit TextSink(bool hex)
        : m_hex(hex)
    {
    }

    void open(std::size_t byteCount);
    void write(const std::uint8_t* bytes, std::size_t count);
    QString take() { return std::move(m_text); }

private:
    friend struct PlainText;
    bool m_hex;
    QString m_text;
    char16_t* m_out = nullptr;
    // Ends with the member that made the text, once the result is taken.
    memory::LargeJob m_job;
};

// Both sides as code-page characters (neither in hex): the characters of the
// source and the place of the open sink's first character, for a member that
// converts as it goes and writes the whole result there itself.
struct PlainText {
    const char16_t* in;
    char16_t* out;

    static std::optional<PlainText> of(const TextSource& source, const TextSink& sink);
};

// Copies every byte of `source` to `sink` unchanged.
void copyText(const TextSource& source, TextSink& sink);

// The file members: reads InFile whole, transforms it and writes OutFile
// through a temporary file renamed over it, so a failure never leaves a
// missing or half-written OutFile. `transform` returns false to refuse the
// result; every failure, exceptions included, gives false.
bool transformFile(const QString& inFile, const QString& outFile, bool overwrite,
                   const std::function<bool(ByteArray&)>& transform);

} // namespace lv::ciphers
