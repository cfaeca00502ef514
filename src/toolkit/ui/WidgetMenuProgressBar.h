#pragma once

#include "toolkit/MenuProgress.h"

class QProgressBar;

namespace lv::ui {

// The toolkit's way to the main window's bar: a child of the bar, so it goes
// with it, installed for Pelk.prgMenu while it lives.
class WidgetMenuProgressBar final : public MenuProgressBar {
    Q_OBJECT

public:
    // Made as a child of `bar` and installed at once.
    explicit WidgetMenuProgressBar(QProgressBar* bar);

    bool isShown() const override;
    void setShown(bool shown) override;
    qint32 value() const override;
    void setValue(qint32 value) override;
    qint32 maximum() const override;
    void setMaximum(qint32 maximum) override;
    void repaintNow() override;

private:
    QProgressBar* m_bar;
};

} // namespace lv::ui
