#pragma once

#include "toolkit/Money.h"

#include <QString>
#include <QVariant>

namespace lv {

class ListViewModel;

namespace db {
class Connection;
class Recordset;
} // namespace db

// The modes of the list filler, by the names the windows use.
inline const QString AccaoRecarregar;                           // remove all rows, then append
inline const QString AccaoActualizar = QStringLiteral("A");    // write into the selected row
inline const QString AccaoNovo = QStringLiteral("N");          // append, select and show each row

namespace listview {

enum class FillMode { Reload, Update, New, Append };

// "" exactly, "A" and "N" in either case; any other text appends.
FillMode fillModeOf(const QString& strAcciones);

// The hidden sort text of an amount, 21 characters for every amount the
// money type holds: four decimals, padded with "0" to 16 whole places
// (1234.5 -> 0000000000001234.5000). A negative amount is written as "-" and
// the nines' complement of its 15 whole digits and decimals
// (-12 -> -999999999999987.9999), so that texts sort as the amounts do.
QString sortableValueText(Money value);

// The cells of a value column: the field's money value (lv::RaisedError 13
// for one that is no number, 6 out of range), shown as QDiv.FDNum writes it
// given only the decimals, blanks trimmed.
Money moneyOfField(const QVariant& value);
QString shownValueText(Money value, qint32 decimals);

// A date column's shown text: QDiv.GData of the field's text.
QString shownDateText(const QString& stored);

// A list filler needs a main connection that was set up at least once.
bool hasConnectionText(const db::Connection& connection);

// Writes the records of an open result into the list by its columns' tags
// and keys; see Pelk.CarregaLVW_GERAL. Raises lv::RaisedError on the first
// failure, a read that failed part way included; the rows written before it
// stay.
void fillRows(ListViewModel& list, db::Recordset& records, FillMode mode, bool checkRows, qint32 moneyDecimals);

} // namespace listview
} // namespace lv
