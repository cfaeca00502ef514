/*
 * Keeps one program-wide dialog handler in a function-local static. execDialog runs the dialog
 * modally when that handler is empty; otherwise it shows the dialog, delivers pending events and
 * takes the handler's return as the result. ScopedDialogHandler installs a counting wrapper and
 * puts the replaced handler back when destroyed.
 */
#include "platform/ui/DialogSeam.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

#include <utility>

namespace lv {
namespace {

DialogHandler& handler()
{
    static DialogHandler h;
    return h;
}

} // namespace

int execDialog(QDialog& dialog)
{
    if (!handler())
        return dialog.exec();

    // A copy, so that a handler that replaces itself stays alive while it runs.
    const DialogHandler current = handler();
    // If the handler deletes the dialog, the guard turns null and nothing more is done to it.
    QPointer<QDialog> guard(&dialog);
    dialog.setResult(0);
    dialog.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const int result = current(dialog);
    if (guard) {
        if (guard->isVisible())
            guard->done(result);
        else
            guard->setResult(result);
    }
    return result;
}

DialogHandler setDialogHandler(DialogHandler newHandler)
{
    return std::exchange(handler(), std::move(newHandler));
}

bool hasDialogHandler()
{
    return static_cast<bool>(handler());
}

ScopedDialogHandler::ScopedDialogHandler(DialogHandler h) : m_calls(std::make_shared<int>(0))
{
    m_previous = setDialogHandler([h = std::move(h), calls = m_calls](QDialog& dialog) {
        ++*calls;
        return h(dialog);
    });
}

ScopedDialogHandler::~ScopedDialogHandler()
{
    setDialogHandler(std::move(m_previous));
}

} // namespace lv
