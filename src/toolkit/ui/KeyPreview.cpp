#include "toolkit/ui/KeyPreview.h"

#include "toolkit/KeyFilter.h"
#include "toolkit/QDiv.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace lv::ui {
namespace {

// focusNextPrevChild is protected; a pointer to it taken through a derived
// class may be called on any widget, and climbs to the window itself.
struct FocusChain : QWidget {
    static bool step(QWidget& from, bool forward)
    {
        bool (QWidget::*move)(bool) = &FocusChain::focusNextPrevChild;
        return (from.*move)(forward);
    }
};

// The line edit inside a spin box or an editable combo box is part of it.
QWidget* controlOf(QWidget* widget)
{
    QWidget* parent = widget->parentWidget();
    const bool inner = qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent);
    if (inner && qobject_cast<QLineEdit*>(widget))
        return parent;
    return widget;
}

keys::KeyTarget targetOf(const QWidget& control)
{
    const auto* box = qobject_cast<const QLineEdit*>(&control);
    return box && box->echoMode() != QLineEdit::Normal ? keys::KeyTarget::Password : keys::KeyTarget::Ordinary;
}

class SelectOnFocus final : public QObject {
public:
    explicit SelectOnFocus(QLineEdit& box) : QObject(&box), m_box(&box) { box.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::FocusIn) {
            // After the click that brought the focus has placed the cursor.
            QTimer::singleShot(0, m_box, [box = m_box] {
                if (box->hasFocus())
                    box->selectAll();
            });
        }
        return false;
    }

private:
    QLineEdit* m_box;
};

// Shortcuts are tried before a key press is sent, so an Alt key that
// arrives here is one no shortcut took.
class AltKeyRoute final : public QObject {
public:
    explicit AltKeyRoute(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->isWindow())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Alt is AltGr on some systems: it types "€", "@", "{".
        const Qt::KeyboardModifiers other = Qt::ControlModifier | Qt::MetaModifier;
        if (!(key->modifiers() & Qt::AltModifier) || (key->modifiers() & other) || key->text().isEmpty()
            || !key->text().at(0).isPrint())
            return false;
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       static_cast<quint16>(key->count()));
        QCoreApplication::sendEvent(widget->window(), &copy);
        return true;
    }
};

} // namespace

KeyPreview::KeyPreview(QWidget& window) : QObject(&window), m_window(&window)
{
    installFocusMover();
    installAltKeyRoute();
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || m_resending)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only the focused control, and only once: a key it ignores goes on to
    // its parents through here again.
    if (!widget || widget != QApplication::focusWidget())
        return false;
    if (widget != m_window && !m_window->isAncestorOf(widget))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const std::optional<qint16> typed = keys::keyAsciiOf(key->key(), key->text());
    if (!typed)
        return false;

    QWidget* control = controlOf(widget);
    qint16 KeyAscii = *typed;
    gQDiv().ControlEnter(KeyAscii, control->property(kTagProperty).toString(), targetOf(*control));
    if (KeyAscii == *typed)
        return false;
    if (KeyAscii != 0) {
        // A key event cannot be rewritten: the control gets the new character
        // in place of the typed one (Latin key codes are the upper-case codes).
        const QChar character(static_cast<char16_t>(KeyAscii));
        QKeyEvent replacement(QEvent::KeyPress, static_cast<int>(character.toUpper().unicode()), key->modifiers(),
                              QString(character), key->isAutoRepeat(),
                              static_cast<quint16>(key->count()));
        const QScopedValueRollback resending(m_resending, true);
        QCoreApplication::sendEvent(widget, &replacement);
    }
    return true;
}

void installFocusMover()
{
    keys::setFocusMover([](keys::FocusMove move) {
        if (QWidget* focused = QApplication::focusWidget())
            FocusChain::step(*focused, move == keys::FocusMove::Next);
    });
}

void installAltKeyRoute()
{
    static QPointer<AltKeyRoute> route;
    if (route)
        return;
    route = new AltKeyRoute(qApp);
    qApp->installEventFilter(route);
}

void selectTextOnFocus(QLineEdit& box)
{
    new SelectOnFocus(box);
}

} // namespace lv::ui
