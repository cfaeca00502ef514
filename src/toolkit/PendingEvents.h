#pragma once

#include <QCoreApplication>

namespace lv {

// Lets the window system handle what is pending, once. Anything may happen
// meanwhile (a window closed, a log-off): callers hold what they touch
// afterwards through guarded pointers.
inline void letPendingEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace lv
