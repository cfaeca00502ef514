#pragma once

#include <QString>

#include <optional>

namespace lv::ciphers {

// A connection password given as hex text of the Blowfish variant (kind 0
// of clsEncripta), decrypted on a new selector so the result depends only on
// the text and the key. Absent when the key is empty, when the text is not
// exactly two hex digits per byte of a whole cipher text (at least 16 bytes,
// whole 8-byte blocks), or when the deciphered frame's length field does
// not fit (wrong key, damaged or foreign text). A wrong key slips through
// only when its noise happens to pass that check (about 2 in 10^9).
std::optional<QString> decryptConnectionPassword(const QString& hexText, const QString& key);

} // namespace lv::ciphers
