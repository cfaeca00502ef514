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
    // Taken by the rows the model still has: the view empties its row data on
    // any removal and lays the rows out again later, so one row removed from
    // a large list must not give the room back only to take it again.
    const qsizetype rows = view.model() ? view.model()->rowCount(view.rootIndex()) : 0;
    auto* d = static_cast<QTreeViewPrivate*>(QObjectPrivate::get(&view));
    if (d->viewItems.capacity() > std::max(kKeptRows, 2 * std::max(rows, d->viewItems.size())))
        d->viewItems.squeeze();
#endif
}

} // namespace lv::ui
