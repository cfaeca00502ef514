/*
 * Implements the money arithmetic. Sums and differences use 64-bit overflow checks. Every other
 * operation becomes a single numerator and denominator in ten-thousandths, built in 128 bits.
 * rounded then divides the magnitudes, rounds half to even, reapplies the sign and checks the
 * result against the qint64 range.
 */
#include "toolkit/MoneyMath.h"

#include <QtNumeric>

#include <limits>

namespace lv::money {
namespace {

// __extension__ stops GCC and Clang from warning about the non-standard 128-bit type under
// pedantic settings.
__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 WideMagnitude;

constexpr Wide kUnitsPerWhole = Money::UnitsPerWhole;
constexpr Wide kPercentUnits = 100 * kUnitsPerWhole;  // 100 as ten-thousandths

// Negating in the unsigned type avoids overflow on the most negative value.
WideMagnitude magnitudeOf(Wide v) { return v < 0 ? WideMagnitude(0) - WideMagnitude(v) : WideMagnitude(v); }

// numerator / denominator in ten-thousandths, half to even.
std::optional<Money> rounded(Wide numerator, Wide denominator)
{
    if (denominator == 0)
        return std::nullopt;
    const bool negative = (numerator < 0) != (denominator < 0);
    const WideMagnitude n = magnitudeOf(numerator);
    const WideMagnitude d = magnitudeOf(denominator);
    WideMagnitude q = n / d;
    const WideMagnitude r = n % d;
    // For example, 25 / 10 gives q 2 and r 5; 2r equals d and q is even, so q stays 2. 35 / 10
    // gives q 3, which is odd, so it becomes 4.
    if (2 * r > d || (2 * r == d && (q & 1) != 0))
        ++q;
    // A negative result may be one unit larger in magnitude, down to the qint64 minimum.
    const WideMagnitude limit = WideMagnitude(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (q > limit)
        return std::nullopt;
    const Wide units = negative ? -Wide(q) : Wide(q);
    return Money::fromUnits(static_cast<qint64>(units));
}

} // namespace

std::optional<Money> sum(Money a, Money b)
{
    qint64 units = 0;
    if (qAddOverflow(a.units(), b.units(), &units))
        return std::nullopt;
    return Money::fromUnits(units);
}

std::optional<Money> difference(Money a, Money b)
{
    qint64 units = 0;
    if (qSubOverflow(a.units(), b.units(), &units))
        return std::nullopt;
    return Money::fromUnits(units);
}

std::optional<Money> product(Money a, Money b)
{
    return rounded(Wide(a.units()) * b.units(), kUnitsPerWhole);
}

std::optional<Money> quotient(Money numerator, Money denominator)
{
    // The numerator is scaled by 10000 so that the quotient comes out in units. For example, 1.5 /
    // 0.5 is (15000 × 10000) / 5000 = 30000 units, which is 3.
    return rounded(Wide(numerator.units()) * kUnitsPerWhole, denominator.units());
}

std::optional<Money> percentOf(Money rate, Money amount)
{
    return rounded(Wide(rate.units()) * amount.units(), kPercentUnits);
}

std::optional<Money> raisedBy(Money amount, Money rate)
{
    // For example, 100 raised by 10 is 1000000 × 1100000 / 1000000 = 1100000 units, which is 110.
    return rounded(Wide(amount.units()) * (kPercentUnits + rate.units()), kPercentUnits);
}

std::optional<Money> withoutRate(Money amount, Money rate)
{
    // A rate of -100 makes the denominator zero, so rounded returns nullopt.
    return rounded(Wide(amount.units()) * kPercentUnits, kPercentUnits + rate.units());
}

} // namespace lv::money
