#include "toolkit/ui/TreeViewRows.h"

#include <QTreeView>
#include <QtGlobal>

#include <algorithm>
#include <cstring>

#ifdef LV_QT_TREEVIEW_PRIVATE
#include <QtWidgets/private/qtreeview_p.h>
#endif

namespace lv::ui {

namespace {

const char* gRunningQtVersion = nullptr;

} // namespace

void setRunningQtVersion(const char* version) { gRunningQtVersion = version; }

bool spareRowDataReleasable()
{
#ifdef LV_QT_TREEVIEW_PRIVATE
    return std::strcmp(gRunningQtVersion ? gRunningQtVersion : qVersion(), QT_VERSION_STR) == 0;
#else
    return false;
#endif
}

bool releaseSpareRowData([[maybe_unused]] QTreeView& view)
{
#ifdef LV_QT_TREEVIEW_PRIVATE
    if (!spareRowDataReleasable())
        return false;
    // Below this the room kept is too small to matter, and giving it back
    // would only make the next fill grow it again.
    constexpr qsizetype kKeptRows = 4096;
    // Taken by the rows the model still has: the view empties its row data on
    // any removal and lays the rows out again later, so one row removed from
    // a large list must not give the room back only to take it again.
    const qsizetype rows = view.model() ? view.model()->rowCount(view.rootIndex()) : 0;
    auto* d = static_cast<QTreeViewPrivate*>(QObjectPrivate::get(&view));
    if (d->viewItems.capacity() > std::max(kKeptRows, 2 * std::max(rows, d->viewItems.size()))) {
        d->viewItems.squeeze();
        return true;
    }
#endif
    return false;
}

} // namespace lv::ui
