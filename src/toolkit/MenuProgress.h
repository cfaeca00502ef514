#pragma once

#include <QObject>
#include <QtGlobal>

namespace lv {

// The main window's progress bar as the toolkit reaches it. The main window
// makes one over its own bar and installs it; the toolkit holds it through a
// guarded pointer, so a bar that goes away (a log-off while events run) is
// simply no longer there.
class MenuProgressBar : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isShown() const = 0;
    virtual void setShown(bool shown) = 0;
    virtual qint32 value() const = 0;
    virtual void setValue(qint32 value) = 0;
    virtual qint32 maximum() const = 0;
    virtual void setMaximum(qint32 maximum) = 0;
    // Draws the bar now, not at the next paint.
    virtual void repaintNow() = 0;
};

// Installs the bar (nullptr removes it); the one installed last is used.
void installMenuProgressBar(MenuProgressBar* bar);
// The installed bar, nullptr when none is installed or it was destroyed.
MenuProgressBar* menuProgressBar();

namespace progress {

// value × 100 ÷ maximum, rounded to two decimals, is exactly 10, 20, … or 90.
// A maximum of 0 or less never is.
bool atWholeTenth(qint32 value, qint32 maximum);

} // namespace progress
} // namespace lv
