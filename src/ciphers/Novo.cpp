/*
 * Wraps string encryption and decryption with clsCrypBlowfish. Each call builds a new instance,
 * and an empty key is refused with KeyError before the cipher is touched.
 */
#include "ciphers/Novo.h"

#include "ciphers/KeyError.h"
#include "ciphers/clsCrypBlowfish.h"

namespace lv::ciphers {
namespace {

void requireKey(const QString& key)
{
    if (key.isEmpty())
        throw KeyError("the string-encryption key is empty");
}

} // namespace

QString novoDefaultKey()
{
    return QStringLiteral("lusomarejov731940");
}

QString encryptNovo(const QString& Conteudo, const QString& key)
{
    requireKey(key);
    clsCrypBlowfish cipher;
    return cipher.EncryptString(Conteudo, key, true);
}

QString decryptNovo(const QString& Conteudo, const QString& key)
{
    requireKey(key);
    clsCrypBlowfish cipher;
    return cipher.DecryptString(Conteudo, key, true);
}

} // namespace lv::ciphers
