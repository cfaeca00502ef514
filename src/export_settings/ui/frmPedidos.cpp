#include "export_settings/ui/frmPedidos.h"

#include "export_settings/History.h"
#include "export_settings/ui/ExportWindow.h"
#include "platform/ui/ScreenTwips.h"
#include "session/Pelk.h"
#include "toolkit/TextTools.h"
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
    button->setGeometry(lv::ui::pixelRect(left, 180, 1695, 855));
    button->setProperty(lv::ui::kTagProperty, u"1"_s);
    return button;
}

} // namespace

frmPedidos::frmPedidos(QWidget* parent)
    : QWidget(parent),
      lvwPedidos(new lv::ListView(this)),
      fraButt(new QFrame(this)),
      Line1(new QFrame(fraButt)),
      cmdRefresh(makeButton(fraButt, u"cmdRefresh"_s, u"&Actualizar"_s, QStyle::SP_BrowserReload, 0)),
      cmdAdicionarPedido(
          makeButton(fraButt, u"cmdAdicionarPedido"_s, u"Adicionar &Pedido"_s, QStyle::SP_FileIcon, 1755)),
      cmdFechar(makeButton(fraButt, u"cmdFechar"_s, u"&Fechar"_s, QStyle::SP_DialogCloseButton, 3510)),
      Label1(new QLabel(u"Data a Pesquisar"_s, fraButt)),
      txtData(new QLineEdit(fraButt)),
      imgCalendar(new QLabel(fraButt))
{
    setObjectName(u"frmPedidos"_s);
    setWindowTitle(u"Histório de Pedidos efectuados pela KEL"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(lv::ui::pixelSize(kWidth, kMinHeight));

    lvwPedidos->setObjectName(u"lvwPedidos"_s);
    lvwPedidos->setGeometry(lv::ui::pixelRect(120, 120, 9975, 5175));
    lvwPedidos->setProperty(lv::ui::kTagProperty, u"1"_s);

    fraButt->setObjectName(u"fraButt"_s);
    fraButt->setFrameShape(QFrame::NoFrame);
    fraButt->setGeometry(lv::ui::pixelRect(120, 5400, 9975, kFrameHeight));
    Line1->setObjectName(u"Line1"_s);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(lv::ui::pixelRect(0, 0, 9975, 60));

    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setGeometry(lv::ui::pixelRect(5640, 465, 1800, 285));

    txtData->setObjectName(u"txtData"_s);
    txtData->setFrame(false);
    txtData->setAlignment(Qt::AlignCenter);
    txtData->setMaxLength(128);
    txtData->setGeometry(lv::ui::pixelRect(7560, 465, 1500, 285));
    txtData->setProperty(lv::ui::kTagProperty, u"1"_s);
    lv::ui::selectTextOnFocus(*txtData);
    txtData->installEventFilter(this);

    imgCalendar->setObjectName(u"imgCalendar"_s);
    imgCalendar->setPixmap(lv::ui::calendarPicture());
    imgCalendar->setAlignment(Qt::AlignCenter);
    imgCalendar->setToolTip(u"Calendário"_s);
    imgCalendar->setGeometry(lv::ui::pixelRect(9180, 420, 375, 375));
    imgCalendar->installEventFilter(this);

    lv::ui::addFrameTemplates(*this);
    new lv::ui::KeyPreview(*this);

    connect(cmdRefresh, &QPushButton::clicked, this, &frmPedidos::search);
    connect(cmdAdicionarPedido, &QPushButton::clicked, this, &frmPedidos::addRequest);
    connect(cmdFechar, &QPushButton::clicked, this, &frmPedidos::closeWindow);

    load();
}

frmPedidos::~frmPedidos() = default;

void frmPedidos::load()
{
    try {
        gPelk().Cria_lvwLISTA(lvwPedidos->list(), lv::history::kRequestColumns);
        lv::ui::fitColumnTo(*lvwPedidos, 1, u"00-00-0000"_s);
    } catch (const std::exception&) {
        // The window opens with what could be built.
    }
    search();
}

void frmPedidos::search()
{
    lv::ui::runAction(u"Refresh"_s, [this] {
        // An access key clicks without taking the focus from the box.
        if (txtData->hasFocus())
            normaliseDate();
        const lv::db::DbError failure = lv::history::searchRequests(lvwPedidos->list(), txtData->text());
        if (failure.isError())
            lv::ui::showActionError(failure.number, failure.description, u"Refresh"_s);
    });
}

void frmPedidos::addRequest()
{
    bool added = false;
    lv::ui::runAction(u"Adicionar pedido"_s, [&] {
        const QString picked = frmCalendario::Calendario(QString(), u"Defina a data para envio de dados."_s);
        if (lv::text::trimBlanks(picked).isEmpty())
            return;
        const lv::db::DbError failure = lv::history::addRequest(picked);
        if (failure.isError()) {
            lv::setMousePointer(lv::Pointer::Default);
            lv::ui::showActionError(failure.number, failure.description, u"Adicionar pedido"_s);
            return;
        }
        added = true;
    });
    if (added)
        search();
}

void frmPedidos::closeWindow()
{
    lv::ui::placementFrame(*this).close();
}

void frmPedidos::pickDate()
{
    lv::ui::runAction(QString(), [this] {
        txtData->setFocus();
        txtData->setText(frmCalendario::Calendario(txtData->text(), objectName()));
        txtData->setFocus();
    });
}

void frmPedidos::normaliseDate()
{
    // The invalid-date box moves the focus and would bring us back here.
    if (m_normalising)
        return;
    m_normalising = true;
    lv::ui::runAction(QString(), [this] { txtData->setText(gPelk().Formata_Texto_Data(*txtData)); });
    m_normalising = false;
}

bool frmPedidos::eventFilter(QObject* watched, QEvent* event)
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

void frmPedidos::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    // Only now does the window sit in its frame (the MDI sub-window).
    m_placed = true;
    lv::ui::loadExportPlacement(*this);
    layOut();
}

void frmPedidos::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void frmPedidos::layOut()
{
    if (!lv::ui::keepExportSize(*this, kWidth, kMinHeight))
        return;
    const int height = lv::twips::fromPixelsY(lv::ui::placementFrame(*this).height());
    lvwPedidos->setGeometry(lv::ui::pixelRect(120, 120, 9975, height - 1900));
    fraButt->move(fraButt->x(), lv::twips::toPixelsY(height - kFrameHeight - 500));
    lv::ui::CriaShape(*this);
}

void frmPedidos::closeEvent(QCloseEvent* event)
{
    lv::ui::saveExportPlacement(*this);
    event->accept();
}
