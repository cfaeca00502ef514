/*
 * Deletes the open login and main top-level windows outright.
 */
#include "session/ui/SessionWindows.h"

#include "session/ui/WMenu.h"
#include "session/ui/frmLogin.h"

#include <QApplication>
#include <QPointer>

#include <vector>

namespace lv::ui {

void deleteSessionWindows()
{
    // Deletions already posted run first, so a window that is already queued for deletion is not
    // deleted a second time here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Held as QPointer: a window destroyed while an earlier one goes reads as null, and deleting
    // null does nothing.
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmLogin*>(window) || qobject_cast<WMenu*>(window))
            windows.emplace_back(window);
    }
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

} // namespace lv::ui
