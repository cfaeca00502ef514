/*
 * Turns a Message into a QMessageBox. Its buttons come from buttonAnswers, each mapped to a
 * standard button; the default comes from defaultAnswer, and the Esc button from escapeAnswer when
 * the set has one. A box without an escape answer loses its close button and gets a CloseBlocker.
 * The box runs through execDialog, and the answer comes from the clicked button, or else from the
 * returned code read as a standard button.
 */
#include "platform/ui/WidgetMessageSink.h"

#include "platform/ui/DialogSeam.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace lv {
namespace {

QMessageBox::StandardButton standardButton(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::Ok: return QMessageBox::Ok;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Abort: return QMessageBox::Abort;
    case MsgAnswer::Retry: return QMessageBox::Retry;
    case MsgAnswer::Ignore: return QMessageBox::Ignore;
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    }
    // Reached only for a value outside the enum's cases.
    return QMessageBox::NoButton;
}

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Line breaks of the old boxes are "\r\n"; the label wants "\n".
QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // This runs after the "\r\n" pass, so only lone "\r" characters are left to turn into line
    // breaks.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Keeps a box without a Cancel button open on Esc and on the close button.
class CloseBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            // Ignoring the close and consuming the event keeps the window up; a Close event never
            // reaches the box.
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

MsgAnswer WidgetMessageSink::show(const Message& message)
{
    // The box lives only for this call, and the CloseBlocker is its child, so both go at return.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(message.title.isEmpty() ? applicationTitle() : message.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(message.text));
    box.setIcon(boxIcon(message.icon));

    const std::vector<MsgAnswer> answers = buttonAnswers(message.buttons);
    for (MsgAnswer answer : answers)
        box.addButton(standardButton(answer));
    const MsgAnswer fallback = defaultAnswer(message);
    box.setDefaultButton(standardButton(fallback));
    if (hasEscapeAnswer(message.buttons)) {
        box.setEscapeButton(box.button(standardButton(escapeAnswer(message.buttons))));
    } else {
        box.setWindowFlag(Qt::WindowCloseButtonHint, false);
        box.installEventFilter(new CloseBlocker(&box));
    }

    const int code = execDialog(box);
    QMessageBox::StandardButton clicked = QMessageBox::NoButton;
    // A test handler may return a code without clicking anything. Then the code, for example
    // QMessageBox::No returned directly, is matched against the set.
    if (QAbstractButton* button = box.clickedButton())
        clicked = box.standardButton(button);
    else
        clicked = static_cast<QMessageBox::StandardButton>(code);
    for (MsgAnswer answer : answers) {
        if (standardButton(answer) == clicked)
            return answer;
    }
    // Closed without a button of the set (e.g. a test handler's rejection).
    return hasEscapeAnswer(message.buttons) ? escapeAnswer(message.buttons) : fallback;
}

void installWidgetMessageSink()
{
    static WidgetMessageSink sink;
    setMessageSink(&sink);
}

} // namespace lv
