#include "toolkit/ui/WAlert1.h"

#include "platform/ui/ScreenTwips.h"
#include "toolkit/QDiv.h"
#include "toolkit/WindowRules.h"
#include "toolkit/ui/LoadedWindows.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDesignedWidth = 4005;
constexpr int kListLeft = 120;
constexpr int kListWidth = 3735;
constexpr int kButtonWidth = 1815;
constexpr int kSecondButtonLeft = 2040;
// The window's caption and border in twips, which its height includes.
constexpr int kTitleAndBorders = 450;
constexpr int kVirtualKeyHome = 0x24;

QFont boldFont(const QFont& base, qreal points)
{
    QFont font = base;
    font.setBold(true);
    font.setPointSizeF(points);
    return font;
}

// Room for the caption in a title bar: its text in a bold face plus the
// icon and three buttons a window manager may put beside it.
int captionWidth(const QString& caption)
{
    QFont face = QApplication::font();
    face.setBold(true);
    constexpr int kIconAndButtons = 120;
    return QFontMetrics(face).horizontalAdvance(caption) + kIconAndButtons;
}

// Below the buttons the margin the list has above it, however the
// caption's height works out.
int innerHeightOf(const lv::windows::ChoiceLayout& at)
{
    return std::max(at.dialogHeight - kTitleAndBorders,
                    at.buttonTop + lv::windows::kChoiceButtonHeight + lv::windows::kChoiceListTop);
}

} // namespace

WAlert1::WAlert1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      List1(new QListWidget(this)),
      GravarG(new QPushButton(u"&Selecionar"_s, this)),
      CancelarG(new QPushButton(u"&Cancelar"_s, this))
{
    setObjectName(u"WAlert1"_s);
    List1->setObjectName(u"List1"_s);
    GravarG->setObjectName(u"GravarG"_s);
    CancelarG->setObjectName(u"CancelarG"_s);

    List1->setFont(boldFont(List1->font(), 8.25));
    List1->setUniformItemSizes(true);
    List1->installEventFilter(this);
    for (QPushButton* button : {GravarG, CancelarG}) {
        button->setFont(boldFont(button->font(), 9.75));
        button->setAutoDefault(false);
    }

    connect(GravarG, &QPushButton::clicked, this, &WAlert1::choose);
    connect(CancelarG, &QPushButton::clicked, this, &WAlert1::cancel);
    connect(List1, &QListWidget::itemDoubleClicked, this, &WAlert1::choose);
    fill(windowTitle(), {});
}

void WAlert1::fill(const QString& Titulo, const QVariantList& Opcoes)
{
    setWindowTitle(Titulo);
    List1->clear();
    for (const QVariant& entry : Opcoes)
        List1->addItem(entry.toString());

    // Never taller than the screen's room: the list then shows fewer rows
    // and scrolls.
    const QScreen* screen = QGuiApplication::primaryScreen();
    lv::windows::ChoiceLayout at = lv::windows::choiceLayout(Opcoes.size());
    if (screen) {
        const int room = lv::twips::fromPixelsY(screen->availableGeometry().height());
        const int over = innerHeightOf(at) + kTitleAndBorders - room;
        if (over > 0 && Opcoes.size() > 1) {
            const qsizetype fewer = (over + lv::windows::kChoiceEntryHeight - 1) / lv::windows::kChoiceEntryHeight;
            at = lv::windows::choiceLayout(std::max<qsizetype>(1, Opcoes.size() - fewer));
        }
    }
    // A caption longer than the designed width widens the dialog, list and
    // buttons, so the window manager need not cut the caption short.
    const int widening = std::max(0, lv::twips::fromPixelsX(captionWidth(Titulo)) - kDesignedWidth);
    List1->setGeometry(
        lv::ui::pixelRect(kListLeft, lv::windows::kChoiceListTop, kListWidth + widening, std::max(at.listHeight, 1)));
    List1->setVisible(at.listHeight > 0);
    GravarG->setGeometry(
        lv::ui::pixelRect(kListLeft, at.buttonTop, kButtonWidth + widening / 2, lv::windows::kChoiceButtonHeight));
    CancelarG->setGeometry(lv::ui::pixelRect(kSecondButtonLeft + widening / 2, at.buttonTop,
                                             kButtonWidth + widening / 2, lv::windows::kChoiceButtonHeight));

    const QSize size = lv::ui::pixelSize(kDesignedWidth + widening, innerHeightOf(at));
    setFixedSize(size);
    if (screen) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
}

void WAlert1::choose()
{
    const int row = List1->currentItem() && List1->currentItem()->isSelected() ? List1->currentRow() : -1;
    QDivMod::gintOpcaoEscolhida = static_cast<qint16>(row + 1);
    m_answered = true;
    accept();
}

void WAlert1::cancel()
{
    QDivMod::gintOpcaoEscolhida = 0;
    m_answered = true;
    reject();
}

void WAlert1::done(int result)
{
    // Esc, or the dialog closed by any other way than its buttons.
    if (!m_answered)
        QDivMod::gintOpcaoEscolhida = 0;
    m_answered = true;
    QDialog::done(result);
}

bool WAlert1::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        // Only the first time: coming back to the dialog keeps the user's pick.
        m_activated = true;
        if (List1->hasFocus())
            gQDiv().MandaTeclas(kVirtualKeyHome);
    } else if (event->type() == QEvent::WindowDeactivate) {
        lv::ui::sendBackgroundBehind();
    }
    return handled;
}

void WAlert1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (List1->count() > 0 && List1->currentRow() < 0)
        List1->setCurrentRow(0);
    List1->setFocus();
}

bool WAlert1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
