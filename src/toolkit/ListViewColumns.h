#pragma once

#include "toolkit/ListViewModel.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// Column-definition strings: segments ended by "/", each holding caption,
// width (twips), alignment, key and field tag separated by ",".
namespace lv::listview {

// A date or value column gets a hidden twin after all visible columns, whose
// text sorts in the order of the dates or amounts.
inline constexpr int kMaxSortColumns = 40;

struct ColumnSegment {
    QString caption;
    QString width;
    QString alignment;  // holds only the last character written
    QString key;
    QString tag;
};

// The segments of a definition string; a missing final "/" is taken as
// added, fields past the fifth are dropped.
std::vector<ColumnSegment> readSegments(QStringView definitions);

// Only the last character counts: E/D/C in either case or the digits 0/1/2;
// anything else is left.
ListColumnAlignment alignmentOf(QStringView field);

// The number a width field begins with; none or a negative one gives 0.
double widthOf(QStringView field);

enum class SortColumnKind { None, Date, Value };

// "DATA" or "VALOR" in either case, nothing around it.
SortColumnKind sortColumnKindOf(const QString& key);

// Clears rows and columns and sets the look every built list has.
void resetList(ListViewModel& list);

// Adds the columns of a definition string to a list. Raises lv::RaisedError
// 35602 for a key already taken and 9 past kMaxSortColumns date and value
// columns; the columns added before the failure stay.
void addColumns(ListViewModel& list, QStringView definitions);

// The column that sorts for a clicked column: the hidden twin of a date or
// value column (found by its caption), else none.
std::optional<int> sortTwinOf(const ListViewModel& list, int column);

// Takes a trailing "(Des.)" or "(Asc.)" off every caption (trimming the
// caption's blanks then).
void removeSortMarks(ListViewModel& list);

} // namespace lv::listview
