/*
 * Lists the program's windows by walking the application's top-level widgets, keeping only real
 * windows, and adding the form inside each subwindow of every MDI area they hold. Lookup by name,
 * closing, and finding a control's form all share this view: a form inside a subwindow counts as
 * the window, and its frame is what gets closed. Results are QPointer lists so that callers can
 * tell when closing one window deleted another.
 */
#include "toolkit/ui/LoadedWindows.h"

#include "toolkit/WindowRules.h"
#include "toolkit/ui/frmImagem.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace lv::ui {

namespace {

bool isOwnWindow(const QWidget& widget)
{
    switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Tool:
        // Subwindow frames are skipped here; the form inside each one is listed through its MDI
        // area instead.
        return !qobject_cast<const QMdiSubWindow*>(&widget);
    default:
        return false; // menus, tooltips and other popups are not windows of the program
    }
}

} // namespace

QList<QPointer<QWidget>> loadedWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!isOwnWindow(*top))
            continue;
        windows.append(top);
        // findChildren searches every level below the top window, so nested MDI areas are included
        // too.
        for (const QMdiArea* area : top->findChildren<QMdiArea*>()) {
            for (const QMdiSubWindow* frame : area->subWindowList()) {
                if (QWidget* child = frame->widget())
                    windows.append(child);
            }
        }
    }
    return windows;
}

QWidget* loadedWindowNamed(const QString& asked)
{
    for (const QPointer<QWidget>& window : loadedWindows()) {
        if (window && windows::isWindowNamed(window->objectName(), asked))
            return window;
    }
    return nullptr;
}

void unloadWindow(QWidget& window)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
        frame->close();
    else
        window.close();
}

QWidget& formOf(QWidget& control)
{
    QWidget* widget = &control;
    // Stops at a top-level window, or at the widget directly inside a subwindow frame, so an MDI
    // form is returned rather than its frame.
    while (!widget->isWindow() && widget->parentWidget() &&
           !qobject_cast<QMdiSubWindow*>(widget->parentWidget()))
        widget = widget->parentWidget();
    return *widget;
}

void sendBackgroundBehind()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* picture = qobject_cast<frmImagem*>(widget))
            picture->sendBehindOthers();
    }
}

} // namespace lv::ui
