#pragma once

#include "toolkit/Decimal.h"
#include "toolkit/Money.h"

#include <QVariant>

#include <limits>
#include <optional>

// Conversions of database values and typed texts into the program's number
// fields, as the ERP parameters and the command line need them.
namespace lv::session {

// The nearest whole number, a half going to the even one; nullopt when it
// does not fit 64 bits.
std::optional<qint64> roundHalfEven(const Decimal& value);

// A value held in a variant (a number, or a text read as one) rounded to a
// whole number of type Int; nullopt when it is no number or does not fit.
template <class Int>
std::optional<Int> toWhole(const QVariant& value)
{
    const std::optional<Decimal> number = decimal::fromVariant(value);
    if (!number)
        return std::nullopt;
    const std::optional<qint64> whole = roundHalfEven(*number);
    if (!whole || *whole < std::numeric_limits<Int>::min() || *whole > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(*whole);
}

// A value as money, a tie at the fifth decimal going to the even digit;
// nullopt when it is no number or does not fit.
std::optional<Money> toMoney(const QVariant& value);

// The number a text begins with ("." as the point, 0 when it begins with
// none) rounded to 16 bits; nullopt when it does not fit.
std::optional<qint16> leadingInt16(const QString& text);

} // namespace lv::session
