/*
 * Builds, reads and writes fixed-point money values through the Decimal digit-string form. parse
 * splits the text into sign, whole digits and fraction digits, and decimal::toMoney range-checks
 * the result. toString prints the digits that decimal::fromMoney gives, and rounding also runs on
 * the Decimal form.
 */
#include "toolkit/Money.h"

#include "toolkit/Decimal.h"

#include <QtNumeric>

#include <algorithm>

namespace lv {

std::optional<Money> Money::fromWhole(qint64 whole) noexcept
{
    qint64 units = 0;
    // qMulOverflow rejects whole numbers beyond qint64's limit divided by 10000, about ±922
    // trillion.
    if (qMulOverflow(whole, UnitsPerWhole, &units))
        return std::nullopt;
    return Money(units);
}

std::optional<Money> Money::parse(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only plain spaces are trimmed, so a tab stays in the text and the loop below rejects it.
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    Decimal value;
    qsizetype i = begin;
    if (i < end && (text.at(i) == u'+' || text.at(i) == u'-')) {
        value.negative = text.at(i) == u'-';
        ++i;
    }
    bool seenPoint = false;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9')
            (seenPoint ? value.fraction : value.whole).append(c);
        else if (c == u'.' && !seenPoint)
            seenPoint = true;
        else
            return std::nullopt;
    }
    // A lone sign or point, such as "-" or ".", has no digits and fails. "1.23456" fails because
    // of its fifth decimal; it is not rounded.
    if ((value.whole.isEmpty() && value.fraction.isEmpty()) || value.fraction.size() > Decimals)
        return std::nullopt;
    return decimal::toMoney(value);
}

QString Money::toString() const
{
    const Decimal d = decimal::fromMoney(*this);
    QString fraction = d.fraction;
    // For example, the fraction of 12.5 loses its trailing zeros and prints as "12.5". A whole
    // value loses all its decimals and prints with no point.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString text;
    if (d.negative)
        text.append(u'-');
    text.append(d.whole);
    if (!fraction.isEmpty())
        text.append(u'.').append(fraction);
    return text;
}

std::optional<Money> roundHalfAwayFromZero(Money value, int decimals)
{
    const int kept = std::clamp(decimals, 0, Money::Decimals);
    return decimal::toMoney(decimal::roundHalfAwayFromZero(decimal::fromMoney(value), kept));
}

} // namespace lv
