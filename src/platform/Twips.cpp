#include "platform/Twips.h"

#include <cmath>
#include <limits>

namespace lv::twips {
namespace {

double usable(double dpi)
{
    return dpi > 0.0 ? dpi : kDefaultDpi;
}

int roundToInt(double value)
{
    const double rounded = std::round(value);
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (std::isnan(rounded))
        return 0;
    return static_cast<int>(rounded);
}

} // namespace

double perPixel(double dpi)
{
    return kPerInch / usable(dpi);
}

double toPixelsF(double twips, double dpi)
{
    return twips * usable(dpi) / kPerInch;
}

double fromPixelsF(double pixels, double dpi)
{
    return pixels * kPerInch / usable(dpi);
}

int toPixels(double twips, double dpi)
{
    return roundToInt(toPixelsF(twips, dpi));
}

int fromPixels(double pixels, double dpi)
{
    return roundToInt(fromPixelsF(pixels, dpi));
}

} // namespace lv::twips
