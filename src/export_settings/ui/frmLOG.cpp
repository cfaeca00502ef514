/*
 * Builds the event-log window: a list view above a frame holding the refresh and close buttons and
 * the date and event boxes. The constructor places every widget in twips, hands the list, frame,
 * line, date box and calendar image to the base's setUpParts, wires the buttons and ends with
 * load. load sets up the columns and a default date, then runs the first search, which passes both
 * boxes to lv::history::searchEvents.
 */
#include "export_settings/ui/frmLOG.h"

#include "export_settings/History.h"
#include "toolkit/DateText.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/ui/ActionError.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/PictureButton.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

// Twips.
constexpr int kLogButtonTop = 180;
constexpr int kLogButtonWidth = 1215;

// A frameless box of at most 128 characters whose text is selected on focus; the rect is in twips,
// so txtData's {5160, 255, 1500, 285} ends at 6660, and the calendar image sits 120 further at
// 6780.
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

// Only the top varies: every label spans 3240 to 5040 twips, 120 short of the boxes at 5160, and
// takes its box's top (255 or 675) so each pair reads as one row.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int top)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(lv::ui::pixelRect(3240, top, 1800, 285));
    return label;
}

} // namespace

// Members are built in the header's declaration order, which this list follows; fraButt must stay
// declared before the widgets parented to it. Close starts at 1275, the 1215 width plus a 60-twip
// gap.
frmLOG::frmLOG(QWidget* parent)
    : HistoryWindowBase(parent),
      lvwLog(new lv::ListView(this)),
      fraButt(new QFrame(this)),
      Line1(new QFrame(fraButt)),
      cmdRefresh(lv::ui::makePictureButton(fraButt, u"cmdRefresh"_s, u"&Actualizar"_s, QStyle::SP_BrowserReload, 0,
                                           kLogButtonTop, kLogButtonWidth)),
      cmdFechar(lv::ui::makePictureButton(fraButt, u"cmdFechar"_s, u"&Fechar"_s, QStyle::SP_DialogCloseButton, 1275,
                                          kLogButtonTop, kLogButtonWidth)),
      Label1(makeLabel(fraButt, u"Label1"_s, u"Data a Pesquisar"_s, 255)),
      txtData(makeBox(fraButt, u"txtData"_s, {5160, 255, 1500, 285})),
      imgCalendar(new QLabel(fraButt)),
      Label2(makeLabel(fraButt, u"Label2"_s, u"Evento a Pesquisar"_s, 675)),
      txtEvento(makeBox(fraButt, u"txtEvento"_s, {5160, 675, 4695, 285}))
{
    setObjectName(u"frmLOG"_s);
    setWindowTitle(u"Histório de Eventos"_s);

    lvwLog->setObjectName(u"lvwLog"_s);
    setUpParts(*lvwLog, *fraButt, *Line1, *txtData, *imgCalendar);
    imgCalendar->setGeometry(lv::ui::pixelRect(6780, 210, 375, 375));

    lv::ui::addFrameTemplates(*this);
    new lv::ui::KeyPreview(*this);

    connect(cmdRefresh, &QPushButton::clicked, this, &frmLOG::search);
    connect(cmdFechar, &QPushButton::clicked, this, &frmLOG::closeWindow);

    load();
}

frmLOG::~frmLOG() = default;

void frmLOG::load()
{
    // If building the columns throws, the column fitting and the default date are skipped too, but
    // the search below still runs.
    try {
        lv::gPelkToolkit().Cria_lvwLISTA(lvwLog->list(), lv::history::kEventColumns);
        lv::ui::fitColumnTo(*lvwLog, 1, u"00-00-0000"_s);
        lv::ui::fitColumnTo(*lvwLog, 2, u"00:00:00"_s);
        QString day;
        QString month;
        QString year;
        txtData->setText(lv::dates::shownText(lv::gPelkToolkit().Data_Defeito_qdat(day, month, year)));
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
        // A failed result does not throw, so it is shown here with its own number and description.
        const lv::db::DbResult<> listed =
            lv::history::searchEvents(lvwLog->list(), txtData->text(), txtEvento->text());
        if (!listed.ok())
            lv::ui::showActionError(listed.error().number, listed.error().description, u"Falha na Gravação"_s);
    });
}
