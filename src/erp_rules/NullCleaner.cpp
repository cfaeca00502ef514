#include "erp_rules/PelkErp.h"

#include "erp_rules/Catalogue.h"
#include "erp_rules/DbRaise.h"
#include "erp_rules/MenuProgress.h"
#include "erp_rules/RowNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/JobTransaction.h"
#include "platform/db/Recordset.h"
#include "toolkit/RaisedError.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace lv {

namespace {

enum class Blank { Text, Zero, Leave };

// What a Null of a column type becomes: the empty text, 0, or (dates,
// binary data and anything else) Null still, so no value is invented.
Blank blankOf(const QString& typeName)
{
    const QString t = typeName.toLower().section(u' ', 0, 0).section(u'(', 0, 0);
    static const QSet<QString> text = {u"char"_s, u"varchar"_s, u"nchar"_s, u"nvarchar"_s, u"text"_s,
                                       u"ntext"_s, u"sysname"_s, u"clob"_s};
    static const QSet<QString> numbers = {u"int"_s,     u"integer"_s, u"smallint"_s,   u"tinyint"_s,
                                          u"bigint"_s,  u"numeric"_s, u"decimal"_s,    u"money"_s,
                                          u"smallmoney"_s, u"float"_s, u"real"_s, u"double"_s, u"bit"_s};
    if (text.contains(t))
        return Blank::Text;
    if (numbers.contains(t))
        return Blank::Zero;
    return Blank::Leave;
}

// An empty text that binds as '' (a null QString binds as Null).
QString emptyText()
{
    return QStringLiteral("");
}

// Rows cleaned per commit: a commit per row made the cleaning forty times
// slower than the server's own update of each column.
constexpr int kCleanedRowsPerCommit = 5000;

// Hides the bar at the end, also when the cleaning raises.
class ShownBar {
public:
    ShownBar(const MenuProgress& bar, qint32 count) : m_bar(bar)
    {
        if (m_bar.prgMenu)
            m_bar.prgMenu(true, count);
    }
    ~ShownBar()
    {
        if (m_bar.prgMenu)
            m_bar.prgMenu(false, 0);
    }
    ShownBar(const ShownBar&) = delete;
    ShownBar& operator=(const ShownBar&) = delete;

    void step() const
    {
        if (m_bar.prgMenu_Value)
            m_bar.prgMenu_Value();
    }

private:
    const MenuProgress& m_bar;
};

struct Cleanable {
    QString column;
    QVariant blank;
};

// Whether the connection's last failure can be one row's (a refused value, a
// trigger, a constraint), so the next row may still be taken.
bool rowTied(const db::Connection& connection)
{
    return connection.takesStatements() && !db::failsEveryRow(connection.backend(), connection.lastError());
}

} // namespace

QVariant PelkErp::LimpaCamposNulos(db::Connection& Coneccao, const QString& strTabela, qint32 lngNumRegisto,
                                   const db::SqlFragment& strSQL_AND) const
{
    // The selection, once as the select's where clause, once as a condition
    // the updates go on from.
    db::Sql condition{QString(), QString()};
    db::Sql selected{QString(), QString()};
    QVariantList values;
    if (lngNumRegisto != 0) {
        condition = db::Sql(u" where Numregisto=?"_s, u" where Numregisto=?"_s);
        selected = db::Sql(u"Numregisto=? and "_s, u"Numregisto=? and "_s);
        values << lngNumRegisto;
    } else if (!strSQL_AND.isBlank()) {
        condition = db::Sql(u" where Numregisto>0 "_s, u" where Numregisto>0 "_s) + strSQL_AND.sql;
        selected = db::Sql(u"(Numregisto>0 "_s, u"(Numregisto>0 "_s) + strSQL_AND.sql + db::Sql(u") and "_s, u") and "_s);
        values = strSQL_AND.values;
    }
    if (!Coneccao.isOpen())
        return {};

    QString counted;
    const qint32 total = ContaRegistos_lng(strTabela, counted, strSQL_AND, &Coneccao);
    const ShownBar bar(menuProgress(), total);

    // Every step that fails is passed over; the bar is hidden at the end.
    if (!db::dialect::isPlainIdentifier(strTabela))
        return {};
    const db::Sql table = db::dialect::quoteName(strTabela);
    QList<catalogue::Column> listed;
    try {
        listed = catalogue::columnsOf(Coneccao, strTabela);
    } catch (const RaisedError&) {
        return {};
    }
    if (listed.isEmpty()) {
        // A table the server does not know has nothing to clean; one it
        // knows but does not describe would be left with its Nulls unseen.
        const db::Recordset rs = Coneccao.select(db::Sql(u"select * from "_s, u"select * from "_s) + table
                                                 + db::Sql(u" where 1=0"_s, u" where 1=0"_s));
        if (rs.isOpen() && !rs.failed())
            raise({-1, u"O catálogo não lista nenhuma coluna da tabela "_s + strTabela + u'.'});
        return {};
    }
    QString keyColumn;
    QStringList names;
    QList<Cleanable> cleanable;
    for (const catalogue::Column& c : listed) {
        names << c.name;
        const QString upper = c.name.toUpper();
        if (rownumbers::isRowNumberName(upper)) {
            if (keyColumn.isEmpty() || upper == u"NUMREGISTO"_s)
                keyColumn = c.name;
        } else if (upper != u"CONFPASSA"_s && db::dialect::isPlainIdentifier(c.name)) {
            const Blank blank = blankOf(c.typeName);
            if (blank != Blank::Leave)
                cleanable.append({c.name, blank == Blank::Text ? QVariant(emptyText()) : QVariant(0)});
        }
    }

    // The selected rows' numbers (read whole first: a server connection holds
    // one open result). A table without a row number is cleaned in one go.
    // SQLite's row id numbers every row, under a name the table's own columns
    // leave free: one of them named rowid would number the rows by its values.
    const db::Sql key = db::dialect::rowBatchKey(keyColumn, db::dialect::freeRowIdName(names));
    const bool keyed =
        !(Coneccao.backend() == db::Backend::Embedded ? key.embedded : key.sqlServer).isEmpty();
    std::vector<qint64> keys;
    qsizetype rowCount = 0;
    {
        const db::Sql read = keyed ? db::Sql(u"Select "_s, u"Select "_s) + key + db::Sql(u" from "_s, u" from "_s)
                                         + table + condition
                                   : db::Sql(u"Select * from "_s, u"Select * from "_s) + table + condition;
        db::Recordset rs = Coneccao.select(read, values);
        if (!rs.isOpen() || rs.failed())
            return {};
        for (; !rs.eof(); rs.moveNext()) {
            ++rowCount;
            bool ok = false;
            const qint64 rowKey = keyed ? rs.value(0).toLongLong(&ok) : 0;
            if (ok)
                keys.push_back(rowKey);
        }
        // Rows past a failed read would be left with their Nulls unseen.
        if (rs.failed())
            return {};
    }
    std::sort(keys.begin(), keys.end());

    // The rows of a column's statement: the selection, a range of them, and
    // the column still Null.
    const auto rowsOf = [&](const Cleanable& c, const db::Sql& rows) {
        return db::Sql(u" where "_s, u" where "_s) + selected + rows + db::dialect::quoteName(c.column)
               + db::Sql(u" is null"_s, u" is null"_s);
    };
    const auto update = [&](const Cleanable& c, const db::Sql& rows, const QVariantList& rowValues) {
        QVariantList params{c.blank};
        params += values;
        params += rowValues;
        return Coneccao.execute(db::Sql(u"update "_s, u"update "_s) + table + db::Sql(u" set "_s, u" set "_s)
                                    + db::dialect::quoteName(c.column) + db::Sql(u"=?"_s, u"=?"_s) + rowsOf(c, rows),
                                params);
    };
    // The rows of a numbered batch one at a time, by their numbers. False
    // when a failure every row would meet stopped them.
    const db::Sql byNumber = key + db::Sql(u"=? and "_s, u"=? and "_s);
    const auto eachNumbered = [&](const Cleanable& c, const qint64* batch, std::size_t batchSize) {
        for (std::size_t i = 0; i < batchSize; ++i) {
            if (!update(c, byNumber, {batch[i]}) && !rowTied(Coneccao))
                return false;
        }
        return true;
    };
    // The rows without a number one at a time, pinned by the table's key
    // (the row id on the embedded server). A table without a key cannot pin
    // a row: those rows keep their Nulls in the refused column.
    std::optional<QStringList> pin;
    const auto eachPinned = [&](const Cleanable& c, const db::Sql& range, const QVariantList& rangeValues) {
        if (!pin) {
            const db::DbResult<QStringList> columns = Coneccao.rowKeyColumns(strTabela);
            pin = columns.ok() ? *columns : QStringList();
        }
        if (pin->isEmpty())
            return true;
        QList<QVariantList> pinned;  // read whole first, as the numbers are
        {
            db::Recordset rs = Coneccao.select(db::dialect::rowKeys(strTabela, *pin) + rowsOf(c, range),
                                               values + rangeValues);
            for (; rs.isOpen() && !rs.eof(); rs.moveNext()) {
                QVariantList row;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    row << rs.value(i);
                pinned << row;
            }
            if (!rs.isOpen() || rs.failed())
                return false;
        }
        const db::Sql one = range + db::dialect::rowKeyCondition(*pin) + db::Sql(u" and "_s, u" and "_s);
        for (const QVariantList& row : std::as_const(pinned)) {
            if (!update(c, one, rangeValues + row) && !rowTied(Coneccao))
                return false;
        }
        return true;
    };

    // One update per column for each batch of rows, the batch one
    // transaction (inside the caller's, a part of it). The bar steps before a
    // batch begins, so windows that repaint or take input in between never
    // see a transaction open. False when a failure every row would meet
    // stopped the batch: it is undone, and its failure stays the connection's
    // error.
    const auto clean = [&](const db::Sql& range, const QVariantList& rangeValues, const qint64* batch,
                           std::size_t batchSize) {
        db::JobTransaction job(Coneccao);
        if (!job.begun())
            return false;
        for (const Cleanable& c : cleanable) {
            if (update(c, range, rangeValues))
                continue;
            // One row the database refuses (a trigger, a constraint) fails the
            // whole statement of its rows: they are cleaned again one at a
            // time, so every row the database takes is cleaned.
            if (!rowTied(Coneccao))
                return false;
            if (!(batch ? eachNumbered(c, batch, batchSize) : eachPinned(c, range, rangeValues)))
                return false;
        }
        return job.commit();
    };
    if (!keyed) {
        for (qsizetype i = 0; i < rowCount; ++i)
            bar.step();
        if (!cleanable.isEmpty() && rowCount > 0)
            clean(db::Sql(QString(), QString()), {}, nullptr, 0);
        return {};
    }
    const db::Sql range = key + db::Sql(u">=? and "_s, u">=? and "_s) + key + db::Sql(u"<=? and "_s, u"<=? and "_s);
    for (std::size_t first = 0; first < keys.size(); first += kCleanedRowsPerCommit) {
        const std::size_t last = std::min(keys.size(), first + kCleanedRowsPerCommit) - 1;
        for (std::size_t i = first; i <= last; ++i)
            bar.step();
        if (!cleanable.isEmpty() && !clean(range, {keys[first], keys[last]}, keys.data() + first, last - first + 1))
            return {};
    }
    // Rows without a number (SQL Server's row number may be Null; the rowid
    // never is) are cleaned together, as a table without a row number is.
    for (auto i = qsizetype(keys.size()); i < rowCount; ++i)
        bar.step();
    if (!cleanable.isEmpty() && qsizetype(keys.size()) < rowCount)
        (void)clean(key + db::Sql(u" is null and "_s, u" is null and "_s), {}, nullptr, 0);
    return {};
}

namespace {
MenuProgress& installedMenuProgress()
{
    static MenuProgress progress;
    return progress;
}
} // namespace

void setMenuProgress(MenuProgress progress)
{
    installedMenuProgress() = std::move(progress);
}

const MenuProgress& menuProgress()
{
    return installedMenuProgress();
}

} // namespace lv
