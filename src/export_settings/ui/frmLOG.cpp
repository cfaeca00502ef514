#include "export_settings/ui/frmLOG.h"

#include "export_settings/History.h"
#include "export_settings/ui/ExportWindow.h"
#include "platform/ui/ScreenTwips.h"
#include "session/Pelk.h"
#include "toolkit/DateText.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/PictureButton.h"
#include "toolkit/ui/TwipGeometry.h"
#include "toolkit/ui/frmCalendario.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWidth = 10425;
constexpr int kMinHeight = 7260;
constexpr int kFrameHeight = 1095;
constexpr int kPictureSize = 24;

lv::ui::PictureButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                                  QStyle::StandardPixmap picture, int left)
{
    auto* button = new lv::ui::PictureButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setIconSize(QSize(kPictureSize, kPictureSize));
    button->setGeometry(lv::ui::pixelRect(left, 180, 1215, 855));
    button->setProperty(lv::ui::kTagProperty, u"1"_s);
    return button;
}

QLineEdit* makeBox(QWidget* parent, const QString& name, const QRect& twips)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFrame(false);
    box->setMaxLength(128);
    box->setGeometry(lv::ui::pixelRect(twips.x(), twips.y(), twips.width(), twips.height()));
    box->setProperty(lv::ui::kTagProperty, u"1"_s);
    lv::ui::selectTextOnFocus(*box);
    return box;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int top)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(lv::ui::pixelRect(3240, top, 1800, 285));
    return label;
}

} // namespace

frmLOG::frmLOG(QWidget* parent)
    : QWidget(parent),
      lvwLog(new lv::ListView(this)),
      fraButt(new QFrame(this)),
      Line1(new QFrame(fraButt)),
      cmdRefresh(makeButton(fraButt, u"cmdRefresh"_s, u"&Actualizar"_s, QStyle::SP_BrowserReload, 0)),
      cmdFechar(makeButton(fraButt, u"cmdFechar"_s, u"&Fechar"_s, QStyle::SP_DialogCloseButton, 1275)),
      Label1(makeLabel(fraButt, u"Label1"_s, u"Data a Pesquisar"_s, 255)),
      txtData(makeBox(fraButt, u"txtData"_s, {5160, 255, 1500, 285})),
      imgCalendar(new QLabel(fraButt)),
      Label2(makeLabel(fraButt, u"Label2"_s, u"Evento a Pesquisar"_s, 675)),
      txtEvento(makeBox(fraButt, u"txtEvento"_s, {5160, 675, 4695, 285}))
{
    setObjectName(u"frmLOG"_s);
    setWindowTitle(u"Histório de Eventos"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(lv::ui::pixelSize(kWidth, kMinHeight));

    lvwLog->setObjectName(u"lvwLog"_s);
    lvwLog->setGeometry(lv::ui::pixelRect(120, 120, 9975, 5175));
    lvwLog->setProperty(lv::ui::kTagProperty, u"1"_s);

    fraButt->setObjectName(u"fraButt"_s);
    fraButt->setFrameShape(QFrame::NoFrame);
    fraButt->setGeometry(lv::ui::pixelRect(120, 5400, 9975, kFrameHeight));
    Line1->setObjectName(u"Line1"_s);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(lv::ui::pixelRect(0, 0, 9975, 60));

    txtData->setAlignment(Qt::AlignCenter);
    txtData->installEventFilter(this);

    imgCalendar->setObjectName(u"imgCalendar"_s);
    imgCalendar->setPixmap(lv::ui::calendarPicture());
    imgCalendar->setAlignment(Qt::AlignCenter);
    imgCalendar->setToolTip(u"Calendário"_s);
    imgCalendar->setGeometry(lv::ui::pixelRect(6780, 210, 375, 375));
    imgCalendar->installEventFilter(this);

    lv::ui::addFrameTemplates(*this);
    new lv::ui::KeyPreview(*this);

    connect(cmdRefresh, &QPushButton::clicked, this, &frmLOG::search);
    connect(cmdFechar, &QPushButton::clicked, this, &frmLOG::closeWindow);

    load();
}

frmLOG::~frmLOG() = default;

void frmLOG::load()
{
    try {
        gPelk().Cria_lvwLISTA(lvwLog->list(), lv::history::kEventColumns);
        lv::ui::fitColumnTo(*lvwLog, 1, u"00-00-0000"_s);
        lv::ui::fitColumnTo(*lvwLog, 2, u"00:00:00"_s);
        QString day;
        QString month;
        QString year;
        txtData->setText(lv::dates::shownText(gPelk().Data_Defeito_qdat(day, month, year)));
    } catch (const std::exception&) {
        // The window opens with what could be set.
    }
    search();
}

void frmLOG::search()
{
    lv::ui::runAction(u"Falha na Gravação"_s, [this] {
        // An access key clicks without taking the focus from the box.
        if (txtData->hasFocus())
            normaliseDate();
        const lv::db::DbError failure =
            lv::history::searchEvents(lvwLog->list(), txtData->text(), txtEvento->text());
        if (failure.isError())
            lv::ui::showActionError(failure.number, failure.description, u"Falha na Gravação"_s);
    });
}

void frmLOG::closeWindow()
{
    lv::ui::placementFrame(*this).close();
}

void frmLOG::pickDate()
{
    lv::ui::runAction(QString(), [this] {
        txtData->setFocus();
        txtData->setText(frmCalendario::Calendario(txtData->text(), objectName()));
        txtData->setFocus();
    });
}

void frmLOG::normaliseDate()
{
    // The invalid-date box moves the focus and would bring us back here.
    if (m_normalising)
        return;
    m_normalising = true;
    lv::ui::runAction(QString(), [this] { txtData->setText(gPelk().Formata_Texto_Data(*txtData)); });
    m_normalising = false;
}

bool frmLOG::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtData && event->type() == QEvent::FocusOut) {
        // Not when another window (a box, the picker) takes the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            normaliseDate();
    } else if (watched == imgCalendar && event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pickDate();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmLOG::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    // Only now does the window sit in its frame (the MDI sub-window).
    m_placed = true;
    lv::ui::loadExportPlacement(*this);
    layOut();
}

void frmLOG::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void frmLOG::layOut()
{
    if (!lv::ui::keepExportSize(*this, kWidth, kMinHeight))
        return;
    const int height = lv::twips::fromPixelsY(lv::ui::placementFrame(*this).height());
    lvwLog->setGeometry(lv::ui::pixelRect(120, 120, 9975, height - 1900));
    fraButt->move(fraButt->x(), lv::twips::toPixelsY(height - kFrameHeight - 500));
    lv::ui::CriaShape(*this);
}

void frmLOG::closeEvent(QCloseEvent* event)
{
    lv::ui::saveExportPlacement(*this);
    event->accept();
}
