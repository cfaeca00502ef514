#include "ciphers/clsCrypRC4.h"

#include "ciphers/KeyError.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <numeric>
#include <utility>

using lv::ciphers::ByteArray;

void clsCrypRC4::Key(const QString& New_Value)
{
    const std::vector<std::uint8_t> key = lv::codepage::toByteVector(New_Value);
    if (key == m_key)
        return;
    if (key.empty())
        throw lv::ciphers::KeyError("RC4 key is empty");
    m_key = key;
    std::iota(m_state.begin(), m_state.end(), std::uint8_t{0});
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < m_state.size(); ++i) {
        j = static_cast<std::uint8_t>(j + m_state[i] + key[i % key.size()]);
        std::swap(m_state[i], m_state[j]);
    }
}

void clsCrypRC4::EncryptByte(ByteArray& byteArray, const QString& Key)
{
    if (!Key.isEmpty())
        this->Key(Key);
    std::array<std::uint8_t, 256> w = m_state;
    std::uint8_t i = 0;
    std::uint8_t j = 0;
    const std::size_t n = byteArray.size();
    std::uint8_t* data = byteArray.data();
    lv::ciphers::ProgressTracker progress(n, Progress);
    std::size_t p = 0;
    while (p < n) {
        // Run without checks up to the next byte whose completion is reported.
        const std::size_t last = std::min(n - 1, std::max(p, progress.threshold()));
        for (; p <= last; ++p) {
            i = static_cast<std::uint8_t>(i + 1);
            j = static_cast<std::uint8_t>(j + w[i]);
            std::swap(w[i], w[j]);
            data[p] ^= w[static_cast<std::uint8_t>(w[i] + w[j])];
        }
        if (last >= progress.threshold())
            progress.report(last);
    }
    progress.finish();
}

void clsCrypRC4::DecryptByte(ByteArray& byteArray, const QString& Key)
{
    EncryptByte(byteArray, Key);
}

QString clsCrypRC4::EncryptString(const QString& Text, const QString& Key, bool OutputInHex)
{
    return lv::ciphers::encryptText(Text, OutputInHex, [&](ByteArray& bytes) { EncryptByte(bytes, Key); });
}

QString clsCrypRC4::DecryptString(const QString& Text, const QString& Key, bool IsTextInHex)
{
    if (Text.isEmpty())
        return {};
    return lv::ciphers::decryptText(Text, IsTextInHex, [&](ByteArray& bytes) { DecryptByte(bytes, Key); });
}

bool clsCrypRC4::EncryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key)
{
    return lv::ciphers::transformFile(InFile, OutFile, Overwrite, [&](ByteArray& bytes) {
        EncryptByte(bytes, Key);
        return true;
    });
}

bool clsCrypRC4::DecryptFile(const QString& InFile, const QString& OutFile, bool Overwrite, const QString& Key)
{
    return EncryptFile(InFile, OutFile, Overwrite, Key);
}
