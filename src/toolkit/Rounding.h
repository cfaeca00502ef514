#pragma once

#include "toolkit/Money.h"

namespace lv {

// The shared rounding modes keep the numbers the ERP stores per entity.
enum class RoundingMode { HalfUp = 1, Truncate = 2, Up = 3, Unchanged = 4 };

// Any number that is no mode rounds as Truncate.
RoundingMode roundingModeFrom(qint32 number);

// Rounds to `decimals` (below 0 counts as 0; more decimals than the value
// holds leave it unchanged):
// - HalfUp: to the nearest; a value exactly halfway goes to the larger
//   neighbour, so -2.5 gives -2.
// - Truncate: drops the further decimals, toward zero.
// - Up: away from zero whenever a dropped decimal is not zero.
// A result out of the money range gives 0.
Money roundByMode(Money value, qint32 decimals, RoundingMode mode);

} // namespace lv
