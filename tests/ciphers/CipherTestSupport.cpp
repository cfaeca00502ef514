/*
 * Helpers shared by the cipher tests: random bytes from a seeded generator, hex in both
 * directions, key text built from bytes through the code page, a reordering of 4-byte groups, and
 * a libmcrypt Rijndael-256 ECB oracle.
 */
#include "CipherTestSupport.h"

#include "platform/CodePage.h"

#include <mcrypt.h>

#include <stdexcept>

namespace lv::test {

ByteArray randomBytes(std::mt19937& rng, std::size_t count)
{
    // Each byte is drawn uniformly from 0 to 255, so a given seed always yields the same bytes.
    std::uniform_int_distribution<int> byte(0, 255);
    ByteArray bytes(count);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(byte(rng));
    return bytes;
}

ByteArray fromHex(std::string_view hex)
{
    ByteArray bytes;
    // Reads two digits at a time. A trailing odd digit is dropped, empty input gives no bytes, and
    // a pair starting with a non-hex digit makes std::stoi throw std::invalid_argument.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

std::string toHex(const ByteArray& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const auto b : bytes) {
        // High nibble first, in uppercase, to match the uppercase vectors in the tests.
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

QString keyText(const ByteArray& bytes)
{
    return codepage::toText(bytes);
}

ByteArray reverseGroups(const ByteArray& bytes)
{
    ByteArray out(bytes.size());
    // Bytes past the last whole group stay zero. Example: 01 02 03 04 05 06 07 08 becomes 05 06 07
    // 08 01 02 03 04.
    const std::size_t groups = bytes.size() / 4;
    for (std::size_t g = 0; g < groups; ++g)
        std::copy_n(bytes.begin() + static_cast<long>(4 * g), 4, out.begin() + static_cast<long>(4 * (groups - 1 - g)));
    return out;
}

ByteArray mcryptRijndael256(bool encrypt, const ByteArray& key, ByteArray data)
{
    char algorithm[] = "rijndael-256";
    char mode[] = "ecb";
    MCRYPT td = mcrypt_module_open(algorithm, nullptr, mode, nullptr);
    // Throws, so the test reports an error instead of comparing unprocessed data.
    if (td == MCRYPT_FAILED)
        throw std::runtime_error("libmcrypt has no rijndael-256");
    // A mutable copy, because the init call takes a non-const pointer.
    ByteArray k = key;
    if (mcrypt_generic_init(td, k.data(), static_cast<int>(k.size()), nullptr) < 0)
        throw std::runtime_error("libmcrypt refused the key");
    const int length = static_cast<int>(data.size());
    // Works in place, with the return value ignored; the data must already be whole 32-byte
    // blocks.
    encrypt ? mcrypt_generic(td, data.data(), length) : mdecrypt_generic(td, data.data(), length);
    mcrypt_generic_deinit(td);
    mcrypt_module_close(td);
    return data;
}

} // namespace lv::test
