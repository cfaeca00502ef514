#include "ciphers/ConnectionPassword.h"

#include "ciphers/BlockFraming.h"
#include "ciphers/Hex.h"
#include "ciphers/clsEncripta.h"

namespace lv::ciphers {

std::optional<QString> decryptConnectionPassword(const QString& hexText, const QString& key)
{
    if (key.isEmpty())
        return std::nullopt;
    const auto cipher = bytesFromStrictHex(hexText);
    constexpr std::size_t kBlock = clsCrypBlowfish::kBlockSize;
    if (!cipher || cipher->size() < 2 * kBlock || cipher->size() % kBlock != 0)
        return std::nullopt;
    clsEncripta selector;
    QString text = selector.Desencripta(0, key, hexText);
    // A frame that does not check out comes back whole, header and fill
    // included; one that does gives only its data, at most n - 12 bytes.
    if (static_cast<std::size_t>(text.size()) > cipher->size() - kFrameHeader)
        return std::nullopt;
    return text;
}

} // namespace lv::ciphers
