/*
 * Turns a grid column-definition string into one header row plus a width and an optional alignment
 * per column, and loads the distinct values of one or two table fields into a combo. headerPlan
 * splits on "/" and then ",", and makes two passes over the segments: the first builds the caption
 * row, the second collects layouts until a captioned segment lacks width and alignment.
 * loadDistinct checks the names, clears the combo, lets pending events run, then adds one item per
 * record through itemOf while the combo stays alive. Screen font families come from a source held
 * in one function-local static and installed through setScreenFontSource.
 */
#include "toolkit/GridHelpers.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "toolkit/ListViewUtilities.h"
#include "toolkit/PendingEvents.h"
#include "toolkit/RaisedError.h"
#include "toolkit/TextTools.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace lv::grid {
namespace {

// splitTrimmed yields QVariants, and each is turned into text here so callers can index the pieces
// directly.
QStringList trimmedPieces(const QString& text, const QString& separator)
{
    QStringList pieces;
    for (const QVariant& piece : text::splitTrimmed(text, separator))
        pieces.append(piece.toString());
    return pieces;
}

std::optional<FlexAlignment> alignmentOf(const QString& field)
{
    // The match is case-sensitive, so "c" or "d" gives nullopt, which headerPlan keeps as "leave
    // the alignment as it was".
    if (field.isEmpty() || field == u"E"_s)
        return FlexAlignment::LeftCenter;
    if (field == u"C"_s)
        return FlexAlignment::CenterCenter;
    if (field == u"D"_s)
        return FlexAlignment::RightCenter;
    return std::nullopt;
}

// A field without a leading number, or one outside the qint32 range, raises the overflow error, so
// a width never wraps.
qint32 widthOf(const QString& field)
{
    const std::optional<qint64> whole = listview::leadingWhole(field);
    if (!whole || *whole > std::numeric_limits<qint32>::max() || *whole < std::numeric_limits<qint32>::min())
        throw RaisedError::overflow();
    return static_cast<qint32>(*whole);
}

} // namespace

// Column 0 and negative numbers select every column from 0 to columnCount - 1; for example column
// 3 gives {3}, and column 0 with 4 columns gives {0, 1, 2, 3}.
std::vector<int> cellColumns(int column, int columnCount)
{
    if (column > 0)
        return {column};
    std::vector<int> all;
    for (int c = 0; c < columnCount; ++c)
        all.push_back(c);
    return all;
}

HeaderPlan headerPlan(const QString& definitions)
{
    HeaderPlan plan;
    const QStringList segments = trimmedPieces(definitions, u"/"_s);
    // For example "Cod,800,E/Nome,2000,C" gives the header row "Cod\tNome\t" and the layouts {0,
    // 800, LeftCenter} and {1, 2000, CenterCenter}.
    for (int i = 0; i < segments.size(); ++i) {
        const QStringList pieces = trimmedPieces(segments.at(i), u","_s);
        if (!pieces.at(0).isEmpty())
            plan.headerRow += pieces.at(0) + u'\t';
    }
    // The second pass is separate so that the header row holds every caption even when a short
    // segment stops the layouts.
    for (int i = 0; i < segments.size(); ++i) {
        const QStringList pieces = trimmedPieces(segments.at(i), u","_s);
        if (pieces.at(0).isEmpty())
            continue;
        // The zero-based index is recorded and later segments get no layout; raising is left to
        // the caller, once the row and the earlier columns are applied.
        if (pieces.size() < 3) {
            plan.shortSegment = i;
            break;
        }
        // The column is the segment's index, blank segments included, so a blank segment leaves a
        // gap in the column numbers; widthOf may raise here first.
        plan.columns.push_back({i, widthOf(pieces.at(1)), alignmentOf(pieces.at(2))});
    }
    return plan;
}

void raiseShortSegment(int segment)
{
    // The message counts from one, so segment index 0 is reported as 1.
    throw RaisedError(9, u"Índice fora do intervalo: o segmento %1 não tem largura e alinhamento"_s.arg(segment + 1));
}

} // namespace lv::grid

namespace lv::combo {
namespace {

// Error 5, naming the kind of name and quoting the rejected text.
RaisedError notAName(const QString& what, const QString& name)
{
    return RaisedError(5, u"Nome de %1 inválido: \"%2\""_s.arg(what, name));
}

// The static is built on first use and stays empty until a source is installed.
std::function<QStringList()>& fontSource()
{
    static std::function<QStringList()> source;
    return source;
}

} // namespace

// The first piece that is not a plain identifier raises, so a partial list is never returned.
QStringList fieldNames(const QString& fields)
{
    QStringList names;
    for (const QVariant& piece : text::splitTrimmed(fields, u","_s)) {
        const QString name = piece.toString();
        if (!db::dialect::isPlainIdentifier(name))
            throw notAName(u"campo"_s, name);
        names.append(name);
    }
    return names;
}

void checkTableName(const QString& table)
{
    if (!db::dialect::isPlainIdentifier(table))
        throw notAName(u"tabela"_s, table);
}

// Fields and table go into the statement as text, while where and unionClause are appended as Sql
// pieces; the same list orders the result, for example {"Codigo","Descricao"} and "Tab" give "...
// Codigo,Descricao from Tab With (NoLock) ... order by Codigo,Descricao".
db::Sql distinctSelect(const QStringList& fields, const QString& table, const db::Sql& where,
                       const db::Sql& unionClause)
{
    const QString list = fields.join(u',');
    return db::Sql(u"Select Distinct "_s + list + u" from "_s + table + u" With (NoLock) "_s) + where + unionClause
           + db::Sql(u" order by "_s + list);
}

// The second field is read through record.text by its name, not by value(1); for example 12 and
// "Caixa" give "12 - Caixa".
std::optional<QString> itemOf(const db::Recordset& record, int fieldCount)
{
    if (fieldCount > 2 || record.value(0).isNull())
        return std::nullopt;
    if (fieldCount == 1)
        return record.value(0).toString();
    return record.value(0).toString() + u" - "_s + record.text(record.fieldName(1));
}

void loadDistinct(const ComboTarget& combo, const QString& strCampo, const QString& strTabela,
                  db::Connection& connection, const db::Sql& where, const db::Sql& unionClause)
{
    // A closed connection or blank field or table text returns quietly, before the combo is
    // touched.
    if (!connection.isOpen())
        return;
    if (text::trimBlanks(strCampo).isEmpty() || text::trimBlanks(strTabela).isEmpty())
        return;
    // The name checks can raise before the combo is cleared, so a bad name leaves the combo's
    // items in place.
    const QStringList fields = fieldNames(strCampo);
    const QString table = text::trimBlanks(strTabela);
    checkTableName(table);

    // The event pass may close the combo's window, so alive() is asked afterwards; more than two
    // fields stop here and leave the combo empty.
    combo.clearAndRepaint();
    letPendingEventsRun();
    if (!combo.alive() || fields.size() > 2)
        return;
    db::Recordset records = connection.select(distinctSelect(fields, table, where, unionClause));
    // A select that did not open or that failed leaves the combo empty without raising.
    if (!records.isOpen() || records.failed())
        return;
    // Records whose first field is null are skipped, and the loop stops as soon as the combo is
    // gone.
    for (; !records.eof() && combo.alive(); records.moveNext()) {
        if (const std::optional<QString> item = itemOf(records, static_cast<int>(fields.size())))
            combo.addItem(*item);
    }
}

void setScreenFontSource(std::function<QStringList()> source)
{
    fontSource() = std::move(source);
}

QStringList screenFontFamilies()
{
    return fontSource() ? fontSource()() : QStringList();
}

} // namespace lv::combo
