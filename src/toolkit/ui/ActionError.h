#pragma once

#include "platform/MessageSink.h"
#include "platform/MousePointer.h"
#include "toolkit/RaisedError.h"

#include <QString>

#include <exception>

namespace lv::ui {

// The box of a failed action: number, line break, description, critical icon.
inline void showActionError(int number, const QString& description, const QString& title)
{
    msgBox(errorText(number, description), MsgIcon::Critical, MsgButtons::Ok, title);
}

// Runs an action handler so that no exception leaves it: one that does
// restores the default pointer and shows the action's error box.
template <class Action>
void runAction(const QString& title, Action&& action)
{
    try {
        action();
    } catch (const RaisedError& e) {
        setMousePointer(Pointer::Default);
        showActionError(e.number(), e.description(), title);
    } catch (const std::exception& e) {
        setMousePointer(Pointer::Default);
        showActionError(0, QString::fromLocal8Bit(e.what()), title);
    }
}

} // namespace lv::ui
