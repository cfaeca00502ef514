#pragma once

#include "ciphers/Progress.h"

#include <QString>

#include <cstdint>
#include <functional>

// Serpent with a 256-bit key, each 16-byte block by itself. Text is filled
// with zero bytes to whole blocks and comes back with them as NUL
// characters; there is no length field and no check. The key (its first 32
// characters, zero-filled) is given with each call: the empty key is the
// all-zero key. Both members absorb every error.
class clsCrypSerpent final {
public:
    QString EncryptString(const QString& Text, const QString& Key = {}, bool OutputInHex = false);
    QString DecryptString(const QString& Text, const QString& Key = {}, bool IsTextInHex = false);

    // Raised after every block.
    lv::ciphers::BasicProgressEvent<std::int16_t> Progress;

    // Called between blocks at most every 50 ms, so that a caller with
    // windows can let pending events run during long work. None by default.
    void setEventPump(std::function<void()> pump) { m_pump = std::move(pump); }

private:
    std::function<void()> m_pump;
};
