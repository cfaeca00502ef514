/*
 * Routes a text to one of nine cipher objects by the number Tipo. Encrypting asks the cipher for
 * hex output, and decrypting tells it the input is hex. Both members return the empty text,
 * without touching any cipher, for a buffer made only of spaces and for an unknown number.
 */
#include "ciphers/clsEncripta.h"

#include <algorithm>

namespace {

// Only spaces count here, not tabs or line breaks.
bool blank(const QString& text)
{
    // all_of over an empty range is true, so the empty text also counts as blank and never reaches
    // a cipher.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' '; });
}

} // namespace

QString clsEncripta::Encripta(qint32 Tipo, QString Password, QString Buffer)
{
    if (blank(Buffer))
        return {};
    switch (Tipo) {
    // The true flag makes every case return hex text, which Desencripta with the same Tipo and
    // Password reads back.
    case 0: return m_blowfish.EncryptString(Buffer, Password, true);
    case 1: return m_des.EncryptString(Buffer, Password, true);
    case 2: return m_gost.EncryptString(Buffer, Password, true);
    case 3: return m_rc4.EncryptString(Buffer, Password, true);
    case 4: return m_rijndael.EncryptString(Buffer, Password, true);
    case 5: return m_serpent.EncryptString(Buffer, Password, true);
    case 6: return m_skipjack.EncryptString(Buffer, Password, true);
    case 7: return m_tea.EncryptString(Buffer, Password, true);
    case 8: return m_twofish.EncryptString(Buffer, Password, true);
    default: return {};
    }
}

QString clsEncripta::Desencripta(qint32 Tipo, QString Password, QString Buffer)
{
    if (blank(Buffer))
        return {};
    switch (Tipo) {
    // Here the flag says Buffer is hex text, the form Encripta produces for the same Tipo.
    case 0: return m_blowfish.DecryptString(Buffer, Password, true);
    case 1: return m_des.DecryptString(Buffer, Password, true);
    case 2: return m_gost.DecryptString(Buffer, Password, true);
    case 3: return m_rc4.DecryptString(Buffer, Password, true);
    case 4: return m_rijndael.DecryptString(Buffer, Password, true);
    case 5: return m_serpent.DecryptString(Buffer, Password, true);
    case 6: return m_skipjack.DecryptString(Buffer, Password, true);
    case 7: return m_tea.DecryptString(Buffer, Password, true);
    case 8: return m_twofish.DecryptString(Buffer, Password, true);
    default: return {};
    }
}
