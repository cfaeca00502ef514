/*
 * Adapts a QProgressBar to the MenuProgressBar interface: each override passes straight to the
 * bar, and the adapter installs itself as soon as it is built.
 */
#include "toolkit/ui/WidgetMenuProgressBar.h"

#include <QProgressBar>

namespace lv::ui {

WidgetMenuProgressBar::WidgetMenuProgressBar(QProgressBar* bar) : MenuProgressBar(bar), m_bar(bar)
{
    installMenuProgressBar(this);
}

bool WidgetMenuProgressBar::isShown() const
{
    // Uses isHidden, not isVisible, so a bar that was explicitly shown counts as shown even while
    // its window is still hidden.
    return !m_bar->isHidden();
}

void WidgetMenuProgressBar::setShown(bool shown)
{
    m_bar->setVisible(shown);
}

qint32 WidgetMenuProgressBar::value() const
{
    return m_bar->value();
}

void WidgetMenuProgressBar::setValue(qint32 value)
{
    m_bar->setValue(value);
}

qint32 WidgetMenuProgressBar::maximum() const
{
    return m_bar->maximum();
}

void WidgetMenuProgressBar::setMaximum(qint32 maximum)
{
    // A maximum not above the minimum would turn the bar into a busy
    // indicator.
    if (maximum > m_bar->minimum())
        m_bar->setMaximum(maximum);
}

void WidgetMenuProgressBar::repaintNow()
{
    m_bar->repaint();
}

} // namespace lv::ui
