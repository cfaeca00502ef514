#pragma once

// Twips, the unit of the old window sizes and positions: 1440 twips per inch,
// so pixels = twips * logical dpi / 1440 (15 twips per pixel at 96 dpi).
// These take the dpi explicitly; platform/ui/ScreenTwips.h has the ones that
// use the primary screen.
namespace lv::twips {

inline constexpr int kPerInch = 1440;
inline constexpr double kDefaultDpi = 96.0;

// 15.0 at 96 dpi. A dpi of 0 or less counts as the default 96.
double perPixel(double dpi);

// Rounded to the nearest pixel / twip (halves away from zero).
int toPixels(double twips, double dpi);
int fromPixels(double pixels, double dpi);

// Unrounded.
double toPixelsF(double twips, double dpi);
double fromPixelsF(double pixels, double dpi);

} // namespace lv::twips
