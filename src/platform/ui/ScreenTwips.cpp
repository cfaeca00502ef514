/*
 * Reads the primary screen's logical dpi for each axis and passes it to the dpi-taking conversions
 * of Twips.h. A missing QGuiApplication, a missing screen or a dpi of zero or less gives
 * kDefaultDpi.
 */
#include "platform/ui/ScreenTwips.h"

#include <QGuiApplication>
#include <QScreen>

namespace lv::twips {
namespace {

QScreen* primaryScreen()
{
    // A plain QCoreApplication has no screens, so none is asked for.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::primaryScreen();
}

} // namespace

double screenDpiX()
{
    const QScreen* screen = primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 0.0;
    return dpi > 0.0 ? dpi : kDefaultDpi;
}

double screenDpiY()
{
    const QScreen* screen = primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 0.0;
    return dpi > 0.0 ? dpi : kDefaultDpi;
}

double perPixelX() { return perPixel(screenDpiX()); }
double perPixelY() { return perPixel(screenDpiY()); }

// Every conversion queries the screen again instead of keeping the dpi.
int toPixelsX(double twips) { return toPixels(twips, screenDpiX()); }
int toPixelsY(double twips) { return toPixels(twips, screenDpiY()); }
int fromPixelsX(double pixels) { return fromPixels(pixels, screenDpiX()); }
int fromPixelsY(double pixels) { return fromPixels(pixels, screenDpiY()); }

} // namespace lv::twips
