#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

// The program's loaded windows as the helpers that find windows by name see
// them: top-level windows and dialogs, and the windows inside the main
// window's child-window frames.
namespace lv::ui {

QList<QPointer<QWidget>> loadedWindows();

// The first loaded window whose name in upper case is `asked` (already
// trimmed and upper-cased), or nullptr.
QWidget* loadedWindowNamed(const QString& asked);

// Closes a window, the child-window frame that holds it when there is one.
void unloadWindow(QWidget& window);

// The window a control belongs to: its top-level window, or the window
// inside a child-window frame.
QWidget& formOf(QWidget& control);

// The background picture goes behind the other child windows whenever a
// busy window or the choice dialog loses the activation.
void sendBackgroundBehind();

} // namespace lv::ui
