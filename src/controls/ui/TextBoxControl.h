#pragma once

#include "controls/ui/CompositeControl.h"

class QKeyEvent;
class QLineEdit;

namespace lv::controls {

// The base of the controls around one text box, Text1, that read its keys and
// focus themselves (date box, value box). Text1 is the focus proxy and its
// events go through the hooks below: while Text1 is disabled every event
// passes on untouched (a filter sees input before a disabled box would drop
// it), Tab and Backtab move the focus, a typed key arrives as its KeyAscii,
// auto-repeated releases are skipped, and a focus lost to a popup or to
// another window, which gives it back, is no leaving.
class TextBoxControl : public CompositeControl {
    Q_OBJECT

protected:
    // `designWidth` x `designHeight` in twips.
    TextBoxControl(QWidget* parent, int designWidth, int designHeight);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The control's own keys (arrows, F4), read first: true when taken, and
    // Text1 never sees the key.
    virtual bool text1OwnKey(const QKeyEvent& key);
    // True drops the key.
    virtual bool text1KeyPress(qint16 KeyAscii) = 0;
    virtual void text1KeyUp(const QKeyEvent& key) = 0;
    virtual void text1GotFocus() = 0;
    virtual void text1LostFocus() = 0;
    // Any other event of Text1; it goes on to the box.
    virtual void text1Event(const QEvent& event);

    // Selects the text, and again once the click that brought the focus has
    // placed the cursor.
    void selectText1();

    QLineEdit* const Text1;
};

} // namespace lv::controls
