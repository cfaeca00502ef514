#pragma once

#include "ciphers/CipherIo.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace lv::ciphers {

// The Rijndael framing: the message length (32-bit, little-endian), the
// message, zero fill to whole 32-byte blocks, each block enciphered by itself
// with a 256-bit block and key. The key is its first 32 bytes, zero-filled.
ByteArray rijndaelEncryptData(std::span<const std::uint8_t> message, std::span<const std::uint8_t> key);
// Absent when the length is no multiple of 32 or the length field does not
// fit (wrong key, damaged data).
std::optional<ByteArray> rijndaelDecryptData(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key);

} // namespace lv::ciphers

// Rijndael with a 256-bit block and key in a framing of its own. Text and key
// are taken as UTF-16 (so a key counts up to 16 characters); the key is given
// with each call and nothing of it stays.
class clsCrypRijndael final {
public:
    // An empty text is refused (lv::ciphers::TextError).
    QString EncryptString(const QString& Text, const QString& Key = {}, bool OutputInHex = false);
    bool EncryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key = {});
    // A file that does not decrypt to a valid frame fails and leaves
    // OutFile alone.
    bool DecryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key = {});
    // An empty text and malformed hex are refused (lv::ciphers::TextError);
    // a wrong key or damaged cipher text gives the empty text.
    QString DecryptString(const QString& Text, const QString& Key = {}, bool IsTextInHex = false);
};
