#include "toolkit/ui/TreeViewRows.h"

#include <QTreeView>

#include <algorithm>

#ifdef LV_QT_TREEVIEW_PRIVATE
#include <QtWidgets/private/qtreeview_p.h>
#endif

namespace lv::ui {

void releaseSpareRowData([[maybe_unused]] QTreeView& view)
{
#ifdef LV_QT_TREEVIEW_PRIVATE
    // Below this the room kept is too small to matter, and giving it back
    // would only make the next fill grow it again.
    constexpr qsizetype kKeptRows = 4096;
    auto* d = static_cast<QTreeViewPrivate*>(QObjectPrivate::get(&view));
    if (d->viewItems.capacity() > std::max(kKeptRows, 2 * d->viewItems.size()))
        d->viewItems.squeeze();
#endif
}

} // namespace lv::ui
