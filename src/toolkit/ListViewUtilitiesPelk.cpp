// The list-view utilities of the toolkit part of Pelk.
#include "toolkit/PelkToolkit.h"

#include "platform/MousePointer.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/ListViewColumns.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/ListViewRework.h"
#include "toolkit/ListViewUtilities.h"
#include "toolkit/PendingEvents.h"
#include "toolkit/RaisedError.h"
#include "toolkit/Separators.h"
#include "toolkit/SessionState.h"
#include "toolkit/WinColor.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace lv {

void PelkToolkit::LVW_Lista_Cor_Registo(ListViewModel& LVWlistass, qint32 Cores, const QString& strRegSelect,
                                        bool blnBold) const
{
    // strRegSelect holds a row number counted from 1, rounded half to even: "3.5" gives row 4 and
    // "2.5" gives row 2. An unreadable or out-of-range number changes nothing.
    const std::optional<qint64> number = listview::leadingWhole(strRegSelect);
    if (!number || *number < 1 || *number > LVWlistass.itemCount())
        return;
    const int row = static_cast<int>(*number - 1);
    // The selection is set first and pending events run before the look is applied. The QPointer
    // notices if the model is destroyed in the meantime.
    QPointer<ListViewModel> list(&LVWlistass);
    list->setSelectedRow(row);
    letPendingEventsRun();
    // The list, or the row, may have gone while events ran.
    if (!list || row >= list->itemCount())
        return;
    // A colour number with no RGB value leaves the colour as it was, but bold is still applied.
    if (const std::optional<ListRgb> color = rgbOfColorNumber(Cores))
        list->setForeColor(row, *color);
    list->setBold(row, blnBold);
}

qint32 PelkToolkit::Conta_LVW_Registos_Checked(const ListViewModel& lvwListaParaContar) const
{
    return listview::checkedCount(lvwListaParaContar);
}

qint16 PelkToolkit::Proxima_Ordem_EDI_int(const ListViewModel& lvwListVieww, qint16 intColuna) const
{
    return listview::nextOrderNumber(lvwListVieww, intColuna);
}

void PelkToolkit::Carregar_TiposMovimento_lvw(ListViewModel& lvwListinha, const db::Sql& strSQL_AND,
                                              bool blnCarregaModulo, bool blnCarregaAfecta_Cli,
                                              bool blnCarregaAfecta_For, bool blnCarregaAfecta_STK,
                                              bool blnItemCheck, bool blnCarregaAfecta_CAIXA,
                                              bool blnCarregaAfecta_Banco) const
{
    // The list is cleared first, so every early return leaves it empty.
    lvwListinha.clearItems();
    // strSQL_AND is appended straight after the where condition, so it must continue that
    // condition or be empty.
    const db::Sql sql = db::Sql(u"Select * from TabTipoMov With (NoLock) where Numregisto>0 "_s) + strSQL_AND
                        + db::Sql(u" order by Modulo,Descricao"_s);
    db::Recordset records = gConnLocal().select(sql);
    if (!records.isOpen() || records.failed() || records.isEmpty())
        return;
    const bool whole = listview::appendMovementTypes(
        lvwListinha, records,
        {blnCarregaModulo, blnCarregaAfecta_Cli, blnCarregaAfecta_For, blnCarregaAfecta_STK, blnCarregaAfecta_CAIXA,
         blnCarregaAfecta_Banco},
        blnItemCheck);
    // It reports nothing: a read cut short leaves the list empty, as one that
    // could not run does, rather than pass some types off as all of them.
    if (!whole)
        lvwListinha.clearItems();
}

void PelkToolkit::LVW_Lista_SaveSettings(const ListViewModel& LVWlistass, const QString& strNomeForm) const
{
    const QString name = listview::controlName(LVWlistass);
    for (int c = 0; c < LVWlistass.columnHeaderCount(); ++c) {
        // Writes one entry per column in the strNomeForm section, keyed by control name and column
        // number from 1, e.g. "List_1".
        settings::save(settings::applicationName(), strNomeForm, listview::widthKey(name, c + 1),
                       listview::widthText(LVWlistass.columnHeader(c).Width));
    }
}

void PelkToolkit::LVW_Lista_GetSettings(ListViewModel& LVWlistass, const QString& strNomeForm) const
{
    const QString name = listview::controlName(LVWlistass);
    for (int c = 0; c < LVWlistass.columnHeaderCount(); ++c) {
        const QString saved = settings::get(settings::applicationName(), strNomeForm, listview::widthKey(name, c + 1));
        // A width never saved leaves the column's current width. Saved entries for columns no
        // longer present are ignored.
        if (!saved.isEmpty())
            LVWlistass.setColumnWidth(c, listview::widthOf(saved));
    }
}

void PelkToolkit::LVW_Copiar_para_Outro(const ListViewModel* lvwOriggem, ListViewModel* lvwDesttino,
                                        bool blnPassaRegistos_da_Origem) const
{
    if (!lvwOriggem)
        return;
    // A null source does nothing; only a null destination raises 91.
    if (!lvwDesttino)
        throw RaisedError(91, u"Variável de objecto ou variável do bloco With não definida"_s);
    listview::appendCopy(*lvwOriggem, *lvwDesttino, blnPassaRegistos_da_Origem);
}

void PelkToolkit::LVW_PassaRegisto_Cima_Baixo(ListViewModel* lvwOriggem, bool blnParaCima, bool blnParaBaixo) const
{
    if (!lvwOriggem)
        return;
    ListViewModel& list = *lvwOriggem;
    if (blnParaCima) {
        const int selected = list.selectedRow();
        if (selected <= 0)
            return;  // nothing selected, or the first row: no downward step either
        listview::swapSubItems(list, selected - 1, selected);
        // The selection moves with the sub-items, while the rows' own texts stay in place.
        list.setSelectedRow(selected - 1);
    }
    // With both flags set, the up step runs first and the down step works from the new selection.
    // A selected row 3 therefore swaps with row 2 and back, ending where it began.
    if (blnParaBaixo) {
        const int selected = list.selectedRow();
        if (selected < 0 || selected + 1 >= list.itemCount())
            return;
        listview::swapSubItems(list, selected, selected + 1);
        list.setSelectedRow(selected + 1);
    }
}

void PelkToolkit::LVW_AcumularColuna(ListViewModel& lvwListita, qint16 intColunaAcumuladora) const
{
    const int valueColumn = intColunaAcumuladora;
    // valueColumn counts from 0, and column 0 is refused.
    if (valueColumn <= 0 || valueColumn >= lvwListita.columnHeaderCount())
        throw RaisedError(35600, u"Índice fora dos limites"_s);

    HourglassGuard hourglass;
    QPointer<ListViewModel> list(&lvwListita);
    // The key and order from before the merge are noted, so the list ends sorted as it was, with
    // sorting on.
    const int notedSortKey = list->SortKey();
    const ListSortOrder order = list->SortOrder();
    const qint32 decimals = ParametrosGerais().glngCasaDecQuant;
    list->setSorting(true, notedSortKey, order);
    letPendingEventsRun();

    // A pair is only found between neighbours: sort by each column in turn.
    for (int k = 0; list && k < list->columnHeaderCount(); ++k) {
        list->setSorting(true, k, order);
        letPendingEventsRun();
        // An empty list has nothing to merge (and would never hold one row).
        while (list && list->itemCount() > 1) {
            // Each merge rescans from the top because removal moves rows up. Rows (A, x, 2) and
            // (A, x, 3) with valueColumn 2 become one row holding the sum in column 2, formatted
            // to glngCasaDecQuant decimals.
            const std::optional<int> row = listview::firstMatchingPair(*list, valueColumn);
            if (!row)
                break;
            list->setText(*row, valueColumn,
                          listview::summedQuantityText(list->text(*row, valueColumn),
                                                       list->text(*row + 1, valueColumn), decimals));
            list->removeItem(*row + 1);
        }
    }
    if (!list)
        return;
    list->setSorting(true, notedSortKey, order);
    letPendingEventsRun();
}

} // namespace lv

namespace lv {

void PelkToolkit::Carrega_Lista_CamposESPCIAL(ListViewModel& lvwLisTTview, qint32 lngRegisto_LVW) const
{
    if (!listview::hasDateOrValueKey(lvwLisTTview))
        return;
    // A value of 0 means every row, shown with a progress bar; any other value is a single row
    // counted from 1.
    const bool allRows = lngRegisto_LVW == 0;
    if (!allRows && (lngRegisto_LVW < 0 || lngRegisto_LVW > lvwLisTTview.itemCount()))
        throw RaisedError(35600, u"Índice fora dos limites"_s);

    QPointer<ListViewModel> list(&lvwLisTTview);
    // Sorting is off while rewriting so rows keep their places. Afterwards it is turned on with
    // the same key and order, whatever it was before.
    list->setSorting(false, list->SortKey(), list->SortOrder());
    const int first = allRows ? 0 : lngRegisto_LVW - 1;
    const int last = allRows ? list->itemCount() - 1 : first;
    if (allRows)
        prgMenu(true, list->itemCount());
    {
        HourglassGuard hourglass;
        // The keys are taken once for all rows.
        const std::vector<QString> keys = listview::columnKeys(*list);
        for (int row = first; row <= last; ++row) {
            if (allRows) {
                prgMenu_Value();
                // The bar's event pass may have closed the list's window.
                if (!list || row >= list->itemCount())
                    break;
            }
            listview::reworkRow(*list, row, keys);
        }
    }
    if (list)
        list->setSorting(true, list->SortKey(), list->SortOrder());
    if (allRows)
        prgMenu(false, 0);
}

QString PelkToolkit::AcertaDecimais(InOut<QString> strValor) const
{
    *strValor = listview::withSixDecimals(*strValor, gstrSepDecimal);
    return *strValor;
}

} // namespace lv
