#include "platform/ui/WidgetPointerDisplay.h"

#include "platform/MousePointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace lv {
namespace {

bool g_overrideShown = false; // touched on the application's thread only

void show(Pointer pointer)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (pointer == Pointer::Hourglass && !g_overrideShown) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        g_overrideShown = true;
    } else if (pointer != Pointer::Hourglass && g_overrideShown) {
        QGuiApplication::restoreOverrideCursor();
        g_overrideShown = false;
    }
}

void display(Pointer pointer)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread()) {
        show(pointer);
        return;
    }
    // The value may change again before the queued call runs: it shows the
    // value current then.
    QMetaObject::invokeMethod(app, [] { show(mousePointer()); }, Qt::QueuedConnection);
}

} // namespace

void installWidgetPointerDisplay()
{
    setMousePointerDisplay(&display);
}

void removeWidgetPointerDisplay()
{
    setMousePointerDisplay({});
    show(Pointer::Default);
}

} // namespace lv
