#pragma once

class QTreeView;

namespace lv::ui {

// True where a view's row data can be given back: Qt's private headers were
// found at build time and the Qt running is the one they describe. Nothing
// in the binary stops it running on another Qt, whose view may lay its data
// out otherwise.
bool spareRowDataReleasable();

// Gives back the room a tree view keeps for rows it no longer shows. Qt keeps
// the data it holds for every row (about 40 bytes each) at its largest size
// until the view is destroyed, so a large list cleared in a window that stays
// open would hold on to it. Does nothing where spareRowDataReleasable() is
// false. True when it gave room back.
bool releaseSpareRowData(QTreeView& view);

// The running Qt's version as spareRowDataReleasable() sees it: qVersion(),
// unless a test stands another in; nullptr gives qVersion() back.
void setRunningQtVersion(const char* version);

} // namespace lv::ui
