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
    return utf16Bytes(key.left(16));
}

} // namespace

ByteArray rijndaelEncryptData(std::span<const std::uint8_t> message, std::span<const std::uint8_t> key)
{
    constexpr std::size_t kMaxMessage = std::numeric_limits<std::int32_t>::max() - kLengthField - kBlock;
    if (message.size() > kMaxMessage)
        throw std::length_error("message too long for the Rijndael framing");
    const std::size_t n = (message.size() + kLengthField + kBlock - 1) / kBlock * kBlock;
    ByteArray bytes(n);
    const auto length = static_cast<std::uint32_t>(message.size());
    for (std::size_t i = 0; i < kLengthField; ++i)
        bytes[i] = static_cast<std::uint8_t>(length >> (8 * i));
    if (!message.empty())
        std::memcpy(bytes.data() + kLengthField, message.data(), message.size());
    const RijndaelCore core = coreFor(key);
    for (std::size_t o = 0; o < n; o += kBlock)
        core.encryptBlock(bytes.data() + o);
    return bytes;
}

std::optional<ByteArray> rijndaelDecryptData(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key)
{
    const std::size_t n = cipher.size();
    if (n == 0 || n % kBlock != 0)
        return std::nullopt;
    ByteArray bytes(cipher.begin(), cipher.end());
    const RijndaelCore core = coreFor(key);
    for (std::size_t o = 0; o < n; o += kBlock)
        core.decryptBlock(bytes.data() + o);
    std::uint32_t field = 0;
    for (std::size_t i = 0; i < kLengthField; ++i)
        field |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    // Signed, as the field is written: 1 .. n - 4 fits.
    const auto length = static_cast<std::int32_t>(field);
    if (length < 1 || static_cast<std::size_t>(length) > n - kLengthField)
        return std::nullopt;
    bytes.erase(bytes.begin(), bytes.begin() + kLengthField);
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

} // namespace lv::ciphers

using lv::ciphers::ByteArray;

QString clsCrypRijndael::EncryptString(const QString& Text, const QString& Key, bool OutputInHex)
{
    if (Text.isEmpty())
        throw lv::ciphers::TextError("Rijndael cannot encrypt an empty text");
    const ByteArray cipher = lv::ciphers::rijndaelEncryptData(lv::ciphers::utf16Bytes(Text), lv::ciphers::keyBytes(Key));
    return OutputInHex ? lv::ciphers::hexFromBytes(cipher) : lv::codepage::toText(cipher);
}

QString clsCrypRijndael::DecryptString(const QString& Text, const QString& Key, bool IsTextInHex)
{
    if (Text.isEmpty())
        throw lv::ciphers::TextError("Rijndael cannot decrypt an empty text");
    ByteArray cipher;
    if (IsTextInHex) {
        auto bytes = lv::ciphers::bytesFromStrictHex(Text);
        if (!bytes)
            throw lv::ciphers::TextError("Rijndael cipher text is not hex text");
        cipher = std::move(*bytes);
    } else {
        cipher = lv::codepage::toByteVector(Text);
    }
    const auto plain = lv::ciphers::rijndaelDecryptData(cipher, lv::ciphers::keyBytes(Key));
    return plain ? lv::ciphers::textFromUtf16(*plain) : QString();
}

// Files go the way of text: each byte is a code-page character, and the
// character's UTF-16 unit is what gets encrypted.
bool clsCrypRijndael::EncryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key)
{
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
        bytes = lv::codepage::toByteVector(lv::ciphers::textFromUtf16(*plain));
        return true;
    });
}
