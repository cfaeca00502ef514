/*
 * Computes the frame elements drawn around a window's data controls, as rectangles and lines in
 * twips. frameAround picks one rounded rectangle or two caps with side lines from the control's
 * height. planFrames filters controls by the exclusive name and the framed-name prefix, then
 * numbers the shapes and the lines in two separate series from 1, in the controls' order.
 */
#include "toolkit/FrameGeometry.h"

#include "toolkit/TextTools.h"

#include <array>

using namespace Qt::StringLiterals;

namespace lv::frames {
namespace {

constexpr int kMarginLeft = 20;
constexpr int kMarginTop = 25;
constexpr int kExtraWidth = 30;  // 20 left and 10 right of the control
constexpr int kExtraHeight = 55; // 25 above and 30 below
constexpr int kTopCapHeight = 300;
constexpr int kBottomCapHeight = 330;
constexpr int kLeftSideDrop = 25;
constexpr int kRightSideInset = 10;
constexpr int kRightSideDrop = 100;

} // namespace

ControlFrame frameAround(const TwipRect& control)
{
    const int left = control.left - kMarginLeft;
    const int width = control.width + kExtraWidth;
    const int top = control.top - kMarginTop;
    // Example: a control at left 1000, top 500, 2000 wide and 200 high gives one rectangle 980,
    // 475, 2030 wide and 255 high.
    if (control.height <= kShortFrameMaxHeight)
        return {{TwipRect{left, top, width, control.height + kExtraHeight}}, {}};

    const TwipRect topCap{left, top, width, kTopCapHeight};
    // The bottom cap starts a top cap's height above the control's bottom and reaches 30 twips
    // below it. For top 500 and height 1000, it spans 1200 to 1530.
    const TwipRect bottomCap{left, control.top + control.height - kTopCapHeight, width, kBottomCapHeight};
    // The sides hang from the caps, not from the control.
    const int leftX = topCap.left;
    const int rightX = topCap.left + topCap.width - kRightSideInset;
    // For left 980 and width 2030, the left side runs at x 980 from 500 to 1225, and the right
    // side at x 3000 from 575 to 1300.
    return {{topCap, bottomCap},
            {TwipLine{leftX, topCap.top + kLeftSideDrop, leftX, bottomCap.top + kLeftSideDrop},
             TwipLine{rightX, topCap.top + kRightSideDrop, rightX, bottomCap.top + kRightSideDrop}}};
}

bool isFramedName(QStringView name)
{
    static const std::array<QString, 5> prefixes{u"txt"_s, u"lbl"_s, u"lvw"_s, u"img"_s, u"mth"_s};
    // Names shorter than three characters never match.
    const QString prefix = name.left(3).toString().toLower();
    for (const QString& framed : prefixes) {
        if (prefix == framed)
            return true;
    }
    return false;
}

FramePlan planFrames(const std::vector<WindowControl>& controls, const QString& strNomeControloExclusivo)
{
    FramePlan plan;
    const bool everyControl = text::trimBlanks(strNomeControloExclusivo).isEmpty();
    plan.clearFirst = everyControl;
    const QString wanted = strNomeControloExclusivo.toLower();

    int nextShape = 1;
    int nextLine = 1;
    for (const WindowControl& control : controls) {
        // The wanted name is lowercased but not trimmed, and even a named control still needs a
        // framed prefix.
        if (!everyControl && control.name.toLower() != wanted)
            continue;
        if (!isFramedName(control.name))
            continue;
        const ControlFrame frame = frameAround(control.rect);
        for (const TwipRect& rect : frame.shapes)
            plan.shapes.push_back({nextShape++, control.container, rect});
        for (const TwipLine& line : frame.lines)
            plan.lines.push_back({nextLine++, control.container, line});
    }
    return plan;
}

} // namespace lv::frames
