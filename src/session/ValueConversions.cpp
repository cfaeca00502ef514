#include "session/ValueConversions.h"

namespace lv::session {

std::optional<qint64> roundHalfEven(const Decimal& value)
{
    qsizetype start = 0;
    while (start < value.whole.size() && value.whole.at(start) == u'0')
        ++start;
    const QStringView digits = QStringView(value.whole).mid(start);
    // 18 digits always fit; longer ones never do once rounded.
    if (digits.size() > 18)
        return std::nullopt;
    qint64 magnitude = digits.isEmpty() ? 0 : digits.toLongLong();
    if (!value.fraction.isEmpty()) {
        const QChar first = value.fraction.at(0);
        bool beyondHalf = false;
        for (qsizetype i = 1; i < value.fraction.size() && !beyondHalf; ++i)
            beyondHalf = value.fraction.at(i) != u'0';
        if (first > u'5' || (first == u'5' && (beyondHalf || magnitude % 2 == 1)))
            ++magnitude;
    }
    return value.negative ? -magnitude : magnitude;
}

std::optional<Money> toMoney(const QVariant& value)
{
    const std::optional<Decimal> number = decimal::fromVariant(value);
    if (!number)
        return std::nullopt;
    return decimal::roundHalfEvenToMoney(*number);
}

std::optional<qint16> leadingInt16(const QString& text)
{
    const std::optional<qint64> whole = roundHalfEven(decimal::readLeading(text));
    if (!whole || *whole < std::numeric_limits<qint16>::min() || *whole > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(*whole);
}

} // namespace lv::session
