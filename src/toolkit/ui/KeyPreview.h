#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

// Key preview for a window: every key typed in one of its controls goes
// through QDiv.ControlEnter before the control sees it. A control's tag is
// its dynamic property "tag"; Enter and Esc move the focus on controls
// tagged "1".
namespace lv::ui {

inline constexpr char kTagProperty[] = "tag";

class KeyPreview final : public QObject {
    Q_OBJECT

public:
    // A child of the window; it watches the application's key events and
    // acts on those typed into the window's own controls.
    explicit KeyPreview(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    bool m_resending = false;
};

// Makes QDiv's focus requests (Enter / Esc on a tagged control) move the
// keyboard focus along the tab order. Every KeyPreview installs it.
void installFocusMover();

// Alt and a character that no shortcut took goes to the control's window
// (the main window opens its menus with it), never to the control: a text
// box would take it as typing. Installed once for the application; every
// KeyPreview and the main window install it.
void installAltKeyRoute();

// The box's whole text is selected whenever it takes the focus, also by a
// click.
void selectTextOnFocus(QLineEdit& box);

} // namespace lv::ui
