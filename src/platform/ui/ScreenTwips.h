#pragma once

#include "platform/Twips.h"

// Twips conversions with the primary screen's logical dpi (96 when there is
// no QGuiApplication or no screen).
namespace lv::twips {

double screenDpiX();
double screenDpiY();

// Twips per pixel of the screen (Screen.TwipsPerPixelX / Y): 15 at 96 dpi.
double perPixelX();
double perPixelY();

int toPixelsX(double twips);
int toPixelsY(double twips);
int fromPixelsX(double pixels);
int fromPixelsY(double pixels);

} // namespace lv::twips
