/*
 * Sends every event of the inner line edit to virtual hooks: Text1 is the focus proxy and this
 * object its event filter, and eventFilter hands each event to the own-key, key-press, key-up,
 * focus or other hook. Returning true consumes the event, so a key is kept from Text1 only by
 * text1OwnKey or by a true text1KeyPress.
 */
#include "controls/ui/TextBoxControl.h"

#include "toolkit/KeyFilter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace lv::controls {

TextBoxControl::TextBoxControl(QWidget* parent, int designWidth, int designHeight)
    : CompositeControl(parent, designWidth, designHeight), Text1(new QLineEdit(this))
{
    Text1->setObjectName(QStringLiteral("Text1"));
    setFocusProxy(Text1);
    Text1->installEventFilter(this);
}

bool TextBoxControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Text1)
        return CompositeControl::eventFilter(watched, event);
    if (!Text1->isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (text1OwnKey(*key))
            return true;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        // A key with no KeyAscii goes on to Text1 without calling text1KeyPress.
        const std::optional<qint16> typed = keys::keyAsciiOf(key->key(), key->text());
        return typed && text1KeyPress(*typed);
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            text1KeyUp(*key);
        return false;
    }
    case QEvent::FocusIn:
        text1GotFocus();
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            text1LostFocus();
        return false;
    }
    default:
        text1Event(*event);
        return false;
    }
}

bool TextBoxControl::text1OwnKey(const QKeyEvent&) { return false; }

void TextBoxControl::text1Event(const QEvent&) {}

void TextBoxControl::selectText1()
{
    Text1->selectAll();
    // The deferred select runs after the pending mouse press has placed the cursor, and only while
    // the box still has the focus; with Text1 as the timer's context, the call is dropped if the
    // box is destroyed first.
    QTimer::singleShot(0, Text1, [box = Text1] {
        if (box->hasFocus())
            box->selectAll();
    });
}

} // namespace lv::controls
