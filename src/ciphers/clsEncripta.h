#pragma once

#include "ciphers/clsCrypBlowfish.h"
#include "ciphers/clsCrypDES.h"
#include "ciphers/clsCrypGost.h"
#include "ciphers/clsCrypRC4.h"
#include "ciphers/clsCrypRijndael.h"
#include "ciphers/clsCrypSerpent.h"
#include "ciphers/clsCrypSkipjack.h"
#include "ciphers/clsCrypTEA.h"
#include "ciphers/clsCrypTwofish.h"

#include <QString>
#include <QtGlobal>

// Encrypts text to hex text and back with a cipher chosen by number:
// 0 Blowfish variant, 1 DES, 2 GOST-style, 3 RC4, 4 Rijndael, 5 Serpent,
// 6 SKIPJACK, 7 TEA, 8 Twofish; any other number gives the empty text. One
// instance of each class lives as long as the selector, keys kept between
// calls. Errors of a class reach the caller; a wrong key gives noise.
class clsEncripta final {
public:
    clsEncripta() = default;
    clsEncripta(const clsEncripta&) = delete;
    clsEncripta& operator=(const clsEncripta&) = delete;

    QString Encripta(qint32 Tipo, QString Password, QString Buffer);
    QString Desencripta(qint32 Tipo, QString Password, QString Buffer);

private:
    clsCrypBlowfish m_blowfish;
    clsCrypDES m_des;
    clsCrypGost m_gost;
    clsCrypRC4 m_rc4;
    clsCrypRijndael m_rijndael;
    clsCrypSerpent m_serpent;
    clsCrypSkipjack m_skipjack;
    clsCrypTEA m_tea;
    clsCrypTwofish m_twofish;
};
