/*
 * Rounds Money to a number of decimals by one of the ERP's rounding modes, working on the integer
 * units inside Money, with a step of ten to the count of dropped decimals.
 */
#include "toolkit/Rounding.h"

#include <QtNumeric>

namespace lv {
namespace {

qint64 powerOfTen(int exponent)
{
    qint64 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

} // namespace

RoundingMode roundingModeFrom(qint32 number)
{
    switch (number) {
    case 1: return RoundingMode::HalfUp;
    case 3: return RoundingMode::Up;
    case 4: return RoundingMode::Unchanged;
    default: return RoundingMode::Truncate;
    }
}

Money roundByMode(Money value, qint32 decimals, RoundingMode mode)
{
    if (mode == RoundingMode::Unchanged || decimals >= Money::Decimals)
        return value;
    // A negative count is treated as 0, so every decimal place is dropped.
    const qint64 step = powerOfTen(Money::Decimals - std::max(decimals, 0));
    const qint64 units = value.units();
    qint64 quotient = units / step; // toward zero
    const qint64 remainder = units % step;
    if (remainder == 0)
        return value;

    switch (mode) {
    case RoundingMode::HalfUp: {
        // Floor, then up when the part above the floor reaches a half.
        qint64 above = remainder;
        // With step 100 and units -250: the quotient is -2 and the remainder -50. It becomes
        // quotient -3 with 50 above the floor, and since 2*50 >= 100 it ends at -2, giving -200.
        if (above < 0) {
            --quotient;
            above += step;
        }
        if (2 * above >= step)
            ++quotient;
        break;
    }
    case RoundingMode::Up:
        // Any non-zero remainder moves one step away from zero, by the sign of the units.
        quotient += units < 0 ? -1 : 1;
        break;
    case RoundingMode::Truncate:
    case RoundingMode::Unchanged:
        break;
    }
    qint64 result = 0;
    // A product that overflows qint64 gives a default Money.
    if (qMulOverflow(quotient, step, &result))
        return Money();
    return Money::fromUnits(result);
}

} // namespace lv
