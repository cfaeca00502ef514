#pragma once

#include "platform/FreshMemory.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <utility>

namespace lv::ui {

// The first control a Tab reaches in the window, or nullptr.
inline QWidget* firstInTabOrder(QWidget& window)
{
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
        if (window.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&window)
            && w->isEnabled())
            return w;
    }
    return nullptr;
}

// One instance of a child window of an MDI area: the open one is brought to
// the front; otherwise `create()` makes it (or gives nullptr for none), it
// is added to the area and shown. Closing its sub-window deletes both, which
// empties `instance`, and gives what the window held back to the system.
//
//   showChild(*mdiArea, m_frmConfig, [this] { return new frmConfig(this); });
template <class Window, class Create>
Window* showChild(QMdiArea& area, QPointer<Window>& instance, Create&& create)
{
    bool created = false;
    if (!instance) {
        Window* window = std::forward<Create>(create)();
        if (!window)
            return nullptr;
        QMdiSubWindow* subWindow = area.addSubWindow(window);
        subWindow->setAttribute(Qt::WA_DeleteOnClose);
        // A window's lists and reads are many small blocks: freed, they would
        // stay with the process until something else trims the heap. The trim
        // waits for the event loop, when the whole window has gone.
        QObject::connect(
            subWindow, &QObject::destroyed, QCoreApplication::instance(), [] { memory::releaseFreedMemory(); },
            Qt::QueuedConnection);
        instance = window;
        subWindow->show();
        created = true;
    }
    // A window that closed itself without being deleted comes back too.
    instance->show();
    for (QWidget* w = instance; w; w = w->parentWidget()) {
        if (auto* subWindow = qobject_cast<QMdiSubWindow*>(w)) {
            if (subWindow->isMinimized())
                subWindow->showNormal();
            else
                subWindow->show();
            area.setActiveSubWindow(subWindow);
            subWindow->raise();
            // A new window takes the keys at its first control, not at its frame.
            if (QWidget* first = created ? firstInTabOrder(*instance) : nullptr)
                first->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    return instance;
}

} // namespace lv::ui
