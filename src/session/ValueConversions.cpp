/*
 * Thin wrappers over the decimal toolkit. Each rounds half to even and answers nullopt rather than
 * wrapping when the result does not fit.
 */
#include "session/ValueConversions.h"

namespace lv::session {

std::optional<qint64> roundHalfEven(const Decimal& value)
{
    return decimal::roundHalfEvenToWhole(value);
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
    // "40000abc" reads 40000, which is above 32767, so the answer is nullopt; "12.5" rounds to the
    // even 12.
    if (!whole || *whole < std::numeric_limits<qint16>::min() || *whole > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(*whole);
}

} // namespace lv::session
