#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// Where Pelk.CriaShape puts the frames round a window's data controls. All
// positions are twips in the framed control's container.
namespace lv::frames {

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipRect&, const TwipRect&) = default;
};

struct TwipLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    friend bool operator==(const TwipLine&, const TwipLine&) = default;
};

// A control of 260 twips or less gets one rounded rectangle; a taller one two
// caps joined by two side lines.
inline constexpr int kShortFrameMaxHeight = 260;

// The range of elements a full call clears.
inline constexpr int kMaxElements = 200;

// The frame round one control: one rectangle, or two caps and two sides.
struct ControlFrame {
    std::vector<TwipRect> shapes;
    std::vector<TwipLine> lines;
};

ControlFrame frameAround(const TwipRect& control);

// Text boxes, labels, list views, images and month views are framed: the
// name's first three letters, in any case, decide.
bool isFramedName(QStringView name);

// A control of the window as the routine sees it; `container` is the caller's
// number for the widget the control stands on.
struct WindowControl {
    QString name;
    int container = 0;
    TwipRect rect;
};

struct PlacedShape {
    int index = 0; // element number, from 1
    int container = 0;
    TwipRect rect;
};

struct PlacedLine {
    int index = 0;
    int container = 0;
    TwipLine line;
};

struct FramePlan {
    bool clearFirst = false; // elements 1..kMaxElements go before anything is placed
    std::vector<PlacedShape> shapes;
    std::vector<PlacedLine> lines;
};

// The elements one call places, numbered from 1 in the controls' order. A
// blank name frames every framed control after clearing the old frames; any
// other name (compared untrimmed, case ignored) frames that control alone,
// taking elements from 1 again and clearing nothing.
FramePlan planFrames(const std::vector<WindowControl>& controls, const QString& strNomeControloExclusivo);

} // namespace lv::frames
