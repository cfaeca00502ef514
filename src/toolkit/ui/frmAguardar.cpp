/*
 * Builds the single wait window and updates it through A_Mensagem. The instance lives in a
 * function-local QPointer: when the window closes, it deletes itself and the pointer reads null,
 * so the next instance() builds a fresh window. A_Mensagem sets both lines, may give the bar a new
 * maximum and show it, then sets the bar's value and brings the window forward. arrange()
 * recomputes the second line's height, the bar's top and the fixed window size; it runs at
 * construction, after each new second line, and whenever the bar is shown or hidden.
 */
#include "toolkit/ui/frmAguardar.h"

#include "platform/ui/ScreenTwips.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"
#include "toolkit/WindowRules.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QPointer<frmAguardar>& loadedAguardar()
{
    static QPointer<frmAguardar> window;
    return window;
}

QLabel* messageLine(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // The caller's texts are shown as given, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

frmAguardar& frmAguardar::instance()
{
    QPointer<frmAguardar>& window = loadedAguardar();
    if (!window)
        window = new frmAguardar;
    return *window;
}

frmAguardar* frmAguardar::loaded() { return loadedAguardar(); }

frmAguardar::frmAguardar()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblMensagem(messageLine(this, u"lblMensagem"_s, u"Em processamento"_s, lv::ui::pixelRect(120, 120, 5415, 255))),
      lblMensagemB(
          messageLine(this, u"lblMensagemB"_s, u"Aguarde Por Favor..."_s, lv::ui::pixelRect(120, 480, 5415, 615))),
      prgBarras(new QProgressBar(this))
{
    setObjectName(u"frmAguardar"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    const QString company = lv::text::trimBlanks(Sessao().gstrNomeEmpresa);
    // A company name made only of blanks counts as none; a non-blank name is used untrimmed.
    setWindowTitle(company.isEmpty() ? u"Em Processamento"_s : Sessao().gstrNomeEmpresa);

    QFont bold = lblMensagem->font();
    bold.setBold(true);
    lblMensagem->setFont(bold);
    lblMensagemB->setWordWrap(true);

    prgBarras->setObjectName(u"prgBarras"_s);
    prgBarras->setGeometry(lv::ui::pixelRect(120, 840, 5415, 255));
    prgBarras->setTextVisible(false);
    prgBarras->hide();

    prgBarras->installEventFilter(this);

    arrange();
    const QSize size = this->size();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The window is centred once, at construction, by the size arrange() just set; if it grows
        // later, its top-left corner stays where it is.
        move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
}

QVariant frmAguardar::A_Mensagem(const QString& strMensagemA, const QString& strMensagemB, qint32 lngValorMax_PRG,
                                 qint32 lngValor_PRG)
{
    lblMensagem->setText(strMensagemA);
    lblMensagem->repaint();
    lblMensagemB->setText(strMensagemB);
    arrange();
    lblMensagemB->repaint();
    if (lngValorMax_PRG > 0) {
        // With lngValorMax_PRG at 0 or below, the bar keeps its current range and visibility; a
        // maximum not above the minimum raises before the bar changes.
        if (lngValorMax_PRG <= prgBarras->minimum())
            throw lv::windows::invalidPropertyValue();
        prgBarras->setMaximum(lngValorMax_PRG);
        prgBarras->setValue(0);
        prgBarras->show();
    }
    // The value is checked against the range in force after any new maximum. Given maximum 10 and
    // value 11, the bar is already shown with maximum 10 when this raises.
    if (lngValor_PRG < prgBarras->minimum() || lngValor_PRG > prgBarras->maximum())
        throw lv::windows::invalidPropertyValue();
    prgBarras->setValue(lngValor_PRG);
    prgBarras->repaint();
    show();
    raise();
    activateWindow();
    return {};
}

bool frmAguardar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == prgBarras && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        arrange();
    return QWidget::eventFilter(watched, event);
}

void frmAguardar::arrange()
{
    // Above a shown bar the designed places leave room for one row of the
    // second line; more rows push the bar down and the window grows, so the
    // bar never covers the text.
    constexpr int kLeft = 120;
    constexpr int kWidth = 5415;
    constexpr int kSecondLineTop = 480;
    constexpr int kBarTop = 840;
    constexpr int kBarHeight = 255;
    constexpr int kGap = 45;
    constexpr int kDesignedHeight = 1140;
    const int textWidth = lv::twips::toPixelsX(kWidth);
    const int textHeight = lblMensagemB->heightForWidth(textWidth);
    const int textBottom = kSecondLineTop + lv::twips::fromPixelsY(std::max(textHeight, 0));
    // Uses isVisibleTo(this), so the bar counts as shown while the window itself is still hidden.
    const bool barShown = prgBarras->isVisibleTo(this);
    const int barTop = barShown ? std::max(kBarTop, textBottom + kGap) : kBarTop;
    lblMensagemB->setGeometry(
        lv::ui::pixelRect(kLeft, kSecondLineTop, kWidth,
                          std::max(barShown ? barTop - kSecondLineTop : 615, textBottom - kSecondLineTop)));
    prgBarras->setGeometry(lv::ui::pixelRect(kLeft, barTop, kWidth, kBarHeight));
    // Continuing the example, a bar at 1005 gives a height of 1005 + 255 + 45 = 1305; the height
    // is never below the designed 1140.
    const int bottom = std::max({kDesignedHeight, barShown ? barTop + kBarHeight + kGap : 0, textBottom + kGap});
    setFixedSize(lv::ui::pixelSize(5625, bottom));
}
