#include "export_settings/ui/frmClientes.h"

#include "export_settings/ClientClassification.h"
#include "export_settings/PercentageLimit.h"
#include "platform/MessageSink.h"
#include "platform/ui/ScreenTwips.h"
#include "session/LocalConnection.h"
#include "toolkit/ListViewFill.h"
#include "toolkit/Decimal.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/ui/ActionError.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/PictureButton.h"
#include "toolkit/ui/TextBoxes.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace classification = lv::classification;

namespace {

// Wider than the editors by this much, all of it for the client list: the
// descriptions of the clients are long.
constexpr int kWider = 1500;
constexpr int kListWidth = 7815 + kWider;
constexpr int kRightColumn = 8040 + kWider;
constexpr int kRightWidth = 4095;

const lv::criteria::CriteriaTable& classificationTable()
{
    static const lv::criteria::CriteriaTable table{QString::fromUtf16(classification::kTable), false,
                                                   classification::kLogEvent};
    return table;
}

} // namespace

frmClientes::frmClientes(QWidget* parent)
    : frmFiltrosBase(parent, u"frmClientes"_s, u"Clientes"_s, classificationTable(), Pages::None,
                     {kEditorSize.width + kWider, kEditorSize.minHeight})
{
    lvwClientes = addList(u"lvwClientes"_s, 120, 120, kListWidth, 5295);
    optSemEfeito = addOption(u"optSemEfeito"_s, u"Sem Efeito"_s, 120);
    optFamacia = addOption(u"optFamacia"_s, u"Farmácia (Destino)"_s, 480);
    optArmazenista = addOption(u"optArmazenista"_s, u"Armazenista (Origem)"_s, 840);
    optSemEfeito->setChecked(true);

    Label1 = new QLabel(u"Percentagem"_s, this);
    Label1->setObjectName(u"Label1"_s);
    txtPerc = new QLineEdit(u"0.00"_s, this);
    txtPerc->setObjectName(u"txtPerc"_s);
    txtPerc->setProperty(lv::ui::kTagProperty, u"1"_s);
    txtPerc->setFrame(false);
    txtPerc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtPerc->setMaxLength(128);
    // Wide enough for every percentage Per holds, at the right edge as
    // designed; the caption takes what is left.
    const int percWidth = std::max(
        1095, lv::twips::fromPixelsX(lv::ui::widthToShow(*txtPerc, lv::percentage::widestPerText())) + 15);
    const int percLeft = kRightColumn + kRightWidth - percWidth;
    txtPerc->setGeometry(lv::ui::pixelRect(percLeft, 1440, percWidth, 285));
    Label1->setGeometry(lv::ui::pixelRect(kRightColumn, 1440, std::min(3135, percLeft - 120 - kRightColumn), 285));
    lv::ui::selectTextOnFocus(*txtPerc);
    watchBox(*txtPerc);

    lvwTipos = addList(u"lvwTipos"_s, kRightColumn, 1920, kRightWidth, 2775);

    cmdActualizar = new QPushButton(u"&Actualizar"_s, this);
    cmdActualizar->setObjectName(u"cmdActualizar"_s);
    cmdActualizar->setProperty(lv::ui::kTagProperty, u"1"_s);
    cmdActualizar->setGeometry(lv::ui::pixelRect(kRightColumn, 4800, kRightWidth, 615));

    // Enter and Esc follow the controls as they stand, the buttons last.
    QWidget* order[] = {lvwClientes, optSemEfeito, optFamacia, optArmazenista, txtPerc,
                        lvwTipos,    cmdActualizar, cmdValidar, cmdFechar};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The list fillers show their own boxes.
    ignoringErrors([this] { lv::gPelkToolkit().Cria_lvwLISTA(lvwClientes->list(), classification::clientColumns()); });
    fillSavedList(*lvwClientes, classification::clientSelect());
    ignoringErrors([this] { lv::gPelkToolkit().Cria_lvwLISTA(lvwTipos->list(), classification::typeColumns()); });
    // The types a wholesaler is given are chosen from this list.
    fillSavedList(*lvwTipos, classification::typeSelect());

    connect(&lvwClientes->list(), &lv::ListViewModel::selectedRowChanged, this, &frmClientes::showRow);
    connect(&lvwClientes->list(), &lv::ListViewModel::ItemCheck, this, &frmClientes::lvwClientes_ItemCheck);
    connect(optFamacia, &QRadioButton::toggled, this, &frmClientes::optFamacia_Click);
    connect(optArmazenista, &QRadioButton::toggled, this, &frmClientes::optArmazenista_Click);
    for (QRadioButton* option : {optSemEfeito, optFamacia, optArmazenista})
        connect(option, &QRadioButton::toggled, this, &frmClientes::keepOneOptionStop);
    keepOneOptionStop();
    connect(cmdActualizar, &QPushButton::clicked, this,
            [this] { lv::ui::runAction(windowTitle(), [this] { cmdActualizar_Click(); }); });

    LoadDados();
    lv::ui::CriaShape(*this);
}

frmClientes::~frmClientes() = default;

lv::ListView* frmClientes::addList(const QString& name, int left, int top, int width, int height)
{
    auto* view = new lv::ListView(this);
    view->setObjectName(name);
    view->setProperty(lv::ui::kTagProperty, u"1"_s);
    view->list().setCheckboxes(true);
    view->setGeometry(lv::ui::pixelRect(left, top, width, height));
    return view;
}

QRadioButton* frmClientes::addOption(const QString& name, const QString& caption, int top)
{
    auto* option = new QRadioButton(caption, this);
    option->setObjectName(name);
    option->setProperty(lv::ui::kTagProperty, u"1"_s);
    option->setGeometry(lv::ui::pixelRect(kRightColumn, top, kRightWidth, 375));
    return option;
}

void frmClientes::LoadDados()
{
    lv::db::DbResult<QList<classification::StoredClassification>> read{QList<classification::StoredClassification>{}};
    {
        lv::session::LocalConnection own;
        if (!own.opened()) {
            loadFailed(std::nullopt);
            return;
        }
        read = classification::readClassifications(own.connection());
    }
    if (!read.ok()) {
        loadFailed(read.error());
        return;
    }
    lv::ListViewModel& clients = lvwClientes->list();
    classification::showStored(clients, read.value());
    if (clients.itemCount() == 0)
        return;
    // The right-hand side always shows the client "&Actualizar" acts on.
    if (clients.selectedRow() < 0)
        clients.setSelectedRow(0);
    else
        showRow(clients.selectedRow());
}

void frmClientes::showRow(int row)
{
    const lv::ListViewModel& clients = lvwClientes->list();
    if (row < 0 || row >= clients.itemCount())
        return;
    optSemEfeito->setChecked(true);
    txtPerc->clear();
    lvwTipos->list().setAllChecked(false);

    switch (classification::kindOf(clients.text(row, classification::kKindColumn))) {
    case classification::Kind::Pharmacy:
        optFamacia->setChecked(true);
        break;
    case classification::Kind::Wholesaler:
        optArmazenista->setChecked(true);
        break;
    case classification::Kind::None:
        break;
    }
    txtPerc->setText(clients.text(row, classification::kPercentageColumn));
    forgetTyping();

    // Whole codes: a type "1" is not checked by a saved "11/".
    const QStringList saved = classification::splitTypes(clients.text(row, classification::kTypesColumn));
    lv::ListViewModel& types = lvwTipos->list();
    for (int type = 0; type < types.itemCount(); ++type)
        types.setChecked(type, saved.contains(types.text(type, 0)));
}

void frmClientes::lvwClientes_ItemCheck(int row)
{
    // A check mark follows the classification: the user's click can only
    // remove it.
    classification::clearRow(lvwClientes->list(), row);
    if (row == lvwClientes->list().selectedRow())
        showRow(row);
}

void frmClientes::optFamacia_Click(bool selected)
{
    if (!selected)
        return;
    txtPerc->setReadOnly(false);
    lvwTipos->setEnabled(false);
}

void frmClientes::optArmazenista_Click(bool selected)
{
    if (!selected)
        return;
    txtPerc->setReadOnly(true);
    lvwTipos->setEnabled(true);
}

// The options are one stop for Tab and Enter, the checked one: the focus
// never lands on an option the user left earlier.
void frmClientes::keepOneOptionStop()
{
    for (QRadioButton* option : {optSemEfeito, optFamacia, optArmazenista})
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void frmClientes::cmdActualizar_Click()
{
    // An access key leaves the focus in the box without a focus-out.
    normalisePercentage();
    lv::ListViewModel& clients = lvwClientes->list();
    const int row = clients.selectedRow();
    if (clients.itemCount() == 0 || row < 0)
        return;
    // Not edited, the row's percentage stays its own, whatever the box's
    // rules made of it.
    const bool edited = typedIn(*txtPerc);
    const QString percentage = edited ? txtPerc->text() : clients.text(row, classification::kPercentageColumn);
    classification::Kind kind = classification::Kind::None;
    if (optArmazenista->isChecked()) {
        kind = classification::Kind::Wholesaler;
        txtPerc->setReadOnly(true);
        txtPerc->clear();
        lvwTipos->setEnabled(true);
    } else if (optFamacia->isChecked()) {
        if (!classification::storedPercentage(percentage)) {
            // Read as 0 it would silently become "no percentage".
            refusePercentage(percentage, clients.text(row, classification::kCodeColumn));
            txtPerc->setFocus();
            return;
        }
        kind = classification::Kind::Pharmacy;
        txtPerc->setReadOnly(false);
        lvwTipos->list().setAllChecked(false);
        lvwTipos->setEnabled(false);
    }
    classification::applyToRow(clients, row, classification::classify(kind, percentage, checkedTypes()), edited);
    // A percentage the row did not take (0 or less) leaves the box too.
    showRow(row);
}

QStringList frmClientes::checkedTypes() const
{
    QStringList codes;
    const lv::ListViewModel& types = lvwTipos->list();
    for (int type = 0; type < types.itemCount(); ++type) {
        if (types.isChecked(type))
            codes.append(types.text(type, 0));
    }
    return codes;
}

void frmClientes::normalisePercentage()
{
    // Rewritten, a comma meant as the point would become grouping: the text
    // stays for "&Actualizar" to refuse.
    if (!lv::decimal::commasGroupThousands(txtPerc->text()))
        return;
    QVariant typed = txtPerc->text();
    txtPerc->setText(lv::gPelkToolkit().Formata_Texto_Valor(typed, 2, true));
}

void frmClientes::normaliseBox(QLineEdit&)
{
    normalisePercentage();
}

bool frmClientes::checkBeforeSaving()
{
    lv::ListViewModel& clients = lvwClientes->list();
    const std::optional<int> row = classification::rowWithInvalidPercentage(clients);
    if (!row)
        return true;
    // Stored as 0, the value would not be what the list shows.
    refusePercentage(clients.text(*row, classification::kPercentageColumn),
                     clients.text(*row, classification::kCodeColumn));
    clients.setSelectedRow(*row);
    clients.ensureVisible(*row);
    return false;
}

void frmClientes::refusePercentage(const QString& text, const QString& client)
{
    const QString why = lv::decimal::commasGroupThousands(text)
                            ? u": indique uma percentagem até "_s + lv::percentage::largestPerText() + u'.'
                            : u". "_s + lv::decimal::decimalCommaText();
    lv::msgBox(u"A percentagem \""_s + text + u"\" do cliente "_s + client + u" não é um valor válido"_s + why,
               lv::MsgIcon::Exclamation);
}

lv::db::DbResult<> frmClientes::writeSaved()
{
    return classification::saveClassifications(classification::rowsToStore(lvwClientes->list()));
}

void frmClientes::fitListHeights(int tabHeight)
{
    // The client list grows with the window; the right-hand side stays.
    lvwClientes->setGeometry(lv::ui::pixelRect(120, 120, kListWidth, tabHeight - 115));
}

void frmClientes::afterResize()
{
    lv::ui::CriaShape(*this);
}

void frmClientes::showEvent(QShowEvent* event)
{
    frmFiltrosBase::showEvent(event);
    // A classification written later must fit its column too.
    QHeaderView* header = lvwClientes->header();
    const int kindWidth = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) * 2
                          + lvwClientes->fontMetrics().horizontalAdvance(classification::kWholesaler);
    if (lvwClientes->columnWidth(classification::kKindColumn) < kindWidth)
        lvwClientes->setColumnWidth(classification::kKindColumn, kindWidth);
    fitColumns(*lvwClientes);

    // The type list is narrower than its columns, as designed: it scrolls
    // sideways, and every column shows its texts whole.
    const QAbstractItemView& types = *lvwTipos;
    for (int column = 0; column < lvwTipos->header()->count(); ++column) {
        const int needed = std::max(types.sizeHintForColumn(column), lvwTipos->header()->sectionSizeHint(column));
        if (!lvwTipos->isColumnHidden(column) && needed > lvwTipos->columnWidth(column))
            lvwTipos->setColumnWidth(column, needed);
    }
}
