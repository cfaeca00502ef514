#pragma once

class QRect;
class QWidget;

namespace lv::ui {

// Where a window keeps its size and place between runs: the per-user
// settings store, section = the window's objectName(), keys "Me_Height",
// "Me_Top" and "Me_Left" in twips. Sizes and places are those of the whole
// window, caption and border included, on reading as on writing.
struct PlacementDefaults {
    int height = 7260;
    int top = 0;
    int left = 0;
};

// Reads the three values and applies them to `frame` (the window itself, or
// the MDI sub-window that carries it); `named` gives the section.
void loadPlacement(const QWidget& named, QWidget& frame, PlacementDefaults defaults = {});
void savePlacement(const QWidget& named, const QWidget& frame);

// The height of a top-level window with its caption and border; of a child
// widget (an MDI sub-window) its own height, which includes its frame.
int outerHeight(const QWidget& window);

// Gives a window the outer height `pixels`. A top-level window learns its
// caption and border only once it is shown (under a window manager, once it
// is framed): until then, and whenever they change, it keeps the outer
// height (and outer minimum height) by giving up inner height.
void setOuterHeight(QWidget& window, int pixels);

// Gives a top-level window outer geometry `outer`, kept the same way when
// its frame arrives.
void setOuterGeometry(QWidget& window, const QRect& outer);

} // namespace lv::ui
