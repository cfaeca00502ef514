#pragma once

#include "toolkit/Decimal.h"
#include "toolkit/Money.h"

#include <QString>

#include <optional>

// Currency conversion arithmetic: exact decimal numbers rounded to 28
// significant digits, a tie going to the even digit, as the ERP keeps
// converted amounts.
namespace lv::erp {

inline constexpr int kSignificantDigits = 28;

Decimal toSignificant(const Decimal& value);
// value / rate; nullopt for a zero rate.
std::optional<Decimal> dividedBy(const Decimal& value, Money rate);
// value × rate.
Decimal multipliedBy(const Decimal& value, Money rate);

// "-" when negative, the whole digits ("0" when none), then "." and the
// decimals without trailing zeros: "1822.5636", "0.5", "-3".
QString plainText(const Decimal& value);

} // namespace lv::erp
