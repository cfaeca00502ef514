#include "toolkit/ui/frmImagem.h"

#include "platform/ui/ScreenTwips.h"
#include "toolkit/BackgroundPicture.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWindowWidth = 5670;
constexpr int kWindowHeight = 4080;
constexpr QSize kPictureSize(360, 254);

// The program's own picture: a dusk horizon with the program's name, drawn
// once at start so no image file has to ship.
QPixmap backgroundPicture()
{
    QPixmap picture(kPictureSize);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(QPointF(0, 0), QSizeF(kPictureSize));

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0.0, QColor(12, 20, 46));
    sky.setColorAt(0.62, QColor(38, 62, 110));
    sky.setColorAt(1.0, QColor(10, 14, 30));
    painter.fillRect(area, sky);

    const QPointF glowCentre(area.width() * 0.5, area.height() * 0.62);
    QRadialGradient glow(glowCentre, area.width() * 0.45);
    glow.setColorAt(0.0, QColor(255, 196, 120, 190));
    glow.setColorAt(0.35, QColor(230, 120, 90, 80));
    glow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.fillRect(area, glow);

    // Three soft hills in front of the glow.
    const auto hill = [&](double baseline, double height, double phase, const QColor& colour) {
        QPainterPath path(QPointF(0, area.height()));
        for (int x = 0; x <= kPictureSize.width(); x += 4) {
            const double t = x / area.width();
            path.lineTo(x, area.height() * baseline - height * (0.5 + 0.5 * std::sin(6.2832 * (t * 1.3 + phase))));
        }
        path.lineTo(area.width(), area.height());
        path.closeSubpath();
        painter.fillPath(path, colour);
    };
    hill(0.78, 26, 0.10, QColor(30, 40, 72));
    hill(0.86, 20, 0.55, QColor(20, 27, 52));
    hill(0.95, 14, 0.30, QColor(8, 11, 24));

    QFont font;
    font.setPixelSize(30);
    font.setWeight(QFont::Light);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 9);
    painter.setFont(font);
    painter.setPen(QColor(236, 240, 250, 230));
    painter.drawText(QRectF(0, area.height() * 0.14, area.width(), 40), Qt::AlignCenter, u"LUMIVART"_s);
    painter.setPen(QPen(QColor(236, 240, 250, 120), 1));
    painter.drawLine(QPointF(area.width() * 0.32, area.height() * 0.33),
                     QPointF(area.width() * 0.68, area.height() * 0.33));
    return picture;
}

} // namespace

frmImagem::frmImagem(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint), Image1(new QLabel(this))
{
    setObjectName(u"frmImagem"_s);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setFixedSize(lv::ui::pixelSize(kWindowWidth, kWindowHeight));

    Image1->setObjectName(u"Image1"_s);
    Image1->setGeometry(lv::ui::pixelRect(120, 120, 5400, 3810));
    Image1->setScaledContents(true);
    Image1->setPixmap(backgroundPicture());
}

void frmImagem::sendBehindOthers()
{
    QMdiArea* area = m_subWindow ? m_subWindow->mdiArea() : nullptr;
    // Lowering raises a stacking event of its own: not again when already lowest.
    if (area && area->subWindowList(QMdiArea::StackingOrder).value(0) == m_subWindow)
        return;
    frameWindow().lower();
}

void frmImagem::sendBehindOthersLater()
{
    // The area stacks the windows it opens, closes and activates after telling.
    QMetaObject::invokeMethod(this, &frmImagem::sendBehindOthers, Qt::QueuedConnection);
}

void frmImagem::centreOn(const QWidget& mainWindow)
{
    const QWidget& frame = frameWindow();
    const QRect outer = mainWindow.frameGeometry();
    const lv::background::TwipPoint place = lv::background::pictureWindowPosition(
        lv::twips::fromPixelsX(outer.width()), lv::twips::fromPixelsY(outer.height()),
        lv::twips::fromPixelsX(frame.width()), lv::twips::fromPixelsY(frame.height()));
    frameWindow().move(lv::twips::toPixelsX(place.left), lv::twips::toPixelsY(place.top));
}

bool frmImagem::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        watchSubWindow();
    return QWidget::event(event);
}

bool frmImagem::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: a frame being destroyed is no QMdiSubWindow any more.
    if (event->type() == QEvent::ZOrderChange && watched == m_subWindow)
        sendBehindOthersLater();
    return QWidget::eventFilter(watched, event);
}

QWidget& frmImagem::frameWindow()
{
    if (m_subWindow)
        return *m_subWindow;
    return *this;
}

// In an MDI area the sub-window is what gets activated and stacked.
void frmImagem::watchSubWindow()
{
    auto* subWindow = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (subWindow == m_subWindow)
        return;
    if (m_subWindow) {
        disconnect(m_subWindow, nullptr, this, nullptr);
        m_subWindow->removeEventFilter(this);
    }
    if (m_area)
        disconnect(m_area, nullptr, this, nullptr);
    m_subWindow = subWindow;
    m_area = subWindow ? subWindow->mdiArea() : nullptr;
    if (m_subWindow) {
        connect(m_subWindow, &QMdiSubWindow::windowStateChanged, this, &frmImagem::takeActivation);
        // Raised by whatever means (a child closing hands the activation on).
        m_subWindow->installEventFilter(this);
    }
    // Any child opening, closing or activated can end up below it.
    if (m_area)
        connect(m_area, &QMdiArea::subWindowActivated, this, &frmImagem::sendBehindOthersLater);
}

void frmImagem::takeActivation(Qt::WindowStates oldState, Qt::WindowStates newState)
{
    // Handed on after the area has finished activating it.
    if (newState.testFlag(Qt::WindowActive) && !oldState.testFlag(Qt::WindowActive))
        QMetaObject::invokeMethod(this, &frmImagem::passActivationOn, Qt::QueuedConnection);
}

// The picture never holds the keys: the top working window takes them, and
// with none left the main window does (its menus answer Alt).
void frmImagem::passActivationOn()
{
    sendBehindOthers();
    if (!m_area || !m_subWindow || m_area->activeSubWindow() != m_subWindow)
        return;
    const QList<QMdiSubWindow*> stacked = m_area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stacked.crbegin(); it != stacked.crend(); ++it) {
        if (*it != m_subWindow && (*it)->isVisible()) {
            m_area->setActiveSubWindow(*it);
            return;
        }
    }
    m_area->setActiveSubWindow(nullptr);
    m_area->window()->setFocus(Qt::OtherFocusReason);
}
