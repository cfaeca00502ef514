#pragma once

#include <QString>

#include <vector>

namespace lv {
class ListViewModel;
}

// Rebuilding the hidden sort columns of a list from the texts it shows.
namespace lv::listview {

// True when a column's key begins with "DATA" or "VALOR", in capitals.
bool hasDateOrValueKey(const ListViewModel& list);

// The keys of the columns that have one, in column order, at most 100.
std::vector<QString> columnKeys(const ListViewModel& list);

// Rewrites, in one row, every column whose caption is a key (letter case
// ignored) from the first column carrying that key on: a "DATA_" key gets
// the shown date as "yyyy-mm-dd" (a text that is no date leaves the cell as
// it was), a "VALOR_" key the shown amount in the hidden form the list
// filler writes (sortableValueText), so reworked and filled rows sort
// together.
void reworkRow(ListViewModel& list, int row, const std::vector<QString>& keys);

// A number text brought to six decimals: the last character that is no
// digit is the separator; a text without one gets `defaultSeparator` ("."
// when blank) and six zeros.
QString withSixDecimals(const QString& number, const QString& defaultSeparator);

} // namespace lv::listview
