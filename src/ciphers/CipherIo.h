#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace lv::ciphers {

using ByteArray = std::vector<std::uint8_t>;

// The text members of every cipher class: text becomes bytes and bytes text
// through the Windows-1252 code page, one byte per character.
QString encryptText(const QString& text, bool outputInHex, const std::function<void(ByteArray&)>& encrypt);
QString decryptText(const QString& text, bool isTextInHex, const std::function<void(ByteArray&)>& decrypt);

// The file members: reads InFile whole, transforms it and writes OutFile
// through a temporary file renamed over it, so a failure never leaves a
// missing or half-written OutFile. `transform` returns false to refuse the
// result; every failure, exceptions included, gives false.
bool transformFile(const QString& inFile, const QString& outFile, bool overwrite,
                   const std::function<bool(ByteArray&)>& transform);

} // namespace lv::ciphers
