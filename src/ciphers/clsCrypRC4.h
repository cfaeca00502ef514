#pragma once

#include "ciphers/CipherIo.h"
#include "ciphers/Progress.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// RC4 as published: no framing, output as long as the input, decryption the
// same operation. Every call starts the keystream afresh from the keyed state.
class clsCrypRC4 final {
public:
    bool EncryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key = {});
    bool DecryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key = {});
    void DecryptByte(lv::ciphers::ByteArray& byteArray, const QString& Key = {});
    QString EncryptString(const QString& Text, const QString& Key = {}, bool OutputInHex = false);
    QString DecryptString(const QString& Text, const QString& Key = {}, bool IsTextInHex = false);
    void EncryptByte(lv::ciphers::ByteArray& byteArray, const QString& Key = {});
    // Write-only key property. The empty key is refused (lv::ciphers::KeyError)
    // once a key is in force: it has no bytes to schedule from.
    void Key(const QString& New_Value);

    lv::ciphers::ProgressEvent Progress;

private:
    // All zero until a key is set: the keystream is then all zero bytes.
    std::array<std::uint8_t, 256> m_state{};
    std::vector<std::uint8_t> m_key;
    // A text whose bytes are m_key.
    QString m_keyText;
};
