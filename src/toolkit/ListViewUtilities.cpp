/*
 * Small steps the Pelk list members build on. Each works only on the ListViewModel and the values
 * it is given, and none keeps state between calls. Row appends happen inside an AppendBatch, so
 * views hear of them once. Errors are raised as lv::RaisedError, except a failed read, which
 * appendMovementTypes reports through its result.
 */
#include "toolkit/ListViewUtilities.h"

#include "platform/db/Recordset.h"
#include "toolkit/Decimal.h"
#include "toolkit/MainMod.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"
#include "toolkit/TextTools.h"

#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace lv::listview {
namespace {

RaisedError indexOutOfBounds()
{
    return RaisedError(35600, u"Índice fora dos limites"_s);
}

} // namespace

std::optional<qint64> leadingWhole(QStringView text)
{
    return decimal::roundHalfEvenToWhole(decimal::readLeading(text));
}

int checkedCount(const ListViewModel& list)
{
    int count = 0;
    for (int row = 0; row < list.itemCount(); ++row)
        count += list.isChecked(row) ? 1 : 0;
    return count;
}

qint16 nextOrderNumber(const ListViewModel& list, int column)
{
    // Column 0 is the row's own text, so it is rejected along with out-of-range columns.
    if (column <= 0 || column >= list.columnHeaderCount())
        throw indexOutOfBounds();
    Decimal maximum;
    for (int row = 0; row < list.itemCount(); ++row) {
        const Decimal value = decimal::readLeading(list.text(row, column));
        if (decimal::compare(value, maximum) > 0)
            maximum = value;
    }
    // One more, then rounded: a maximum of 1.5 gives 2.5 and so 2.
    qsizetype zeros = 0;
    // Leading zeros are skipped so only significant digits count toward the six-digit limit on the
    // int increment. For example, "0000123" counts three digits and becomes 124.
    while (zeros < maximum.whole.size() && maximum.whole.at(zeros) == u'0')
        ++zeros;
    if (maximum.whole.size() - zeros > 6)
        throw RaisedError::overflow();
    // Only the whole part grows and the fraction stays, so the rounding that follows sees values
    // such as 2.5.
    maximum.whole = QString::number(QStringView(maximum.whole).mid(zeros).toInt() + 1);
    const std::optional<qint64> next = decimal::roundHalfEvenToWhole(maximum);
    // A maximum of 32767 gives 32768, which raises overflow.
    if (!next || *next > std::numeric_limits<qint16>::max())
        throw RaisedError::overflow();
    return static_cast<qint16>(*next);
}

bool appendMovementTypes(ListViewModel& list, db::Recordset& records, const MovementTypeColumns& columns,
                         bool check)
{
    // The table's order is the column order after Codigo and Descricao. Unchosen fields take no
    // column, so choosing only afectaStk and afectaBanco puts them in columns 2 and 3.
    const std::pair<bool, QString> chosen[] = {
        {columns.modulo, u"Modulo"_s},         {columns.afectaCli, u"AfectaCli"_s},
        {columns.afectaFor, u"AfectaFor"_s},   {columns.afectaStk, u"AfectaSTK"_s},
        {columns.afectaCaixa, u"AfectaCAIXA"_s}, {columns.afectaBanco, u"AfectaBan"_s},
    };
    // The batch lives to the end of the function, so the views learn of all rows at once and a
    // sorted list sorts them then.
    ListViewModel::AppendBatch batch(list);
    std::vector<QString> cells;
    for (; !records.eof(); records.moveNext()) {
        cells = {records.text(u"Codigo"_s), records.text(u"Descricao"_s)};
        for (const auto& [wanted, field] : chosen) {
            if (wanted)
                cells.push_back(records.text(field));
        }
        const int row = list.addItem(cells);
        if (check)
            list.setChecked(row, true);
    }
    return !records.failed();
}

QString controlName(const ListViewModel& list)
{
    // A model with no name uses its parent's name; with neither, the result is empty.
    if (!list.objectName().isEmpty() || !list.parent())
        return list.objectName();
    return list.parent()->objectName();
}

QString widthKey(const QString& listName, int columnNumber)
{
    return listName + u'_' + QString::number(columnNumber);
}

QString widthText(double twips)
{
    return QString::number(twips, 'g', 15);
}

void appendCopy(const ListViewModel& from, ListViewModel& to, bool rows)
{
    for (int c = 0; c < from.columnHeaderCount(); ++c) {
        const ColumnHeader& source = from.columnHeader(c);
        // Keys and tags are not copied, and keyless columns never trigger the duplicate-key error.
        ColumnHeader copy;
        copy.Text = source.Text;
        copy.Width = source.Width;
        copy.Alignment = source.Alignment;
        to.addColumnHeader(copy);
    }
    if (!rows)
        return;
    ListViewModel::AppendBatch batch(to);
    std::vector<QString> cells;
    for (int row = 0; row < from.itemCount(); ++row) {
        cells.clear();
        for (int c = 0; c < from.columnHeaderCount(); ++c)
            cells.push_back(from.text(row, c));
        // A source with no columns still hands over each row's own text.
        if (cells.empty())
            cells.push_back(from.text(row, 0));
        const int added = to.addItem(cells);
        if (to.Checkboxes())
            to.setChecked(added, from.isChecked(row));
    }
}

void swapSubItems(ListViewModel& list, int rowA, int rowB)
{
    // Column 0 stays put, so each row keeps its own text along with its check, tag, colour and
    // bold.
    for (int c = 1; c < list.columnHeaderCount(); ++c) {
        const QString kept = list.text(rowA, c);
        list.setText(rowA, c, list.text(rowB, c));
        list.setText(rowB, c, kept);
    }
}

std::optional<int> firstMatchingPair(const ListViewModel& list, int valueColumn)
{
    const int columns = list.columnHeaderCount();
    // Only row and row+1 are compared, so matches depend on the current order. Fewer than two rows
    // give nullopt.
    for (int row = 0; row + 1 < list.itemCount(); ++row) {
        bool same = true;
        for (int c = 0; c < columns && same; ++c) {
            if (c != valueColumn)
                same = list.textView(row, c) == list.textView(row + 1, c);
        }
        if (same)
            return row;
    }
    return std::nullopt;
}

QString summedQuantityText(const QString& a, const QString& b, qint32 decimals)
{
    const Money first = MainMod::TextoParaMoeda(a, u","_s, u"."_s);
    const Money second = MainMod::TextoParaMoeda(b, u","_s, u"."_s);
    qint64 units = 0;
    // The sum is checked in Money units before formatting, so an overflow raises instead of
    // wrapping.
    if (qAddOverflow(first.units(), second.units(), &units))
        throw RaisedError::overflow();
    return text::trimBlanks(gQDiv().FDNum(Money::fromUnits(units), decimals, qint16(0), qint16(0), u","_s, u"."_s));
}

} // namespace lv::listview
