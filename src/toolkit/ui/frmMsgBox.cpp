/*
 * Shows a modal question box with up to three buttons and an optional link line, and returns which
 * button was pressed. Mensagem_int builds the box on the stack over the active window and lets
 * layOut size and place everything from lv::msgbox::layoutFor. It then sets the default mouse
 * pointer while the box runs and reads answer() once the dialog ends. Button index 0 is Cancelar,
 * and 1 and 2 carry the caller's captions; the pressed index becomes the RespostaMsgBox value. A
 * failure while building or running is reported in a second message box, and the answer is then a
 * cancel.
 */
#include "toolkit/ui/frmMsgBox.h"

#include "platform/MessageSink.h"
#include "platform/MousePointer.h"
#include "platform/ui/DialogSeam.h"
#include "toolkit/MsgBoxLayout.h"
#include "toolkit/RaisedError.h"
#include "toolkit/TextTools.h"
#include "toolkit/ui/ControlArray.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <exception>

using namespace Qt::StringLiterals;

namespace {

namespace layout = lv::msgbox;

constexpr int kDesignedHeight = 1725;
// The designed heights count the title bar and the borders; the client area
// is this much smaller.
constexpr int kTitleAndBorders = 450;
constexpr int kLinkLineHeight = 15;
constexpr qreal kMessagePointSize = 9.75;
constexpr qreal kLinkPointSize = 8.0;

// The caller's pointer comes back however the box ends.
class DefaultPointerWhileShown {
public:
    // The pointer is saved before switching and restored in the destructor, so an exception thrown
    // out of execDialog still restores it.
    DefaultPointerWhileShown() : m_saved(lv::mousePointer()) { lv::setMousePointer(lv::Pointer::Default); }
    ~DefaultPointerWhileShown() { lv::setMousePointer(m_saved); }
    DefaultPointerWhileShown(const DefaultPointerWhileShown&) = delete;
    DefaultPointerWhileShown& operator=(const DefaultPointerWhileShown&) = delete;

private:
    lv::Pointer m_saved;
};

// A caption too wide for its button goes on two lines (the buttons grow for
// long captions); it breaks at the last blank that keeps the first line in.
QString fittedCaption(const QString& caption, const QFontMetrics& metrics, int width)
{
    // Ampersands mark the shortcut letter and are not drawn, so they are removed before measuring.
    const auto shown = [](QString text) { return text.remove(u'&'); };
    if (metrics.horizontalAdvance(shown(caption)) <= width)
        return caption;
    // Blanks are tried from right to left, so the first fit keeps the longest possible first line.
    // If "Gravar e sair" is too wide but "Gravar e" fits, the break comes after "e".
    for (qsizetype blank = caption.lastIndexOf(u' '); blank > 0; blank = caption.lastIndexOf(u' ', blank - 1)) {
        if (metrics.horizontalAdvance(shown(caption.left(blank))) <= width)
            return caption.left(blank) + u'\n' + caption.mid(blank + 1);
    }
    // When no blank makes the first line fit, the caption stays on one line.
    return caption;
}

void showFailure(int number, const QString& description)
{
    lv::msgBox(lv::errorText(number, description), lv::MsgIcon::None, lv::MsgButtons::Ok,
               u"FALHA - Mensagem Int"_s);
}

} // namespace

frmMsgBox::frmMsgBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblMensagem(new QLabel(this)),
      LnLinha(nullptr),
      lblLink(nullptr)
{
    setObjectName(u"frmMsgBox"_s);
    setWindowTitle(u"Confirmação"_s);

    lblMensagem->setObjectName(u"lblMensagem"_s);
    lblMensagem->setTextFormat(Qt::PlainText);
    lblMensagem->setAlignment(Qt::AlignCenter);
    lblMensagem->setWordWrap(true);
    QFont messageFont = lblMensagem->font();
    messageFont.setPointSizeF(kMessagePointSize);
    lblMensagem->setFont(messageFont);

    // Made in tab order: the first button, the second, then "&Cancelar".
    for (const int index : {1, 2, 0}) {
        auto* button = new QPushButton(this);
        button->setObjectName(u"cmdOpcao"_s);
        lv::ui::setArrayIndex(*button, index);
        // The array is indexed by button index, not by creation order, so cmdOpcao[0] is Cancelar.
        cmdOpcao[static_cast<std::size_t>(index)] = button;
        // The index is captured by value, so each button reports its own index.
        connect(button, &QPushButton::clicked, this, [this, index] { chooseOption(index); });
    }
    cmdOpcao[0]->setText(u"&Cancelar"_s);
    setTabOrder(cmdOpcao[1], cmdOpcao[2]);
    setTabOrder(cmdOpcao[2], cmdOpcao[0]);

    LnLinha = new QFrame(this);
    LnLinha->setObjectName(u"LnLinha"_s);
    LnLinha->setFrameShape(QFrame::HLine);
    LnLinha->setFrameShadow(QFrame::Plain);
    LnLinha->hide();

    lblLink = new QLabel(u"Link para consultas"_s, this);
    lblLink->setObjectName(u"lblLink"_s);
    lblLink->setTextFormat(Qt::PlainText);
    lblLink->setWordWrap(true);
    lblLink->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont linkFont = lblLink->font();
    linkFont.setPointSizeF(kLinkPointSize);
    linkFont.setUnderline(true);
    lblLink->setFont(linkFont);
    QPalette linkPalette = lblLink->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    lblLink->setPalette(linkPalette);
    lblLink->setCursor(Qt::PointingHandCursor);
    lblLink->setToolTip(u"Click para abrir o link"_s);
    lblLink->installEventFilter(this);
    lblLink->hide();
}

RespostaMsgBox frmMsgBox::Mensagem_int(const QString& strMensagem, qint16 intBotao_Default,
                                       const QString& strCaption_Botao1, const QString& strCaption_Botao2,
                                       bool blnApareceBotCancelar, const QString& strFormCaption,
                                       const QString& strLink_Texto, QWidget* Link_Form_,
                                       qint16 intLink_TipoShowForm_)
{
    // Preset to cancel, so a failure before answer() is read returns a cancel.
    RespostaMsgBox result = RespostaMsgBox::RespostaCancelar;
    try {
        frmMsgBox box(QApplication::activeWindow());
        box.layOut(strMensagem, intBotao_Default, strCaption_Botao1, strCaption_Botao2, blnApareceBotCancelar,
                   strFormCaption, strLink_Texto, Link_Form_, intLink_TipoShowForm_);
        // The pointer is set after layOut, so a failed layout never changes it.
        const DefaultPointerWhileShown pointer;
        lv::execDialog(box);
        result = box.answer();
    } catch (const lv::RaisedError& e) {
        showFailure(e.number(), e.description());
    } catch (const std::exception& e) {
        // Other standard exceptions are reported with number 0.
        showFailure(0, QString::fromLocal8Bit(e.what()));
    }
    return result;
}

void frmMsgBox::layOut(const QString& strMensagem, qint16 intBotao_Default, const QString& strCaption_Botao1,
                       const QString& strCaption_Botao2, bool blnApareceBotCancelar,
                       const QString& strFormCaption, const QString& strLink_Texto, QWidget* Link_Form_,
                       qint16 intLink_TipoShowForm_)
{
    const layout::Layout at = layout::layoutFor(strMensagem, strCaption_Botao1, strCaption_Botao2,
                                                blnApareceBotCancelar, strLink_Texto);

    if (!lv::text::trimBlanks(strFormCaption).isEmpty())
        setWindowTitle(strFormCaption);
    lblMensagem->setText(strMensagem);
    lblMensagem->setGeometry(lv::ui::pixelRect(layout::kLabelLeft, layout::kLabelTop, layout::kLabelWidth,
                                               at.labelHeight));

    cmdOpcao[1]->setText(strCaption_Botao1);
    cmdOpcao[2]->setText(strCaption_Botao2);
    for (std::size_t index = 0; index < cmdOpcao.size(); ++index) {
        // The second button's left edge comes from the layout; the first button and Cancelar keep
        // fixed places.
        const int left = index == 2 ? at.secondButtonLeft : layout::kButtonLeft[index];
        cmdOpcao[index]->setGeometry(
            lv::ui::pixelRect(left, at.buttonTop, layout::kButtonWidth, at.buttonHeight));
    }
    // Captions are broken only when the layout made the buttons taller than designed; room leaves
    // one average character width clear on each side.
    if (at.buttonHeight > layout::kButtonHeight) {
        for (QPushButton* button : cmdOpcao) {
            const int room = button->width() - 2 * button->fontMetrics().averageCharWidth();
            button->setText(fittedCaption(button->text(), button->fontMetrics(), room));
        }
    }
    // Cancelar is hidden, not removed. focusDefaultButton skips hidden buttons, so a default of 0
    // without Cancelar falls back to the first button.
    cmdOpcao[0]->setVisible(blnApareceBotCancelar);
    m_defaultButton = intBotao_Default;

    // Without a link, the line and label stay hidden and m_linkForm stays null, so nothing opens.
    if (at.showsLink) {
        LnLinha->setGeometry(lv::ui::pixelRect(layout::kLinkLeft, at.linkLineY, at.linkLineRight - layout::kLinkLeft,
                                               kLinkLineHeight));
        lblLink->setText(strLink_Texto);
        lblLink->setGeometry(lv::ui::pixelRect(layout::kLinkLeft, at.linkLabelTop, at.linkLabelWidth,
                                               layout::kLinkLabelHeight));
        LnLinha->show();
        lblLink->show();
        m_linkKind = intLink_TipoShowForm_;
        m_linkForm = Link_Form_;
    }

    // The layout's heights include the caption and borders, so a box height of 1725 gives a client
    // area of 1275 twips.
    setFixedSize(lv::ui::pixelSize(layout::kBoxWidth, at.boxHeight - kTitleAndBorders));
    // Centred by the designed size and not again: a taller box grows downward.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        const QSize designed = lv::ui::pixelSize(layout::kBoxWidth, kDesignedHeight);
        move(area.x() + (area.width() - designed.width()) / 2, area.y() + (area.height() - designed.height()) / 2);
    }
}

bool frmMsgBox::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    // The focus goes back to the default button whenever the box is activated again, for example
    // after a link window closes.
    if (event->type() == QEvent::WindowActivate)
        focusDefaultButton();
    return handled;
}

void frmMsgBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    focusDefaultButton();
}

bool frmMsgBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release opens the link, and the event is consumed.
    if (watched == lblLink && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openLink();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The default button takes the focus; a default that names no visible
// button leaves it on the first button that can take it.
void frmMsgBox::focusDefaultButton()
{
    // A negative or out-of-range default goes straight to the fallback order.
    if (m_defaultButton >= 0 && m_defaultButton < static_cast<qint16>(cmdOpcao.size())) {
        QPushButton* button = cmdOpcao[static_cast<std::size_t>(m_defaultButton)];
        if (!button->isHidden()) {
            button->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
    // The fallback follows the tab order: first button, second button, then Cancelar.
    for (const std::size_t index : {1U, 2U, 0U}) {
        if (!cmdOpcao[index]->isHidden()) {
            cmdOpcao[index]->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

void frmMsgBox::chooseOption(int index)
{
    m_pressed = index;
    // accept() ends execDialog, and answer() then turns the stored index into the response.
    accept();
}

// The box stays up; a window that cannot be shown is passed over.
void frmMsgBox::openLink()
{
    if (!m_linkForm)
        return;
    try {
        // Kind 1 is modal: a QDialog runs through execDialog and blocks here, while any other
        // widget is made application-modal and shown.
        if (m_linkKind == 1) {
            if (auto* dialog = qobject_cast<QDialog*>(m_linkForm.data())) {
                lv::execDialog(*dialog);
                return;
            }
            m_linkForm->setWindowModality(Qt::ApplicationModal);
        }
        // For any other kind, the window is shown without changing its modality.
        m_linkForm->show();
        m_linkForm->raise();
        m_linkForm->activateWindow();
    } catch (const std::exception&) {
        // Showing the link window is a courtesy; the question still waits.
    }
}

RespostaMsgBox frmMsgBox::answer() const
{
    // Only a pressed button answers: Esc or a close by the window manager is
    // a cancel, whatever the default button was.
    return m_pressed ? static_cast<RespostaMsgBox>(*m_pressed) : RespostaMsgBox::RespostaCancelar;
}
