#include "toolkit/ui/TypedBoxes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace lv::ui {

TypedBoxes::TypedBoxes(QWidget& window, Normalise normalise)
    : m_window(window), m_normalise(std::move(normalise))
{
}

void TypedBoxes::watch(QLineEdit& box)
{
    m_boxes.push_back(&box);
    box.installEventFilter(&m_window);
    QObject::connect(&box, &QLineEdit::textEdited, &m_window, [this, &box] { m_typed.insert(&box); });
}

void TypedBoxes::filterEvent(const QObject* watched, const QEvent& event, const QWidget& save)
{
    if (event.type() != QEvent::FocusOut)
        return;
    const auto box = std::find(m_boxes.begin(), m_boxes.end(), watched);
    if (box == m_boxes.end())
        return;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    const bool pressedSave = reason == Qt::MouseFocusReason && QApplication::focusWidget() == &save;
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !pressedSave)
        leave(**box);
}

bool TypedBoxes::typedIn(const QLineEdit& box) const
{
    return m_typed.contains(&box);
}

void TypedBoxes::setTyped(const QLineEdit& box)
{
    m_typed.insert(&box);
}

void TypedBoxes::forget()
{
    m_typed.clear();
}

void TypedBoxes::leaveTyped()
{
    // An access key leaves the focus in the box; a box left since was given
    // its text (and is no longer modified).
    for (QLineEdit* box : m_boxes) {
        if (box->isModified())
            leave(*box);
    }
}

void TypedBoxes::leave(QLineEdit& box)
{
    // The boxes a rule shows move the focus and would bring us back here.
    if (m_leaving)
        return;
    const QScopedValueRollback leaving(m_leaving, true);
    m_normalise(box);
}

} // namespace lv::ui
