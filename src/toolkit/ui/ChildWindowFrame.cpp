#include "toolkit/ui/ChildWindowFrame.h"

#include "platform/ui/ScreenTwips.h"
#include "toolkit/ui/WindowPlacement.h"

#include <QMdiSubWindow>
#include <QMetaObject>
#include <QWidget>

#include <algorithm>

namespace lv::ui {

QWidget& placementFrame(QWidget& window)
{
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
        return *subWindow;
    return window;
}

ChildWindowFrame::ChildWindowFrame(QWidget& window, FrameSize size, std::optional<Qt::WindowFlags> subWindowFlags,
                                   Options options)
    : m_window(window), m_size(size), m_subWindowFlags(subWindowFlags), m_options(options)
{
}

QWidget& ChildWindowFrame::frame() const
{
    return placementFrame(m_window);
}

QMdiSubWindow* ChildWindowFrame::subWindow() const
{
    return m_subWindow;
}

bool ChildWindowFrame::adoptSubWindow()
{
    auto* subWindow = qobject_cast<QMdiSubWindow*>(m_window.parentWidget());
    if (subWindow == m_subWindow)
        return false;
    m_subWindow = subWindow;
    if (m_subWindow && m_subWindowFlags
        && !(m_options.testFlag(Option::FlagsWhileHidden) && m_subWindow->isVisible()))
        m_subWindow->setWindowFlags(*m_subWindowFlags);
    return true;
}

void ChildWindowFrame::loadPlacement()
{
    if (m_placed)
        return;
    m_placed = true;
    lv::ui::loadPlacement(m_window, frame());
}

void ChildWindowFrame::savePlacement() const
{
    lv::ui::savePlacement(m_window, frame());
}

bool ChildWindowFrame::keepSize()
{
    QWidget& frame = this->frame();
    if (frame.isMinimized())
        return false;
    if (frame.isMaximized()) {
        // Not from inside the resize that maximised it.
        QMetaObject::invokeMethod(&frame, &QWidget::showNormal, Qt::QueuedConnection);
        return false;
    }
    const QSize wanted(twips::toPixelsX(m_size.width), std::max(frame.height(), twips::toPixelsY(m_size.minHeight)));
    if (frame.size() != wanted)
        frame.resize(wanted);
    if (m_options.testFlag(Option::FixedSize))
        frame.setFixedSize(frame.size());
    return true;
}

int ChildWindowFrame::heightTwips() const
{
    return twips::fromPixelsY(frame().height());
}

} // namespace lv::ui
