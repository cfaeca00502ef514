#pragma once

class QTreeView;

namespace lv::ui {

// Gives back the room a tree view keeps for rows it no longer shows. Qt keeps
// the data it holds for every row (about 40 bytes each) at its largest size
// until the view is destroyed, so a large list cleared in a window that stays
// open would hold on to it. Does nothing where Qt's private headers were not
// found at build time.
void releaseSpareRowData(QTreeView& view);

} // namespace lv::ui
