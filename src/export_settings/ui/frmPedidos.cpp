/*
 * Builds the window of export requests: a list view above a frame with refresh, add-request and
 * close buttons and one date box. The constructor lays the widgets out in twips, passes the list,
 * frame, line, date box and calendar image to the base's setUpParts, wires the buttons and calls
 * load, which builds the columns and runs the first search. search filters by the date box's text
 * alone; addRequest asks for a date and, once it is stored, searches again.
 */
#include "export_settings/ui/frmPedidos.h"

#include "export_settings/History.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/TextTools.h"
#include "toolkit/ui/ActionError.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/PictureButton.h"
#include "toolkit/ui/TwipGeometry.h"
#include "toolkit/ui/frmCalendario.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

// Twips.
constexpr int kPedidosButtonTop = 180;
constexpr int kPedidosButtonWidth = 1695;

} // namespace

// Buttons sit 1755 twips apart, the 1695 width plus a 60-twip gap: 0, 1755, 3510. Fields are built
// in header order, so fraButt has to stay declared before its children.
frmPedidos::frmPedidos(QWidget* parent)
    : HistoryWindowBase(parent),
      lvwPedidos(new lv::ListView(this)),
      fraButt(new QFrame(this)),
      Line1(new QFrame(fraButt)),
      cmdRefresh(lv::ui::makePictureButton(fraButt, u"cmdRefresh"_s, u"&Actualizar"_s, QStyle::SP_BrowserReload, 0,
                                           kPedidosButtonTop, kPedidosButtonWidth)),
      cmdAdicionarPedido(lv::ui::makePictureButton(fraButt, u"cmdAdicionarPedido"_s, u"Adicionar &Pedido"_s,
                                                   QStyle::SP_FileIcon, 1755, kPedidosButtonTop, kPedidosButtonWidth)),
      cmdFechar(lv::ui::makePictureButton(fraButt, u"cmdFechar"_s, u"&Fechar"_s, QStyle::SP_DialogCloseButton, 3510,
                                          kPedidosButtonTop, kPedidosButtonWidth)),
      Label1(new QLabel(u"Data a Pesquisar"_s, fraButt)),
      txtData(new QLineEdit(fraButt)),
      imgCalendar(new QLabel(fraButt))
{
    setObjectName(u"frmPedidos"_s);
    setWindowTitle(u"Histório de Pedidos efectuados pela KEL"_s);

    lvwPedidos->setObjectName(u"lvwPedidos"_s);
    setUpParts(*lvwPedidos, *fraButt, *Line1, *txtData, *imgCalendar);

    Label1->setObjectName(u"Label1"_s);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label spans 5640 to 7440 twips; the box starts 120 later at 7560 and ends at 9060, and
    // the calendar image starts 120 after that at 9180.
    Label1->setGeometry(lv::ui::pixelRect(5640, 465, 1800, 285));

    txtData->setObjectName(u"txtData"_s);
    txtData->setFrame(false);
    txtData->setMaxLength(128);
    txtData->setGeometry(lv::ui::pixelRect(7560, 465, 1500, 285));
    txtData->setProperty(lv::ui::kTagProperty, u"1"_s);
    lv::ui::selectTextOnFocus(*txtData);

    imgCalendar->setGeometry(lv::ui::pixelRect(9180, 420, 375, 375));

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
    // A throw while building the columns skips the column fit but not the search.
    try {
        lv::gPelkToolkit().Cria_lvwLISTA(lvwPedidos->list(), lv::history::kRequestColumns);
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
        const lv::db::DbResult<> listed = lv::history::searchRequests(lvwPedidos->list(), txtData->text());
        if (!listed.ok())
            lv::ui::showActionError(listed.error().number, listed.error().description, u"Refresh"_s);
    });
}

void frmPedidos::addRequest()
{
    // Set inside the action and read after it, so the refresh runs as its own action once this one
    // has ended rather than nested inside it.
    bool added = false;
    lv::ui::runAction(u"Adicionar pedido"_s, [&] {
        const QString picked = frmCalendario::Calendario(QString(), u"Defina a data para envio de dados."_s);
        // A pick that is blank once its blanks are trimmed means no date was chosen: nothing is
        // stored and the list is not refreshed.
        if (lv::text::trimBlanks(picked).isEmpty())
            return;
        const lv::db::DbResult<> stored = lv::history::addRequest(picked);
        if (!stored.ok()) {
            // The pointer goes back to the default before the error box appears.
            lv::setMousePointer(lv::Pointer::Default);
            lv::ui::showActionError(stored.error().number, stored.error().description, u"Adicionar pedido"_s);
            return;
        }
        added = true;
    });
    if (added)
        search();
}
