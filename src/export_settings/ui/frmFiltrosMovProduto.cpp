/*
 * Builds the product movement window on the shared criteria editor: three pages with salesman,
 * warehouse and movement-type lists, a fixed list of transaction types, hour boxes, and
 * percentage, decimals and rounding controls. Clicking a movement type selects its transaction,
 * and clicking a transaction writes its code into the selected movement type's transaction column.
 * LoadDados reads the saved lists and values on one connection and shows the values through
 * showValues. A save first runs checkBeforeSaving, then writes the checked list rows followed by
 * the value rows. The boxes take their text through TypingLimit::put, so a stored or normalised
 * text longer than the typing limit still shows whole.
 */
#include "export_settings/ui/frmFiltrosMovProduto.h"

#include "export_settings/PercentageLimit.h"
#include "platform/MessageSink.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/TextTools.h"
#include "toolkit/ui/ActionError.h"
#include "toolkit/ui/ControlArray.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/TextBoxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QValidator>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// The typing limit of every box addBox makes, and the digit count the hour and decimals boxes are
// sized for.
constexpr int kBoxLength = 8;
// Point size shared by the note's heading and its two lines.
constexpr qreal kNoteSize = 9.75;

// index must lie within movementLists(); index 2 is the movement-type list.
const lv::criteria::CriteriaList& movementKind(int index)
{
    return lv::criteria::movementLists()[static_cast<std::size_t>(index)];
}

// The column of the movement-type list that holds each type's transaction code; the click handlers
// and checkBeforeSaving all read it from here.
int transactionColumn()
{
    return movementKind(2).transactionColumn;
}

// Limits what is typed, as a box's maximum length did, but never cuts a
// longer text that the program puts in (a stored value, a rewritten one):
// such a text may shrink, not grow.
class TypingLimit final : public QValidator {
public:
    // m_last starts as the box's text and textChanged keeps it current, so validate always
    // compares an edit with the text just before it; the validator is parented to the box and goes
    // with it.
    TypingLimit(QLineEdit& box, int limit) : QValidator(&box), m_limit(limit), m_last(box.text())
    {
        connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) { m_last = text; });
    }

    State validate(QString& input, int&) const override
    {
        // Only growth past the limit is refused: with limit 8 and a 10-character stored text,
        // deleting down to 9 is accepted (not longer than m_last), typing an 11th is refused; from
        // a 5-character text, 8 is accepted and 9 refused.
        return input.size() > m_limit && input.size() > m_last.size() ? Invalid : Acceptable;
    }

    // The program's own text, of any length.
    static void put(QLineEdit& box, const QString& text)
    {
        // m_last takes the new text before setText, so the next typed edit is measured against it;
        // a box with any other validator, or none, just gets setText.
        if (const auto* limit = dynamic_cast<const TypingLimit*>(box.validator()))
            limit->m_last = text;
        box.setText(text);
    }

private:
    int m_limit;
    mutable QString m_last;  // the text before the edit being validated
};

// Rows as tall as their captions wrapped in the column's width.
class WrappedCaptions final : public QStyledItemDelegate {
public:
    // The delegate is parented to the view and reads its column widths at each size query.
    explicit WrappedCaptions(QTreeView& view) : QStyledItemDelegate(&view), m_view(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem wrapped = option;
        // Height is measured in the column's current width with unbounded height and wrapping on,
        // so a longer caption yields a taller row; when fitColumns changes the width, the rows
        // must be laid out again (see showEvent).
        wrapped.rect = QRect(0, 0, m_view.columnWidth(index.column()), QWIDGETSIZE_MAX);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        return QStyledItemDelegate::sizeHint(wrapped, index);
    }

private:
    QTreeView& m_view;
};

} // namespace

frmFiltrosMovProduto::frmFiltrosMovProduto(QWidget* parent)
    : frmFiltrosBase(parent, u"frmFiltrosMovProduto"_s, u"Filtros de Movimentos de Produtos"_s,
                     lv::criteria::movProdutoTable())
{
    // The page indexes 0, 1 and 2 are the ones checkBeforeSaving switches to: 1 for the hours, 2
    // for percentage and decimals.
    QWidget* page1 = addPage(u"Vendedores/ Armazéns ( &1 )"_s);
    QWidget* page2 = addPage(u"Tipos de Movimento / Outros ( &2 )"_s);
    QWidget* page3 = addPage(u"Outros ( &3 )"_s);

    lvwVendedores = addCriteriaList(*page1, movementKind(0), 120, 480, 3855, 4695);
    lvwArmazens = addCriteriaList(*page1, movementKind(1), 4080, 480, 7815, 4695);

    lvwTipos = addCriteriaList(*page2, movementKind(2), 120, 480, 7455, 4695);
    addLabel(*page2, u"lblListaTrans"_s, 0, u"Lista de Transacções"_s, 7680, 480, 4215, 255);
    // Made directly rather than through addCriteriaList; fillTransactionTypes gives it its columns
    // and rows.
    lvwTiposTransaccoes = new lv::ListView(page2);
    lvwTiposTransaccoes->setObjectName(u"lvwTiposTransaccoes"_s);
    lvwTiposTransaccoes->setProperty(lv::ui::kTagProperty, u"1"_s);
    // Taller than designed, its captions wrapped: the six must be read whole.
    placeOnPage(*lvwTiposTransaccoes, 7680, 840, 4215, 3720);
    lvwTiposTransaccoes->setUniformRowHeights(false);
    lvwTiposTransaccoes->setWordWrap(true);
    // Only column 1, the description, wraps; uniform row heights are off so each row can take its
    // own height.
    lvwTiposTransaccoes->setItemDelegateForColumn(1, new WrappedCaptions(*lvwTiposTransaccoes));
    // The hour boxes stand at the page's right edge, wide enough for their
    // longest text; the caption takes two lines beside them, where one line
    // does not fit.
    constexpr int pageRight = 11895;
    constexpr int boxGap = 105;
    txtHoraIni = addBox(*page2, u"txtHoraIni"_s, {}, Qt::AlignCenter);
    txtHoraFim = addBox(*page2, u"txtHoraFim"_s, {}, Qt::AlignCenter);
    // Example: if widthOnPage gives 900, hoursLeft = 11895 − 1800 − 105 = 9990; txtHoraIni spans
    // 9990–10890 and txtHoraFim 10995–11895, 105 apart and flush with the page's right edge. Below
    // 855 the width stays 855.
    const int hourWidth = std::max(855, widthOnPage(*txtHoraIni, kBoxLength));
    const int hoursLeft = pageRight - 2 * hourWidth - boxGap;
    placeOnPage(*txtHoraIni, hoursLeft, 4920, hourWidth, 255);
    placeOnPage(*txtHoraFim, pageRight - hourWidth, 4920, hourWidth, 255);
    // Width ends 120 twips before txtHoraIni; with hoursLeft 10080 it is 2280. Top 4665 plus 510
    // ends at 5175, the boxes' bottom, so bottom alignment keeps the last caption line level with
    // them.
    QLabel* hours = addLabel(*page2, u"Label1"_s, 10, u"Horas para os Movimentos ------>"_s, 7680, 4665,
                             hoursLeft - 120 - 7680, 510);
    hours->setWordWrap(true);
    hours->setAlignment(Qt::AlignLeft | Qt::AlignBottom);

    // The captions keep one line and a gap before their fields: the field
    // column moves right as far as the longest caption needs.
    const QString captions[] = {u"Percentagem a aplicar"_s, u"Casas Decimais"_s, u"Tipo de Arredondamento"_s};
    int widest = 0;
    for (const QString& caption : captions)
        widest = std::max(widest, fontMetrics().horizontalAdvance(caption));
    // fields = 120 margin + the widest caption + 120 gap, never under 2160; e.g. a caption needing
    // 2400 twips gives fields 2640 and labels 2400 wide (fields − 240).
    const int fields = std::max(2160, 120 + lv::twips::fromPixelsX(widest + 4) + 120);
    addLabel(*page3, u"ListaTrans"_s, 1, captions[0], 120, 480, fields - 240, 255);
    txtPercentagem = addBox(*page3, u"txtPercentagem"_s, u"0.00"_s, Qt::AlignRight | Qt::AlignVCenter);
    // Every text its column holds shows whole; typing stays limited as designed.
    placeOnPage(*txtPercentagem, fields, 480,
                std::max(735, widthOnPage(*txtPercentagem, lv::percentage::movementTextLength())), 255);
    addLabel(*page3, u"ListaTrans"_s, 6, captions[1], 120, 840, fields - 240, 255);
    txtCasasDec = addBox(*page3, u"txtCasasDec"_s, u"2"_s, Qt::AlignRight | Qt::AlignVCenter);
    placeOnPage(*txtCasasDec, fields, 840, std::max(735, widthOnPage(*txtCasasDec, kBoxLength)), 255);
    addLabel(*page3, u"ListaTrans"_s, 2, captions[2], 120, 1320, fields - 240, 255);
    // The three buttons share page3 as parent, so only one of them stays checked; each runs from
    // fields to 11775.
    const auto option = [&](const QString& name, const QString& caption, int top) {
        auto* button = new QRadioButton(caption, page3);
        button->setObjectName(name);
        button->setProperty(lv::ui::kTagProperty, u"1"_s);
        placeOnPage(*button, fields, top, 11775 - fields, 255);
        return button;
    };
    optArrDefeito = option(u"optArrDefeito"_s, u"Defeito"_s, 1320);
    optArrNormal = option(u"optArrNormal"_s, u"Normal"_s, 1560);
    optArrExcesso = option(u"optArrExcesso"_s, u"Excesso"_s, 1800);
    // Normal is the default until LoadDados shows a stored rounding, the same value currentValues
    // falls back to.
    optArrNormal->setChecked(true);

    QLabel* note = addLabel(*page3, u"ListaTrans"_s, 3, u"Nota:"_s, 120, 3840, 11775, 1215);
    note->setFrameShape(QFrame::Box);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = note->font();
    bold.setPointSizeF(kNoteSize);
    bold.setBold(true);
    note->setFont(bold);
    const QString noteTexts[] = {
        u"Como é normal em análises e processamentos nos nossos aplicativos, também implementamos esta "
        u"funcionalidade neste programa."_s,
        u"A percentagem será aplicada sobre as quantidades de cada registo e o resultado será arredondado de "
        u"acordo com a respectiva configuração."_s,
    };
    for (int i = 0; i < 2; ++i) {
        // Indented to 840, right of "Nota:", inside the boxed label that spans 3840–5055: the
        // first line covers 3870–4485, the second 4440–4935.
        QLabel* line = addLabel(*page3, u"ListaTrans"_s, 4 + i, noteTexts[i], 840, i == 0 ? 3870 : 4440, 11055,
                                i == 0 ? 615 : 495);
        QFont plain = line->font();
        plain.setPointSizeF(kNoteSize);
        line->setFont(plain);
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    buildCriteriaLists();
    fillCriteriaLists();
    // Filled after the criteria lists and before LoadDados.
    fillTransactionTypes();
    tabPagina->setCurrentIndex(0);
    // Runs after every box and button exists, since the load lambda reads currentValues().
    LoadDados();

    tabPagina->setCurrentIndex(1);
    lv::ui::CriaShape(*this);
    tabPagina->setCurrentIndex(0);

    // Connected only after the page switches above, so those switches do not call tabPagina_Click.
    connect(tabPagina, &QTabWidget::currentChanged, this, &frmFiltrosMovProduto::tabPagina_Click);
    connect(lvwTipos, &QAbstractItemView::clicked, this, &frmFiltrosMovProduto::lvwTipos_ItemClick);
    connect(lvwTiposTransaccoes, &QAbstractItemView::clicked, this,
            &frmFiltrosMovProduto::lvwTiposTransaccoes_ItemClick);
}

frmFiltrosMovProduto::~frmFiltrosMovProduto() = default;

QLineEdit* frmFiltrosMovProduto::addBox(QWidget& page, const QString& name, const QString& text,
                                        Qt::Alignment alignment)
{
    auto* box = new QLineEdit(&page);
    box->setObjectName(name);
    box->setProperty(lv::ui::kTagProperty, u"1"_s);
    box->setFrame(false);
    box->setAlignment(alignment);
    // The validator goes on before the first put so its m_last matches the starting text.
    box->setValidator(new TypingLimit(*box, kBoxLength));
    TypingLimit::put(*box, text);
    lv::ui::selectTextOnFocus(*box);
    watchBox(*box);
    return box;
}

// widestNumber(length) gives the text of length digits whose width is measured; it is turned into
// twips with 15 twips to spare.
int frmFiltrosMovProduto::widthOnPage(const QLineEdit& box, int length)
{
    // The designed widths suit a narrower face than today's screens show.
    return lv::twips::fromPixelsX(lv::ui::widthToShow(box, lv::ui::widestNumber(length))) + 15;
}

// Several labels share a name and are told apart by index through setArrayIndex.
QLabel* frmFiltrosMovProduto::addLabel(QWidget& page, const QString& name, int index, const QString& text, int left,
                                       int top, int width, int height)
{
    auto* label = new QLabel(text, &page);
    label->setObjectName(name);
    lv::ui::setArrayIndex(*label, index);
    placeOnPage(*label, left, top, width, height);
    return label;
}

void frmFiltrosMovProduto::fillTransactionTypes()
{
    lv::ListViewModel& list = lvwTiposTransaccoes->list();
    // Columns come from the spec string; column 0 holds the code that both click handlers match
    // on.
    lv::gPelkToolkit().Cria_lvwLISTA(list, u"Código,300/Descrição,3900/"_s);
    for (const lv::criteria::TransactionType& type : lv::criteria::transactionTypes()) {
        const std::array<QString, 2> texts{type.code, type.caption};
        list.addItem(texts);
    }
}

// Columns are widened only once the window is shown, then the items are laid out again so
// WrappedCaptions measures rows in the new widths.
void frmFiltrosMovProduto::showEvent(QShowEvent* event)
{
    frmFiltrosBase::showEvent(event);
    fitColumns(*lvwTiposTransaccoes);
    lvwTiposTransaccoes->doItemsLayout();
}

void frmFiltrosMovProduto::LoadDados()
{
    // loadValues works on what the controls show now, and the result is shown even when loading
    // fails; loadSaved gets that result and turns the save off on failure.
    loadSaved([this](lv::db::Connection& connection) {
        lv::criteria::MovementValues values = currentValues();
        lv::db::DbResult<> loaded = lv::criteria::loadValues(connection, values);
        showValues(values);
        return loaded;
    });
}

lv::criteria::MovementValues frmFiltrosMovProduto::currentValues() const
{
    // Normal whenever neither Defeito nor Excesso is checked.
    lv::criteria::Rounding rounding = lv::criteria::Rounding::Normal;
    if (optArrDefeito->isChecked())
        rounding = lv::criteria::Rounding::Defeito;
    else if (optArrExcesso->isChecked())
        rounding = lv::criteria::Rounding::Excesso;
    return {txtHoraIni->text(), txtHoraFim->text(), txtPercentagem->text(), txtCasasDec->text(), rounding};
}

void frmFiltrosMovProduto::showValues(const lv::criteria::MovementValues& values)
{
    // Typing is forgotten first, so the values shown here count as not typed and checkBeforeSaving
    // passes them over as they stand.
    forgetTyping();
    TypingLimit::put(*txtHoraIni, values.horaIni);
    TypingLimit::put(*txtHoraFim, values.horaFim);
    TypingLimit::put(*txtPercentagem, values.percentagem);
    TypingLimit::put(*txtCasasDec, values.casasDec);
    switch (values.arredonda) {
    case lv::criteria::Rounding::Defeito:
        optArrDefeito->setChecked(true);
        break;
    case lv::criteria::Rounding::Normal:
        optArrNormal->setChecked(true);
        break;
    case lv::criteria::Rounding::Excesso:
        optArrExcesso->setChecked(true);
        break;
    }
}

void frmFiltrosMovProduto::normaliseBox(QLineEdit& box)
{
    // Boxes other than these four are left as they are; put lets the normalised text exceed the
    // 8-character typing limit.
    lv::ui::runAction(QString(), [&] {
        if (&box == txtHoraIni || &box == txtHoraFim)
            TypingLimit::put(box, lv::criteria::normalisedHour(box.text()));
        else if (&box == txtPercentagem)
            TypingLimit::put(box, lv::criteria::normalisedPercentage(box.text()));
        else if (&box == txtCasasDec)
            TypingLimit::put(box, lv::criteria::normalisedDecimals(box.text()));
    });
}

// Checks run in order and the first failure stops the save: every movement type has a transaction,
// at least one type is checked, then percentage and decimals (page 2), then start and end hours
// (page 1).
bool frmFiltrosMovProduto::checkBeforeSaving()
{
    const lv::ListViewModel& tipos = lvwTipos->list();
    if (const std::optional<QString> code = lv::criteria::typeWithoutTransaction(tipos, transactionColumn())) {
        lv::msgBox(u"Não definiu o o Tipo de Transacção para o Tipo de Movimento "_s + *code + u'.',
                   lv::MsgIcon::Information);
        return false;
    }
    if (!lv::criteria::anyChecked(tipos)) {
        lv::msgBox(u"Não definiu qualquer Tipo de Movimento!"_s, lv::MsgIcon::Exclamation);
        return false;
    }
    // A stored text the user did not type over is saved as it stands.
    const auto refused = [this](QLineEdit* box, int page, const std::optional<QString>& refusal) {
        if (!typedIn(*box) || !refusal)
            return false;
        lv::msgBox(*refusal, lv::MsgIcon::Information);
        tabPagina->setCurrentIndex(page);
        box->setFocus();
        box->selectAll();
        return true;
    };
    // The percentage is saved as its text stands.
    if (refused(txtPercentagem, 2, lv::criteria::percentageRefusal(txtPercentagem->text()))
        || refused(txtCasasDec, 2, lv::criteria::decimalsRefusal(txtCasasDec->text())))
        return false;
    for (QLineEdit* box : {txtHoraIni, txtHoraFim}) {
        if (refused(box, 1, lv::criteria::hourRefusal(box->text())))
            return false;
    }
    return true;
}

QList<lv::criteria::CriterionRow> frmFiltrosMovProduto::rowsToSave() const
{
    // List rows first, then the rows built from the current hour, percentage, decimals and
    // rounding.
    return listRows() + lv::criteria::valueRows(currentValues());
}

void frmFiltrosMovProduto::afterResize()
{
    lv::ui::CriaShape(*this);
}

// Nothing happens with an empty list or no selection. Each transaction row whose code matches is
// selected in turn, so with duplicate codes the last match stays selected; no match leaves the
// selection unchanged.
void frmFiltrosMovProduto::lvwTipos_ItemClick()
{
    const lv::ListViewModel& tipos = lvwTipos->list();
    if (tipos.itemCount() == 0 || tipos.selectedRow() < 0)
        return;
    const QString code = tipos.text(tipos.selectedRow(), transactionColumn());
    lv::ListViewModel& transactions = lvwTiposTransaccoes->list();
    for (int row = 0; row < transactions.itemCount(); ++row) {
        if (transactions.text(row, 0) == code) {
            transactions.setSelectedRow(row);
            transactions.ensureVisible(row);
        }
    }
}

void frmFiltrosMovProduto::lvwTiposTransaccoes_ItemClick(const QModelIndex& index)
{
    lv::ListViewModel& tipos = lvwTipos->list();
    // Without a selected movement type there is nothing to assign to.
    if (tipos.itemCount() == 0 || tipos.selectedRow() < 0 || !index.isValid())
        return;
    // Column 0 of the clicked row is used whichever column was clicked; it overwrites the selected
    // type's transaction code.
    tipos.setText(tipos.selectedRow(), transactionColumn(), lvwTiposTransaccoes->list().text(index.row(), 0));
}

void frmFiltrosMovProduto::tabPagina_Click()
{
    // Runs on every page change.
    lv::ui::CriaShape(*this);
}
