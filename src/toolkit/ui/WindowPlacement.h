#pragma once

class QWidget;

namespace lv::ui {

// Where a window keeps its size and place between runs: the per-user
// settings store, section = the window's objectName(), keys "Me_Height",
// "Me_Top" and "Me_Left" in twips.
struct PlacementDefaults {
    int height = 7260;
    int top = 0;
    int left = 0;
};

// Reads the three values and applies them to `frame` (the window itself, or
// the MDI sub-window that carries it); `named` gives the section.
void loadPlacement(const QWidget& named, QWidget& frame, PlacementDefaults defaults = {});
void savePlacement(const QWidget& named, const QWidget& frame);

} // namespace lv::ui
