/*
 * Frames a message with its length, zero fill to whole 32-byte blocks and a RijndaelCore keyed
 * from at most 32 zero-filled bytes, and undoes that frame. encryptFrame and decryptFrame are
 * templates over a source (size, read) and a sink (open, write, take). The same loops therefore
 * serve byte spans, through rijndaelEncryptData and rijndaelDecryptData, and text, through the
 * clsCrypRijndael members. Texts and keys become UTF-16 little-endian bytes on any host, and files
 * take each byte as a code-page character first.
 */
#include "ciphers/clsCrypRijndael.h"

#include "ciphers/Hex.h"
#include "ciphers/RijndaelCore.h"
#include "ciphers/TextError.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace lv::ciphers {
namespace {

constexpr std::size_t kBlock = 32;
constexpr std::size_t kLengthField = 4;

// A key longer than 32 bytes is cut to its first 32, and a shorter one, the empty key included, is
// padded with zeros. Keys that differ only in trailing zero bytes therefore give the same core.
RijndaelCore coreFor(std::span<const std::uint8_t> key)
{
    std::array<std::uint8_t, 32> padded{};
    std::copy_n(key.begin(), std::min(key.size(), padded.size()), padded.begin());
    return RijndaelCore(8, padded);
}

// UTF-16 little-endian code units, two bytes per character.
ByteArray utf16Bytes(const QString& text)
{
    ByteArray bytes(static_cast<std::size_t>(text.size()) * 2);
    const auto* in = reinterpret_cast<const char16_t*>(text.constData());
    // On little-endian hosts QString's code units are already in the wanted order and are copied
    // as they are. Otherwise the loop writes the low byte then the high byte, so the frame bytes
    // do not depend on the host.
    if constexpr (std::endian::native == std::endian::little) {
        if (!bytes.empty())
            std::memcpy(bytes.data(), in, bytes.size());
    } else {
        for (std::size_t i = 0; i < static_cast<std::size_t>(text.size()); ++i) {
            bytes[2 * i] = static_cast<std::uint8_t>(in[i]);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(in[i] >> 8);
        }
    }
    return bytes;
}

// An odd last byte is dropped.
QString textFromUtf16(const ByteArray& bytes)
{
    QString text(static_cast<qsizetype>(bytes.size() / 2), Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    if constexpr (std::endian::native == std::endian::little) {
        if (!text.isEmpty())
            std::memcpy(out, bytes.data(), 2 * static_cast<std::size_t>(text.size()));
    } else {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const auto at = static_cast<std::size_t>(i) * 2;
            out[i] = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
        }
    }
    return text;
}

ByteArray keyBytes(const QString& key)
{
    // Sixteen UTF-16 characters make the 32 bytes coreFor uses. Example: the key "abc" gives 6
    // bytes, which coreFor zero-fills to 32.
    return utf16Bytes(key.left(16));
}

// Sources and sinks of the frame below, so that text goes in and out piece
// by piece as the other cipher classes' text does.
class SpanSource {
public:
    explicit SpanSource(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {
    }
    std::size_t size() const { return m_bytes.size(); }
    void read(std::size_t first, std::size_t count, std::uint8_t* out) const
    {
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(first), count, out);
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

class ByteSink {
public:
    void open(std::size_t n) { m_bytes.resize(n); }
    void write(const std::uint8_t* bytes, std::size_t count)
    {
        std::copy_n(bytes, count, m_bytes.begin() + static_cast<std::ptrdiff_t>(m_written));
        m_written += count;
    }
    ByteArray take() { return std::move(m_bytes); }

private:
    ByteArray m_bytes;
    std::size_t m_written = 0;
};

// A text's UTF-16 little-endian bytes.
class Utf16Source {
public:
    explicit Utf16Source(const QString& text)
        : m_text(text)
    {
    }
    std::size_t size() const { return static_cast<std::size_t>(m_text.size()) * 2; }
    void read(std::size_t first, std::size_t count, std::uint8_t* out) const
    {
        const auto* in = reinterpret_cast<const char16_t*>(m_text.constData());
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, reinterpret_cast<const std::uint8_t*>(in) + first, count);
        } else {
            // first and count are byte offsets. An even offset is a character's low byte and an
            // odd one its high byte, so byte 5 is the high byte of character 2.
            for (std::size_t i = first; i < first + count; ++i)
                *out++ = static_cast<std::uint8_t>(i % 2 == 0 ? in[i / 2] : in[i / 2] >> 8);
        }
    }

private:
    // The source holds a reference, so the text must outlive it; in the calls below the source
    // lives for one expression only.
    const QString& m_text;
};

// Text from UTF-16 little-endian bytes; an odd last byte is dropped.
class Utf16Sink {
public:
    void open(std::size_t n)
    {
        m_text = newText(n / 2);
        m_limit = n / 2 * 2;
    }
    void write(const std::uint8_t* bytes, std::size_t count)
    {
        // Clamping to m_limit drops an odd last byte, whatever the caller writes.
        count = std::min(count, m_limit - m_written);
        auto* out = reinterpret_cast<char16_t*>(m_text.data());
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(reinterpret_cast<std::uint8_t*>(out) + m_written, bytes, count);
        } else {
            for (std::size_t i = m_written; i < m_written + count; ++i) {
                const auto b = static_cast<char16_t>(*bytes++);
                char16_t& c = out[i / 2];
                // On big-endian hosts each byte is merged into the low or high half of its
                // character, and the half already written is kept.
                c = i % 2 == 0 ? static_cast<char16_t>((c & 0xFF00) | b) : static_cast<char16_t>((c & 0x00FF) | b << 8);
            }
        }
        m_written += count;
    }
    QString take() { return std::move(m_text); }

private:
    QString m_text;
    std::size_t m_limit = 0;
    std::size_t m_written = 0;
};

template <typename Source, typename Sink>
void encryptFrame(const Source& source, Sink& sink, std::span<const std::uint8_t> key)
{
    static_assert(kTextPiece % kBlock == 0);
    // The cap keeps length, field and fill within int32 range, which matches the signed field that
    // decryptFrame reads back.
    constexpr std::size_t kMaxMessage = std::numeric_limits<std::int32_t>::max() - kLengthField - kBlock;
    const std::size_t length = source.size();
    if (length > kMaxMessage)
        throw std::length_error("message too long for the Rijndael framing");
    // The length plus the field is rounded up to 32. For example, 20 bytes give (20 + 4 + 31) / 32
    // * 32 = 32, 29 bytes give 64, and an empty message gives one block holding a zero field.
    const std::size_t n = (length + kLengthField + kBlock - 1) / kBlock * kBlock;
    sink.open(n);
    const RijndaelCore core = coreFor(key);
    alignas(16) std::uint8_t piece[kTextPiece];
    // The length field is written into the first piece before the loop, and at keeps that piece's
    // data from overwriting it.
    for (std::size_t i = 0; i < kLengthField; ++i)
        piece[i] = static_cast<std::uint8_t>(length >> (8 * i));
    std::size_t read = 0;
    for (std::size_t o = 0; o < n; o += kTextPiece) {
        const std::size_t count = std::min(kTextPiece, n - o);
        const std::size_t at = o == 0 ? kLengthField : 0;
        // take is what is left of the message for this piece. The rest up to count is zero fill,
        // which also clears bytes left over from the previous piece.
        const std::size_t take = std::min(length - read, count - at);
        source.read(read, take, piece + at);
        std::fill(piece + at + take, piece + count, std::uint8_t{0});
        read += take;
        for (std::size_t b = 0; b < count; b += kBlock)
            core.encryptBlock(piece + b);
        sink.write(piece, count);
    }
}

// False, with the sink left unopened, when the length is no multiple of 32
// or the length field does not fit (wrong key, damaged data).
template <typename Source, typename Sink>
bool decryptFrame(const Source& source, Sink& sink, std::span<const std::uint8_t> key)
{
    const std::size_t n = source.size();
    if (n == 0 || n % kBlock != 0)
        return false;
    const RijndaelCore core = coreFor(key);
    alignas(16) std::uint8_t piece[kTextPiece];
    // The first piece is deciphered before the sink opens, because the sink's size comes from the
    // length field inside it.
    std::size_t count = std::min(kTextPiece, n);
    source.read(0, count, piece);
    for (std::size_t b = 0; b < count; b += kBlock)
        core.decryptBlock(piece + b);
    std::uint32_t field = 0;
    for (std::size_t i = 0; i < kLengthField; ++i)
        field |= static_cast<std::uint32_t>(piece[i]) << (8 * i);
    // Signed, as the field is written: 1 .. n - 4 fits.
    const auto length = static_cast<std::int32_t>(field);
    // A field of 2^31 or more turns negative and fails here, as zero does. With n = 32 the allowed
    // lengths are 1 .. 28, so a field of 29 is refused.
    if (length < 1 || static_cast<std::size_t>(length) > n - kLengthField)
        return false;
    const std::size_t end = kLengthField + static_cast<std::size_t>(length);
    sink.open(end - kLengthField);
    // from skips the length field in the first piece and to stops at the end of the data, so only
    // message bytes reach the sink.
    for (std::size_t o = 0;;) {
        const std::size_t from = std::max(o, kLengthField);
        const std::size_t to = std::min(o + count, end);
        if (from < to)
            sink.write(piece + (from - o), to - from);
        o += count;
        if (o >= end) // the fill after the data is not needed
            break;
        count = std::min(kTextPiece, n - o);
        source.read(o, count, piece);
        for (std::size_t b = 0; b < count; b += kBlock)
            core.decryptBlock(piece + b);
    }
    return true;
}

} // namespace

ByteArray rijndaelEncryptData(std::span<const std::uint8_t> message, std::span<const std::uint8_t> key)
{
    ByteSink sink;
    encryptFrame(SpanSource(message), sink, key);
    return sink.take();
}

std::optional<ByteArray> rijndaelDecryptData(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key)
{
    ByteSink sink;
    if (!decryptFrame(SpanSource(cipher), sink, key))
        return std::nullopt;
    return sink.take();
}

} // namespace lv::ciphers

using lv::ciphers::ByteArray;

QString clsCrypRijndael::EncryptString(const QString& Text, const QString& Key, bool OutputInHex)
{
    // An empty text is refused here, so this method never produces a frame with a zero length
    // field, which decryptFrame would reject.
    if (Text.isEmpty())
        throw lv::ciphers::TextError("Rijndael cannot encrypt an empty text");
    lv::ciphers::TextSink sink(OutputInHex);
    lv::ciphers::encryptFrame(lv::ciphers::Utf16Source(Text), sink, lv::ciphers::keyBytes(Key));
    return sink.take();
}

QString clsCrypRijndael::DecryptString(const QString& Text, const QString& Key, bool IsTextInHex)
{
    if (Text.isEmpty())
        throw lv::ciphers::TextError("Rijndael cannot decrypt an empty text");
    // Hex text is checked strictly before any key or frame work. TextSource then yields the cipher
    // bytes from the hex or plain form.
    if (IsTextInHex && !lv::ciphers::isStrictHex(Text))
        throw lv::ciphers::TextError("Rijndael cipher text is not hex text");
    lv::ciphers::Utf16Sink sink;
    if (!lv::ciphers::decryptFrame(lv::ciphers::TextSource(Text, IsTextInHex), sink, lv::ciphers::keyBytes(Key)))
        return {};
    return sink.take();
}
// Files go the way of text: each byte is a code-page character, and the
// character's UTF-16 unit is what gets encrypted.
bool clsCrypRijndael::EncryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key)
{
    // A 10-byte file becomes 10 characters, then 20 UTF-16 bytes, then a 32-byte frame, so the
    // output is about twice the input plus the field and fill.
    return lv::ciphers::transformFile(InFile, OutFile, Overwrite, [&](ByteArray& bytes) {
        bytes = lv::ciphers::rijndaelEncryptData(lv::ciphers::utf16Bytes(lv::codepage::toText(bytes)),
                                                 lv::ciphers::keyBytes(Key));
        return true;
    });
}

bool clsCrypRijndael::DecryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key)
{
    return lv::ciphers::transformFile(InFile, OutFile, Overwrite, [&](ByteArray& bytes) {
        const auto plain = lv::ciphers::rijndaelDecryptData(bytes, lv::ciphers::keyBytes(Key));
        if (!plain)
            return false;
        // The reverse path takes the frame bytes to characters, dropping an odd last byte, and
        // then turns each character back into one code-page byte.
        bytes = lv::codepage::toByteVector(lv::ciphers::textFromUtf16(*plain));
        return true;
    });
}
