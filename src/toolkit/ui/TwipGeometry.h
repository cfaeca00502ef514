#pragma once

#include "platform/ui/ScreenTwips.h"

#include <QRect>
#include <QSize>

#include <algorithm>

namespace lv::ui {

// A rectangle given in twips, in the screen's pixels. Edges are converted
// one by one, so rectangles that share an edge in twips share it on screen.
inline QRect pixelRect(int left, int top, int width, int height)
{
    const int x = twips::toPixelsX(left);
    const int y = twips::toPixelsY(top);
    return {x, y, std::max(1, twips::toPixelsX(left + width) - x), std::max(1, twips::toPixelsY(top + height) - y)};
}

inline QSize pixelSize(int width, int height)
{
    return {twips::toPixelsX(width), twips::toPixelsY(height)};
}

} // namespace lv::ui
