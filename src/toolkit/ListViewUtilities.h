#pragma once

#include "toolkit/ListViewModel.h"
#include "toolkit/Money.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace lv::db {
class Recordset;
}

// Small steps of the list-view utilities of Pelk, on the list kit's model.
// Rows and columns count from 0 here; the Pelk members take the numbers their
// callers give.
namespace lv::listview {

// The number a text begins with ("." as the point, 0 when none) rounded to a
// whole number, a half going to the even one; nullopt when it does not fit.
std::optional<qint64> leadingWhole(QStringView text);

// The rows whose check mark is set.
int checkedCount(const ListViewModel& list);

// The largest number that column `column`'s texts begin with, above 0, plus
// one; 1 when there is none. Raises lv::RaisedError 35600 for a column that
// is no sub-item, 6 when the result does not fit 16 bits.
qint16 nextOrderNumber(const ListViewModel& list, int column);

// The fields of TabTipoMov the movement-type list may show after Codigo and
// Descricao, each in the next column when chosen.
struct MovementTypeColumns {
    bool modulo = false;
    bool afectaCli = false;
    bool afectaFor = false;
    bool afectaStk = false;
    bool afectaCaixa = false;
    bool afectaBanco = false;
};

// Appends a row per record: Codigo, Descricao, then the chosen fields in
// consecutive columns (a null field leaves its cell empty). False when the
// read failed part way: the rows appended are not the whole result.
bool appendMovementTypes(ListViewModel& list, db::Recordset& records, const MovementTypeColumns& columns,
                         bool check);

// The list's control name: its own object name, or its view's.
QString controlName(const ListViewModel& list);
// The settings key of a column's width (column 1 is the first).
QString widthKey(const QString& listName, int columnNumber);
// A width in twips as the settings keep it: no decimal part when whole.
QString widthText(double twips);

// Appends the columns of `from` (caption, width, alignment) to `to` and, when
// `rows`, a row per row of `from` with its texts by position and, when `to`
// has check boxes, its check mark.
void appendCopy(const ListViewModel& from, ListViewModel& to, bool rows);

// Swaps the texts of every column but the first between two rows.
void swapSubItems(ListViewModel& list, int rowA, int rowB);

// The first row whose texts equal those of the row below it in every column
// but `valueColumn`, letter case counting; nullopt when no neighbours match.
std::optional<int> firstMatchingPair(const ListViewModel& list, int valueColumn);

// The sum of two shown quantities ("," grouping, "." point) as the list
// writes it: grouped, `decimals` decimals, no blanks around. Raises
// lv::RaisedError 6 when the sum does not fit.
QString summedQuantityText(const QString& a, const QString& b, qint32 decimals);

} // namespace lv::listview
