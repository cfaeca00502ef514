/*
 * The About dialog lays out its controls in twips converted to pixels and fills them with the
 * application title, version line, legal notice and home page. The home-page label acts as a link:
 * the dialog's event filter tracks hover and clicks on it. A click goes through openWebPage, which
 * passes on only web addresses and uses the opener installed by setWebOpener, or the desktop's
 * handler when none is installed. When the dialog loses activation, the background picture it was
 * given is sent behind the other windows.
 */
#include "session/ui/frmAbout.h"

#include "platform/MessageSink.h"
#include "platform/ui/ScreenTwips.h"
#include "session/AboutInfo.h"
#include "toolkit/ui/ControlArray.h"
#include "toolkit/ui/TwipGeometry.h"
#include "toolkit/ui/frmImagem.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// A function-local static: one opener shared by every dialog, empty until setWebOpener fills it.
frmAbout::WebOpener& installedOpener()
{
    static frmAbout::WebOpener opener;
    return opener;
}

void openWebPage(const QString& address)
{
    // Anything but a web page (a file, a program) is never handed on; a
    // failure to open is passed over.
    const std::optional<QUrl> url = lv::session::about::webAddress(address);
    if (!url)
        return;
    // An empty std::function tests false, so without an installed opener the desktop's own handler
    // opens the address.
    if (const frmAbout::WebOpener& opener = installedOpener())
        opener(*url);
    else
        QDesktopServices::openUrl(*url);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& place, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // The texts come from the settings: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

QWidget* makeLine(QWidget* parent, int index, const QRect& place, const QColor& colour)
{
    auto* line = new QWidget(parent);
    line->setObjectName(u"Line1"_s);
    // Both separator pieces share the object name Line1 and are told apart by their array index.
    lv::ui::setArrayIndex(*line, index);
    line->setGeometry(place);
    line->setAutoFillBackground(true);
    QPalette look = line->palette();
    look.setColor(QPalette::Window, colour);
    line->setPalette(look);
    return line;
}

void setTextColour(QLabel& label, const QColor& colour)
{
    QPalette look = label.palette();
    look.setColor(QPalette::WindowText, colour);
    label.setPalette(look);
}

} // namespace

frmAbout::frmAbout(QWidget* parent, frmImagem* background)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lblTitle(makeLabel(this, u"lblTitle"_s, lv::ui::pixelRect(240, 120, 5325, 480))),
      lblVersion(makeLabel(this, u"lblVersion"_s, lv::ui::pixelRect(240, 720, 3885, 225))),
      Label1(makeLabel(this, u"Label1"_s, lv::ui::pixelRect(120, 1680, 1335, 255), u"Página Web:"_s)),
      lblHomePage(makeLabel(this, u"lblHomePage"_s, lv::ui::pixelRect(1560, 1680, 1575, 255))),
      lblCR(makeLabel(this, u"lblCR"_s, lv::ui::pixelRect(240, 2280, 3855, 255))),
      cmdOK(new QPushButton(u"OK"_s, this)),
      m_background(background)
{
    setObjectName(u"frmAbout"_s);
    setFixedSize(lv::ui::pixelSize(5745, 2790));

    // The version line and the legal notice take the palette's highlight colour; the title stays
    // black.
    const QColor highlight = palette().color(QPalette::Highlight);
    QFont title = font();
    title.setBold(true);
    title.setPointSizeF(9.75);
    lblTitle->setFont(title);
    setTextColour(*lblTitle, Qt::black);
    setTextColour(*lblVersion, highlight);
    setTextColour(*lblCR, highlight);

    QFont text = font();
    text.setPointSizeF(9.75);
    Label1->setFont(text);
    QFont link = text;
    link.setUnderline(true);
    lblHomePage->setFont(link);
    lblHomePage->setCursor(Qt::PointingHandCursor);
    // A QLabel gives no click signal, so the dialog filters the label's enter, leave and release
    // events.
    lblHomePage->installEventFilter(this);
    showLinkHot(false);

    Line1[1] = makeLine(this, 1, lv::ui::pixelRect(120, 2040, 5564, 15), QColor(0x80, 0x80, 0x80));
    Line1[0] = makeLine(this, 0, lv::ui::pixelRect(120, 2055, 5549, 30), Qt::white);

    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setGeometry(lv::ui::pixelRect(4440, 2280, 1260, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Load: each step on its own.
    setWindowTitle(u"Informações "_s + lv::applicationTitle());
    lblTitle->setText(lv::applicationTitle());
    lblVersion->setText(lv::session::about::programVersionLine());
    lblCR->setText(lv::session::about::legalNotice());
    lblHomePage->setText(lv::session::about::homePage());
    // The whole address shows, as far as the box is wide.
    const int linkRoom = width() - lblHomePage->x() - lv::twips::toPixelsX(120);
    lblHomePage->resize(std::min(std::max(lblHomePage->sizeHint().width(), lblHomePage->width()), linkRoom),
                        lblHomePage->height());
    // The dialog is centred on the available area of its screen; with no screen it stays where it
    // is.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

frmAbout::WebOpener frmAbout::setWebOpener(WebOpener opener)
{
    // The previous opener is handed back so a caller can put it back later.
    return std::exchange(installedOpener(), std::move(opener));
}

bool frmAbout::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate && m_background)
        m_background->sendBehindOthers();
    return QDialog::event(event);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblHomePage) {
        switch (event->type()) {
        case QEvent::Enter:
            showLinkHot(true);
            break;
        case QEvent::Leave:
            showLinkHot(false);
            break;
        case QEvent::MouseButtonRelease:
            // The page opens only on a left-button release inside the label, so pressing and then
            // dragging off the label cancels it.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
                && lblHomePage->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                openHomePage();
            break;
        default:
            break;
        }
    }
    // The filter never consumes an event; the label still gets all of them.
    return QDialog::eventFilter(watched, event);
}

void frmAbout::openHomePage()
{
    openWebPage(lv::session::about::homePage());
}

void frmAbout::showLinkHot(bool hot)
{
    // When not hovered, the link uses the palette's button-text colour, and it turns blue under
    // the pointer.
    setTextColour(*lblHomePage, hot ? QColor(Qt::blue) : palette().color(QPalette::ButtonText));
}
