#pragma once

#include <QString>

namespace lv::ciphers {

// Default of the helper class's string-encryption key setting.
QString novoDefaultKey();

// Hex text of the Blowfish variant under `key`, from a fresh instance each
// time. An empty key is refused with lv::ciphers::KeyError: it would leave
// the text under the unkeyed tables.
QString encryptNovo(const QString& Conteudo, const QString& key);
// Text not made by encryptNovo under the same key gives deciphered noise.
QString decryptNovo(const QString& Conteudo, const QString& key);

} // namespace lv::ciphers
