// The list-view members of the toolkit part of Pelk.
#include "toolkit/PelkToolkit.h"

#include "platform/MessageSink.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/ListViewColumns.h"
#include "toolkit/ListViewFill.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/ListViewPopup.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"

#include <QCoreApplication>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

// Raised by addColumnHeader for a key a column already holds; Cria_lvwLISTA shows a fixed message
// for it instead of the error's description.
constexpr int kErrDuplicateKey = 35602;

// Resets the globals the popup handler sets to report the user's choice. It is called before the
// popup, so a leftover flag is not read as this choice, and after it, so the next caller starts
// clear.
void clearPopupFlags()
{
    gblnInverte_Select = false;
    gblnInverte_Select_Liga = false;
    gblnInverte_Select_Desliga = false;
}

} // namespace

void PelkToolkit::Cria_lvwLISTA(ListViewModel& lvwLisTTview, const QString& strNome_Comp_Alinha_KEY_BARRAdireita) const
{
    try {
        HourglassGuard hourglass;
        listview::resetList(lvwLisTTview);
        listview::addColumns(lvwLisTTview, strNome_Comp_Alinha_KEY_BARRAdireita);
        lvwLisTTview.setGridLines(ParametrosGerais().gblnGridLine);
    } catch (const RaisedError& e) {
        msgBox(e.number() == kErrDuplicateKey ? u"Duplicação de Campos"_s : e.description(), MsgIcon::Critical);
    }
}

void PelkToolkit::CarregaLVW_GERAL(ListViewModel& lvwListaView, const db::Sql& strSQLGeral,
                                   const QString& strAcciones, bool blnCheckBox,
                                   InOut<db::Connection*> Connetti) const
{
    // A blank query or a missing connection text returns at once, reports nothing and leaves
    // Connetti as it was.
    if (text::trimBlanks(strSQLGeral.sqlServer).isEmpty())
        return;
    if (!listview::hasConnectionText(gConnLocal()))
        return;
    // A null connection is replaced by the local one and handed back to the caller. fillFrom's
    // result is dropped, so failures show only in its message box.
    if (*Connetti == nullptr)
        *Connetti = &gConnLocal();
    fillFrom(**Connetti, lvwListaView, strSQLGeral, strAcciones, blnCheckBox);
}

bool PelkToolkit::fillList(ListViewModel& list, const db::Sql& select, const QString& acciones) const
{
    // Nothing to select counts as success, and no row is ever checked from here.
    if (text::trimBlanks(select.sqlServer).isEmpty())
        return true;
    if (!listview::hasConnectionText(gConnLocal()))
        return false;
    return fillFrom(gConnLocal(), list, select, acciones, false);
}

bool PelkToolkit::fillFrom(db::Connection& connection, ListViewModel& list, const db::Sql& select,
                           const QString& acciones, bool checkRows) const
{
    try {
        HourglassGuard hourglass;
        const listview::FillMode mode = listview::fillModeOf(acciones);
        // The list is cleared before the query runs, so in Reload mode a failing query leaves it
        // empty rather than holding the old rows.
        if (mode == listview::FillMode::Reload)
            list.clearItems();
        db::Recordset records = connection.select(select);
        // A closed or failed recordset becomes a RaisedError, so the same catch reports it with
        // the recordset's own number and text.
        if (!records.isOpen() || records.failed())
            throw RaisedError(records.error().number, records.error().description);
        listview::fillRows(list, records, mode, checkRows, ParametrosGerais().glngCasaDec);
        return true;
    } catch (const RaisedError& e) {
        msgBox(errorText(e.number(), e.description()), MsgIcon::None, MsgButtons::Ok, u"Class - Carrega LVW"_s);
        return false;
    }
}

void PelkToolkit::OrdenaLista(ListViewModel& lvwLisTTview, qint16 intColumnHeader_Index_CLICK)
{
    // The caller counts columns from 1. An index of 0 gives -1, for which setSorting keeps the old
    // key and the check below writes no mark.
    const int clicked = intColumnHeader_Index_CLICK - 1;
    int sortColumn = clicked;

    // A single direction, kept in m_run, serves every list sorted here and flips on each click: 0
    // becomes 1 (descending) and 1 becomes 0 (ascending).
    m_run->intSentidoOrdem = static_cast<qint16>(1 - m_run->intSentidoOrdem);
    const bool descending = m_run->intSentidoOrdem == 1;
    const QString mark = descending ? u"(Des.)"_s : u"(Asc.)"_s;
    {
        HourglassGuard hourglass;
        listview::removeSortMarks(lvwLisTTview);
        // When the clicked column has a twin, the twin's texts give the order, while the mark
        // still goes on the clicked caption.
        if (const std::optional<int> twin = listview::sortTwinOf(lvwLisTTview, clicked))
            sortColumn = *twin;
        lvwLisTTview.setSorting(true, sortColumn, descending ? ListSortOrder::Descending : ListSortOrder::Ascending);
        if (clicked >= 0 && clicked < lvwLisTTview.columnHeaderCount())
            lvwLisTTview.setColumnText(clicked, lvwLisTTview.columnHeader(clicked).Text + u' ' + mark);
    }
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    lvwLisTTview.requestFocus();
}

bool PelkToolkit::LVW_LISTA_Inverte_Check(ListViewModel& LVWlistass, bool blnCom_Rato) const
{
    clearPopupFlags();
    try {
        // A throwing popup counts as dismissed, yet a flag its handler set before the throw still
        // applies below. With no handler installed, no flag is set and the result is false.
        popUpListMenu(LVWlistass, blnCom_Rato);
    } catch (const std::exception&) {
        // A popup that fails counts as dismissed.
    }

    // Every row, however long the list.
    bool chosen = true;
    // When several flags are set, all apply in this order, so unchecking all decides the final
    // marks.
    if (gblnInverte_Select)
        LVWlistass.invertChecks();
    if (gblnInverte_Select_Liga)
        LVWlistass.setAllChecked(true);
    if (gblnInverte_Select_Desliga)
        LVWlistass.setAllChecked(false);
    if (!gblnInverte_Select && !gblnInverte_Select_Liga && !gblnInverte_Select_Desliga)
        chosen = false;
    clearPopupFlags();
    return chosen;
}

QString PelkToolkit::lvw_Gerar_SQL_str(const ListViewModel& lvwListta, const QString& strCampo,
                                       QVariantList& boundValues, const QString& strAspaAdicional,
                                       bool blnParaCabListagem, qint16 intColunaChave) const
{
    // In this mode the result is the texts in column intColunaChave (counted from 0) of the
    // checked rows, joined by '/', e.g. "A/B". Error 380 is raised only when a checked row meets
    // an out-of-range column.
    if (blnParaCabListagem) {
        QString keys;
        for (int row = 0; row < lvwListta.itemCount(); ++row) {
            if (!lvwListta.isChecked(row))
                continue;
            if (intColunaChave < 0 || intColunaChave >= lvwListta.columnHeaderCount())
                throw RaisedError(380, u"Valor de propriedade inválido"_s);
            const QString key = lvwListta.text(row, intColunaChave);
            // A blank collected text is replaced rather than extended, so the keys "" then "B"
            // give "B".
            keys = text::trimBlanks(keys).isEmpty() ? key : keys + u'/' + key;
        }
        return keys;
    }

    QStringList tests;
    QVariantList values;
    for (int row = 0; row < lvwListta.itemCount(); ++row) {
        if (!lvwListta.isChecked(row))
            continue;
        // Each checked row adds one test and one bound value: its own text wrapped in
        // strAspaAdicional. Two rows on "Codigo" give " And (Codigo=? or Codigo=?) ".
        tests.append(strCampo + u"=?"_s);
        values.append(strAspaAdicional + lvwListta.text(row, 0) + strAspaAdicional);
    }
    if (tests.isEmpty())
        return {};
    // The cap counts values already present from earlier calls and is checked before appending, so
    // a raise leaves boundValues unchanged.
    if (boundValues.size() + values.size() > kMaxBoundValues)
        throw RaisedError(5, u"Foram seleccionados demasiados registos para uma só instrução SQL: %1 valores, "
                             u"o máximo é %2. Seleccione menos registos."_s
                                 .arg(boundValues.size() + values.size())
                                 .arg(kMaxBoundValues));
    boundValues += values;
    return u" And ("_s + tests.join(u" or "_s) + u") "_s;
}

} // namespace lv
