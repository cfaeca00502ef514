/*
 * Multiplies or divides a Decimal by a Money rate exactly, on strings of decimal digits, then
 * rounds to kSignificantDigits with ties going to even. Each operation turns the value into
 * Digits, works on them with the rate's magnitude as a 128-bit integer, and rounds the result. It
 * then rebuilds a Decimal whose sign is negative when exactly one operand is.
 */
#include "erp_rules/ExchangeArithmetic.h"

#include <string>

namespace lv::erp {
namespace {

// 128 bits hold the remainder times ten plus a digit, and the carry of a digit times the
// magnitude.
__extension__ typedef unsigned __int128 Wide;

// A magnitude as decimal digits (most significant first, no leading zeros,
// empty for zero) and the number of them that are decimals; the scale may be
// negative (trailing zeros left out of the digits).
struct Digits {
    std::string digits;
    int scale = 0;
};

void stripLeading(std::string& digits)
{
    const auto first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() : first);
}

Digits digitsOf(const Decimal& value)
{
    // Whole "012" with fraction "50" gives digits "1250" at scale 2 once the leading zero is
    // stripped.
    Digits d{(value.whole + value.fraction).toStdString(), static_cast<int>(value.fraction.size())};
    stripLeading(d.digits);
    return d;
}

Decimal decimalOf(bool negative, Digits d)
{
    Decimal out;
    // No digits means zero; the result is a default Decimal with no sign set.
    if (d.digits.empty())
        return out;
    out.negative = negative;
    if (d.scale <= 0) {
        // A negative scale appends zeros: digits "12" at scale -2 become whole "1200".
        d.digits.append(static_cast<std::size_t>(-d.scale), '0');
        out.whole = QString::fromStdString(d.digits);
        return out;
    }
    const auto scale = static_cast<std::size_t>(d.scale);
    // Digits "5" at scale 3 are padded to "005", giving an empty whole part and fraction "005".
    if (d.digits.size() < scale)
        d.digits.insert(0, scale - d.digits.size(), '0');
    out.whole = QString::fromStdString(d.digits.substr(0, d.digits.size() - scale));
    out.fraction = QString::fromStdString(d.digits.substr(d.digits.size() - scale));
    return out;
}

// Keeps the significant digits; `sticky` says that non-zero digits beyond
// the given ones were already dropped.
Digits rounded(Digits d, bool sticky)
{
    const auto keep = static_cast<std::size_t>(kSignificantDigits);
    if (d.digits.size() <= keep)
        return d;
    const char first = d.digits[keep];
    // More than half is dropped when any later dropped digit is non-zero, or when earlier digits
    // were already lost.
    const bool beyondHalf = sticky || d.digits.find_first_not_of('0', keep + 1) != std::string::npos;
    d.scale -= static_cast<int>(d.digits.size() - keep);
    d.digits.resize(keep);
    const bool odd = (d.digits.back() - '0') % 2 == 1;
    // The result rounds up past half, or at exactly half when the kept last digit is odd. Keeping
    // 3 digits, "1245" becomes "124" and "1235" becomes "124".
    if (first > '5' || (first == '5' && (beyondHalf || odd))) {
        std::size_t i = d.digits.size();
        while (i > 0 && d.digits[i - 1] == '9')
            d.digits[--i] = '0';
        // Every kept digit was 9 and carried over. Keeping 3, "9995" at scale 0 becomes "100" at
        // scale -2, which is 10000.
        if (i == 0) {
            d.digits.insert(0, 1, '1');
            d.digits.pop_back();
            --d.scale;
        } else {
            ++d.digits[i - 1];
        }
    }
    return d;
}

} // namespace

Decimal toSignificant(const Decimal& value)
{
    return decimalOf(value.negative, rounded(digitsOf(value), false));
}

std::optional<Decimal> dividedBy(const Decimal& value, Money rate)
{
    // A zero rate gives nullopt rather than a division.
    if (rate.isZero())
        return std::nullopt;
    const Wide divisor = rate.magnitude();
    const Digits n = digitsOf(value);
    // value / rate = (digits / divisor) × 10^(4 - scale): long division, with
    // zeros after the digits until the quotient has a digit beyond those kept.
    Digits q{{}, n.scale - Money::Decimals};
    Wide remainder = 0;
    std::size_t next = 0;
    // Once the value's digits run out, zeros keep being brought down while a remainder is left,
    // until the quotient has one digit beyond those kept, which decides the rounding.
    while (next < n.digits.size() || (remainder != 0 && q.digits.size() <= std::size_t(kSignificantDigits))) {
        const int digit = next < n.digits.size() ? n.digits[next] - '0' : 0;
        // Each zero brought down beyond the value's digits adds one decimal place to the quotient.
        if (next >= n.digits.size())
            ++q.scale;
        ++next;
        remainder = remainder * 10 + static_cast<unsigned>(digit);
        const auto quotientDigit = static_cast<char>('0' + static_cast<int>(remainder / divisor));
        remainder %= divisor;
        // Leading zero quotient digits are dropped, so the first kept digit is significant.
        if (!q.digits.empty() || quotientDigit != '0')
            q.digits.push_back(quotientDigit);
    }
    // A remainder left at the end counts as a non-zero digit already dropped, so a division just
    // short of a tie rounds up.
    return decimalOf(value.negative != rate.isNegative(), rounded(q, remainder != 0));
}

Decimal multipliedBy(const Decimal& value, Money rate)
{
    const Wide factor = rate.magnitude();
    Digits d = digitsOf(value);
    std::string product;
    Wide carry = 0;
    for (auto it = d.digits.rbegin(); it != d.digits.rend(); ++it) {
        // Each digit is multiplied by the whole magnitude and added to the carry, working from the
        // lowest digit up.
        carry += static_cast<unsigned>(*it - '0') * factor;
        product.insert(0, 1, static_cast<char>('0' + static_cast<int>(carry % 10)));
        carry /= 10;
    }
    for (; carry != 0; carry /= 10)
        product.insert(0, 1, static_cast<char>('0' + static_cast<int>(carry % 10)));
    stripLeading(product);
    // The product's scale adds Money::Decimals back, because the factor was the rate scaled by
    // that power of ten.
    return decimalOf(value.negative != rate.isNegative(), rounded({product, d.scale + Money::Decimals}, false));
}

QString plainText(const Decimal& value)
{
    QString whole = value.whole;
    // Leading zeros are stripped down to one digit, so "007" prints "7" and "0" stays "0".
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString fraction = value.fraction;
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    // A zero value prints no sign, even when its negative flag is set.
    QString text = value.negative && !value.isZero() ? QStringLiteral("-") : QString();
    text += whole;
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return text;
}

} // namespace lv::erp
