/*
 * Tests conversions between twips and pixels: 1440 twips make an inch, so at d dots per inch one
 * pixel is 1440/d twips. The plain functions take the DPI as an argument; the screen versions read
 * the primary screen's logical DPI, so they need a running QGuiApplication.
 */
#include "platform/Twips.h"
#include "platform/ui/ScreenTwips.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace lv;

TEST(Twips, FifteenTwipsPerPixelAt96Dpi)
{
    // 1440/96 = 15, 1440/120 = 12 and 1440/144 = 10 twips per pixel.
    EXPECT_DOUBLE_EQ(twips::perPixel(96), 15.0);
    EXPECT_DOUBLE_EQ(twips::perPixel(120), 12.0);
    EXPECT_DOUBLE_EQ(twips::perPixel(144), 10.0);
    EXPECT_EQ(twips::toPixels(1440, 96), 96);
    EXPECT_EQ(twips::toPixels(15, 96), 1);
    // 7260 / 15 = 484 pixels at 96 DPI; at 120 DPI, 7260 / 12 = 605.
    EXPECT_EQ(twips::toPixels(7260, 96), 484);
    EXPECT_EQ(twips::toPixels(5025, 96), 335);
    EXPECT_EQ(twips::toPixels(7260, 120), 605);
    EXPECT_EQ(twips::fromPixels(484, 96), 7260);
    EXPECT_EQ(twips::fromPixels(1, 96), 15);
    // Negative values convert as well: -2 × 15 = -30.
    EXPECT_EQ(twips::fromPixels(-2, 96), -30);
    EXPECT_DOUBLE_EQ(twips::toPixelsF(7, 96), 7.0 / 15.0);
    EXPECT_DOUBLE_EQ(twips::fromPixelsF(0.5, 96), 7.5);
}

TEST(Twips, RoundsHalvesAwayFromZero)
{
    // 7.5 / 15 is exactly 0.5 and rounds up to 1, while 7 / 15 ≈ 0.47 rounds to 0; -0.5 rounds to
    // -1.
    EXPECT_EQ(twips::toPixels(7.5, 96), 1);   // 0.5 px
    EXPECT_EQ(twips::toPixels(7, 96), 0);     // 0.47 px
    EXPECT_EQ(twips::toPixels(-7.5, 96), -1);
}

TEST(Twips, UnusableDpiCountsAs96)
{
    // A DPI of zero or below is taken as 96, so no division by zero occurs.
    EXPECT_DOUBLE_EQ(twips::perPixel(0), 15.0);
    EXPECT_EQ(twips::toPixels(1440, -1), 96);
    EXPECT_EQ(twips::fromPixels(96, 0), 1440);
}

TEST(Twips, HugeValuesClamp)
{
    // Results beyond the range of int saturate at its limits, and NaN gives 0.
    EXPECT_EQ(twips::toPixels(1e300, 96), std::numeric_limits<int>::max());
    EXPECT_EQ(twips::toPixels(-1e300, 96), std::numeric_limits<int>::min());
    EXPECT_EQ(twips::toPixels(std::nan(""), 96), 0);
}

TEST(ScreenTwips, UsesThePrimaryScreensLogicalDpi)
{
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    const double dpiX = twips::screenDpiX();
    const double dpiY = twips::screenDpiY();
    EXPECT_GT(dpiX, 0.0);
    EXPECT_GT(dpiY, 0.0);
    EXPECT_DOUBLE_EQ(twips::perPixelX() * dpiX, 1440.0);
    EXPECT_DOUBLE_EQ(twips::perPixelY() * dpiY, 1440.0);
    // 1440 twips are one inch, so the pixel count equals the DPI, rounded; 2880 gives twice that.
    EXPECT_EQ(twips::toPixelsX(1440), static_cast<int>(std::lround(dpiX)));
    EXPECT_EQ(twips::toPixelsY(2880), static_cast<int>(std::lround(2 * dpiY)));
    EXPECT_EQ(twips::fromPixelsX(dpiX), 1440);
    EXPECT_EQ(twips::fromPixelsY(dpiY), 1440);
}

} // namespace
