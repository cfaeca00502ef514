#pragma once

#include <QSet>

#include <functional>
#include <vector>

class QEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace lv::ui {

// The boxes of a window the user types values in, and which of them were
// typed in since the values were shown. A box takes its form (`normalise`)
// when the user leaves it, and at the save when typed in and not left since;
// a press on the save button is the save, not leaving the box, and another
// window taking the focus (a box, a menu) is neither. So a stored text the
// user did not type keeps its text at the save, whether the focus rests in
// its box or not and whether the save came by a click or its access key.
class TypedBoxes {
public:
    using Normalise = std::function<void(QLineEdit&)>;

    // `window` filters the boxes' events and hands them to filterEvent.
    TypedBoxes(QWidget& window, Normalise normalise);

    void watch(QLineEdit& box);
    // The window's event filter: a box left takes its form unless `save`
    // was pressed.
    void filterEvent(const QObject* watched, const QEvent& event, const QWidget& save);

    bool typedIn(const QLineEdit& box) const;
    // The user chose the box's value another way (a picker).
    void setTyped(const QLineEdit& box);
    // The boxes show stored values again.
    void forget();
    // The save's first step: what was typed and not left takes its form.
    void leaveTyped();

private:
    void leave(QLineEdit& box);

    QWidget& m_window;
    Normalise m_normalise;
    std::vector<QLineEdit*> m_boxes;
    QSet<const QLineEdit*> m_typed;
    bool m_leaving = false;
};

} // namespace lv::ui
