/*
 * Builds and drives the single progress window. instance() creates it on demand and keeps it in a
 * guarded pointer that turns null when the window, which deletes itself on close, is destroyed;
 * loaded() reports it without creating one. Callers set the bounds with pgMin and pgMax, then
 * ShowForm applies them and shows the window, SetValor moves the bar, and UnloadForm closes it.
 * The window centres itself once, at construction, and calls lv::ui::sendBackgroundBehind each
 * time it is deactivated.
 */
#include "toolkit/ui/frmProcessando.h"

#include "toolkit/WindowRules.h"
#include "toolkit/ui/LoadedWindows.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

// A function-local static, so the pointer exists on first use. Because the window deletes itself
// on close, the QPointer turns null and the next instance() builds a new window with bounds 0 and
// 0.
QPointer<frmProcessando>& loadedProcessando()
{
    static QPointer<frmProcessando> window;
    return window;
}

} // namespace

frmProcessando& frmProcessando::instance()
{
    QPointer<frmProcessando>& window = loadedProcessando();
    // No parent, so the window is top-level; only its own close deletes it.
    if (!window)
        window = new frmProcessando;
    return *window;
}

// Null when no window exists; unlike instance(), this never creates one.
frmProcessando* frmProcessando::loaded() { return loadedProcessando(); }

frmProcessando::frmProcessando()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Frame1(new QFrame(this)),
      Label1(new QLabel(u"Processando Dados.  Aguarde Por Favor!"_s, Frame1)),
      pgBar(new QProgressBar(Frame1))
{
    setObjectName(u"frmProcessando"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"Corvalind 2000"_s);

    Frame1->setObjectName(u"Frame1"_s);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    Frame1->setGeometry(lv::ui::pixelRect(0, 0, 4815, 975));

    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    Label1->setFont(bold);
    Label1->setGeometry(lv::ui::pixelRect(120, 240, 4575, 255));

    pgBar->setObjectName(u"pgBar"_s);
    pgBar->setTextVisible(false);
    pgBar->setGeometry(lv::ui::pixelRect(120, 600, 4575, 255));

    setFixedSize(lv::ui::pixelSize(4815, 990));
    // Centring reads width() and height(), so it must come after setFixedSize.
    centreOverMainWindow();
}

void frmProcessando::centreOverMainWindow()
{
    QRect over;
    // The loaded main window's frame comes first and the primary screen second; with neither, the
    // window stays where it is.
    if (const QWidget* main = lv::ui::loadedWindowNamed(QString::fromUtf16(lv::windows::kMainWindowName)))
        over = main->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        over = screen->geometry();
    else
        return;
    // Example: with a main frame at x 100 and width 800 and a window 300 wide, x = 100 + 400 - 150
    // = 350.
    move(over.x() + over.width() / 2 - width() / 2, over.y() + over.height() / 2 - height() / 2);
}

void frmProcessando::ShowForm()
{
    // Checked before the bar is touched. A fresh window still has min 0 and max 0, so showing it
    // before pgMax raises.
    if (m_max <= m_min)
        throw lv::windows::invalidPropertyValue();
    pgBar->setRange(m_min, m_max);
    // A bar starts empty at its minimum, not in Qt's "no value" state.
    if (pgBar->value() < m_min)
        pgBar->setValue(m_min);
    show();
    // Paints at once rather than on the next event-loop pass, so the window is visible even while
    // the caller keeps the thread busy.
    repaint();
}

void frmProcessando::SetValor(qint32 Valor)
{
    // Both ends are inclusive. The bounds come from the bar, not from m_min and m_max, so pgMin
    // and pgMax take effect only through ShowForm.
    if (Valor >= pgBar->minimum() && Valor <= pgBar->maximum())
        pgBar->setValue(Valor);
}

void frmProcessando::UnloadForm() { close(); }

bool frmProcessando::event(QEvent* event)
{
    // The base class handles every event first, and its result is returned unchanged.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowDeactivate)
        lv::ui::sendBackgroundBehind();
    return handled;
}
