#pragma once

#include "toolkit/Money.h"

#include <QString>

// The percentages the windows take: their boxes show every one of them
// whole, and the columns they are written to hold them.
namespace lv::percentage {

inline constexpr qint64 kLargestUnits = 99'999'900;  // 9999.99

inline bool withinLimit(Money value)
{
    return value.units() >= -kLargestUnits && value.units() <= kLargestUnits;
}

inline QString largestText()
{
    return QStringLiteral("9999.99");
}

} // namespace lv::percentage
