#include "CipherTestSupport.h"

#include "platform/CodePage.h"

namespace lv::test {

ByteArray randomBytes(std::mt19937& rng, std::size_t count)
{
    std::uniform_int_distribution<int> byte(0, 255);
    ByteArray bytes(count);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(byte(rng));
    return bytes;
}

ByteArray fromHex(std::string_view hex)
{
    ByteArray bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

std::string toHex(const ByteArray& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const auto b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

QString keyText(const ByteArray& bytes)
{
    return codepage::toText(bytes);
}

} // namespace lv::test
