#pragma once

#include "toolkit/Money.h"

#include <optional>

namespace lv::money {

// Exact arithmetic on money values. Every result is the exact value rounded
// to four decimals, a tie going to the even last digit; nullopt when it does
// not fit in the money range or divides by zero. Products and quotients go
// through a 128-bit intermediate, so no binary floating point takes part.

std::optional<Money> sum(Money a, Money b);
std::optional<Money> difference(Money a, Money b);

// a × b.
std::optional<Money> product(Money a, Money b);
// numerator / denominator.
std::optional<Money> quotient(Money numerator, Money denominator);
// rate % of amount: rate / 100 × amount.
std::optional<Money> percentOf(Money rate, Money amount);
// amount × (1 + rate / 100): an amount raised by a percentage.
std::optional<Money> raisedBy(Money amount, Money rate);
// amount / (1 + rate / 100): the amount that, raised by rate %, gives amount.
std::optional<Money> withoutRate(Money amount, Money rate);

} // namespace lv::money
