/*
 * Keeps a window's height and position in twips in the settings store, and gives top-level windows
 * an outer size that counts their caption and border. Reading falls back to the caller's defaults
 * for a missing or unreadable value. A top-level window's frame is known only once it is shown, so
 * setOuterHeight and setOuterGeometry attach an OuterSizeKeeper. This child object filters the
 * window's events and, whenever the frame size changes, takes the difference off the inner size
 * and the minimum size so that the outer size stays put.
 */
#include "toolkit/ui/WindowPlacement.h"

#include "platform/Settings.h"
#include "platform/ui/ScreenTwips.h"

#include <QEvent>
#include <QRect>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lv::ui {

namespace {

int readTwips(const QString& section, const QString& key, int fallback)
{
    bool ok = false;
    // The fallback is also passed as the default text, so a missing key and a key holding
    // non-numeric text both return fallback.
    const int value = settings::get(settings::applicationName(), section, key, QString::number(fallback)).toInt(&ok);
    return ok ? value : fallback;
}

QSize decorationOf(const QWidget& window)
{
    return window.frameGeometry().size() - window.size();
}

// Watches a top-level window for its caption and border to arrive or change
// and takes their size off the inner size, so that the outer size stays.
class OuterSizeKeeper final : public QObject {
public:
    explicit OuterSizeKeeper(QWidget& window) : QObject(&window), m_window(window), m_decoration(decorationOf(window))
    {
        setObjectName(u"OuterSizeKeeper"_s);
        window.installEventFilter(this);
    }

    static void ensure(QWidget& window)
    {
        // The keeper is found by object name among direct children, so repeated calls attach only
        // one keeper.
        if (!window.findChild<OuterSizeKeeper*>(u"OuterSizeKeeper"_s, Qt::FindDirectChildrenOnly))
            new OuterSizeKeeper(window);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (watched == &m_window)
                follow();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void follow()
    {
        const QSize decoration = decorationOf(m_window);
        // If the decoration grows from 0x0 to 8x30 when the frame arrives, the change is 8x30, and
        // the window becomes 8 pixels narrower and 30 shorter.
        const QSize change = decoration - m_decoration;
        if (change.isNull())
            return;
        // This is recorded before the state check, so a frame change seen while maximised is never
        // applied later.
        m_decoration = decoration;
        // A maximised or full-screen window has the size the system gives it.
        if (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
            return;
        const QSize minimum = m_window.minimumSize();
        // A zero minimum means none was set and is left alone; otherwise it shrinks too, clamped
        // at zero, so it cannot block the smaller inner size.
        if (minimum.height() > 0 || minimum.width() > 0)
            m_window.setMinimumSize(std::max(0, minimum.width() - change.width()),
                                    std::max(0, minimum.height() - change.height()));
        m_window.resize(m_window.size() - change);
    }

    QWidget& m_window;
    QSize m_decoration;
};

} // namespace

int outerHeight(const QWidget& window)
{
    return window.isWindow() ? window.frameGeometry().height() : window.height();
}

void setOuterHeight(QWidget& window, int pixels)
{
    if (!window.isWindow()) {
        window.resize(window.width(), pixels);
        return;
    }
    OuterSizeKeeper::ensure(window);
    // Before the frame exists the decoration is zero, so the full height goes to the inner size
    // until the keeper corrects it.
    window.resize(window.width(), pixels - decorationOf(window).height());
}

void setOuterGeometry(QWidget& window, const QRect& outer)
{
    OuterSizeKeeper::ensure(window);
    // A top-level window's move places its frame.
    window.move(outer.topLeft());
    window.resize(outer.size() - decorationOf(window));
}

void loadPlacement(const QWidget& named, QWidget& frame, PlacementDefaults defaults)
{
    const QString section = named.objectName();
    const int height = readTwips(section, u"Me_Height"_s, defaults.height);
    const int top = readTwips(section, u"Me_Top"_s, defaults.top);
    const int left = readTwips(section, u"Me_Left"_s, defaults.left);
    frame.move(twips::toPixelsX(left), twips::toPixelsY(top));
    // A stored height of 0 or less keeps the current height; the position is always applied.
    if (height > 0)
        setOuterHeight(frame, twips::toPixelsY(height));
}

void savePlacement(const QWidget& named, const QWidget& frame)
{
    const QString app = settings::applicationName();
    const QString section = named.objectName();
    // The outer height is saved, so a later loadPlacement through setOuterHeight restores the same
    // outer size.
    settings::save(app, section, u"Me_Height"_s, QString::number(twips::fromPixelsY(outerHeight(frame))));
    settings::save(app, section, u"Me_Top"_s, QString::number(twips::fromPixelsY(frame.y())));
    settings::save(app, section, u"Me_Left"_s, QString::number(twips::fromPixelsX(frame.x())));
}

} // namespace lv::ui
