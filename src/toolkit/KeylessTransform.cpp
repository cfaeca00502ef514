/*
 * Reversible transform kept as text of binary digits and as bytes. toBits, invertBits and fromBits
 * work on digit strings, while transform complements each byte of the code-page bytes and swaps
 * its 4-bit halves directly.
 */
#include "toolkit/KeylessTransform.h"

#include "platform/CodePage.h"
#include "toolkit/TextTools.h"

#include <optional>

namespace lv::keyless {

QString toBits(qint16 number)
{
    QString bits;
    // Halving prepends the remainders, so 5 gives "101", padded to "00000101"; for 0 or a negative
    // number the loop never runs and only padding remains.
    for (int n = number; n > 0; n /= 2)
        bits.prepend(n % 2 == 1 ? u'1' : u'0');
    return text::padTo(bits, 8, u'0');
}

QString invertBits(QStringView bits)
{
    QString flipped = bits.toString();
    for (QChar& c : flipped) {
        if (c == u'1')
            c = u'0';
        else if (c == u'0')
            c = u'1';
    }
    // For example "00000101" flips to "11111010" and swaps to "10101111".
    return flipped.mid(4, 4) + flipped.left(4);
}

std::optional<qint16> fromBits(QStringView bits)
{
    qint32 value = 0;
    qint32 power = 1;
    // Power stops doubling past 32767, so a long string cannot overflow the 32-bit arithmetic; any
    // "1" at that weight gives nullopt.
    for (qsizetype i = bits.size() - 1; i >= 0; --i) {
        if (bits.at(i) == u'1') {
            if (power > 32767 || value + power > 32767)
                return std::nullopt;
            value += power;
        }
        if (power <= 32767)
            power *= 2;
    }
    return static_cast<qint16>(value);
}

QString transform(const QString& text)
{
    QByteArray bytes = codepage::toBytes(text);
    for (char& byte : bytes) {
        const auto code = static_cast<std::uint8_t>(byte);
        const auto flipped = static_cast<std::uint8_t>(~code);
        // For example 0x41 complements to 0xBE and swaps to 0xEB; applying it again gives 0x41
        // back.
        byte = static_cast<char>(static_cast<std::uint8_t>((flipped << 4) | (flipped >> 4)));
    }
    return codepage::toText(bytes);
}

} // namespace lv::keyless
