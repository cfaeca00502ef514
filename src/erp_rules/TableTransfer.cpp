#include "erp_rules/PelkErp.h"

#include "erp_rules/DbRaise.h"
#include "erp_rules/RowNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"
#include "toolkit/Decimal.h"
#include "toolkit/RaisedError.h"

#include <QSqlField>

using namespace Qt::StringLiterals;

namespace lv {

namespace {

// Room of the column-name list: positions 0 to 500.
constexpr int kMaxColumns = 501;

// Rows kept per commit: each commit costs the server a write to disk, so a
// commit per row made a copy two orders of magnitude slower than the server's
// own insert-select.
constexpr int kRowsPerCommit = 5000;

// Inserts rows in batches, each batch one transaction of the destination. A
// row the destination refuses ends the copy with the rows before it kept,
// as when each row was kept at once.
class BatchedInsert {
public:
    BatchedInsert(db::Connection& destination, db::Sql insert)
        : m_destination(destination), m_text(std::move(insert)), m_insert(destination.prepareStatement(m_text))
    {
        if (!m_insert.isPrepared())
            raise(m_insert.error());
        // A caller's own transaction stays the caller's: the rows go into it,
        // and its commit or rollback decides what is kept.
        m_own = !m_destination.inTransaction() && m_destination.beginTransaction();
    }
    // Rows copied until a failure stay copied.
    ~BatchedInsert() { keepBatch(); }
    BatchedInsert(const BatchedInsert&) = delete;
    BatchedInsert& operator=(const BatchedInsert&) = delete;

    void add(QVariantList values)
    {
        if (!m_insert.run(values)) {
            const db::DbError refused = m_insert.error();
            keepBatch();
            raise(refused);
        }
        if (!m_own)
            return;
        m_batch.append(std::move(values));
        if (m_batch.size() >= kRowsPerCommit) {
            keepBatch();
            m_own = m_destination.beginTransaction();
        }
    }

    void finish()
    {
        if (m_own && !keepBatch())
            raise(m_destination.lastError());
    }

private:
    // Commits the open batch. When the server ended the transaction itself
    // (a refused row can do that), the batch's rows are written again.
    bool keepBatch()
    {
        if (!m_own)
            return true;
        m_own = false;
        if (m_destination.commit()) {
            m_batch.clear();
            return true;
        }
        const QList<QVariantList> again = std::exchange(m_batch, {});
        if (!m_destination.isOpen())
            return false;
        // The way back to autocommit may have reopened the connection, which
        // leaves the prepared insert behind on the old handle.
        m_insert = m_destination.prepareStatement(m_text);
        if (!m_insert.isPrepared() || !m_destination.beginTransaction())
            return false;
        for (const QVariantList& row : again) {
            if (!m_insert.run(row)) {
                m_destination.rollback();
                return false;
            }
        }
        return m_destination.commit();
    }

    db::Connection& m_destination;
    db::Sql m_text;
    db::Statement m_insert;
    QList<QVariantList> m_batch;
    bool m_own = false;
};

bool isWholeNumber(const QMetaType& type)
{
    switch (type.id()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// SQLite's rule: a column whose declared type holds "INT" keeps whole
// numbers as integers, and a number text past 64 bits as a float.
bool takesIntegers(const QString& declared) { return declared.contains(u"int"_s, Qt::CaseInsensitive); }

// The SQL Server type such a column stands for, as its overflow error names it.
QString sqlServerWholeType(const QString& declared)
{
    const QString type = declared.trimmed().toLower();
    for (const QString& name : {u"bigint"_s, u"smallint"_s, u"tinyint"_s}) {
        if (type.startsWith(name))
            return name;
    }
    return u"int"_s;
}

// How a value of the source goes into its destination column.
enum class Carry {
    Exact,  // as read, a decimal as its exact text
    Number, // as value() gives it, a decimal as a double
    Whole,  // a decimal into a whole-number column: see wholeOfDecimal
};

// SQL Server converts no text with a fraction ('12.00') to an int, and a
// double loses whole values past 2^53: a whole decimal goes as a 64-bit
// integer, past 64 bits as its digits (which SQL Server converts or
// refuses); one with a fraction goes as a number. The embedded server would
// keep those digits as a float: refusedAs names the column's type there, and
// the row is refused with SQL Server's error.
QVariant wholeOfDecimal(const db::Recordset& source, int at, const QString& refusedAs)
{
    const std::optional<Decimal> read = decimal::readPlain(source.exactValue(at).toString());
    if (!read || !read->isWhole())
        return source.value(at);
    if (const std::optional<qint64> whole = decimal::toWhole(*read))
        return *whole;
    if (!refusedAs.isEmpty())
        raise({8115, u"Arithmetic overflow error converting numeric to data type "_s + refusedAs + u'.'});
    return decimal::writePlain(*read);
}

// Between two connections of the embedded server the values go from the
// source's result to the insert as they are, without a conversion per value.
void copyWithinEmbedded(const QString& table, const db::Sql& select, const db::SqlFragment& strSQL,
                        db::Connection& from, db::Connection& to, const QStringList& columns,
                        const std::function<void()>& step)
{
    db::SqliteRowCopy copy(from.database(), select.embedded, strSQL.values, to.database(),
                           db::dialect::insertRow(table, columns).embedded);
    if (!copy.isPrepared())
        raise({-1, copy.error()});
    std::vector<int> sources;
    QString missing;
    for (const QString& column : columns) {
        sources.push_back(copy.sourceColumn(column));
        if (sources.back() < 0 && missing.isEmpty())
            missing = column;
    }
    copy.setSources(std::move(sources));

    // Inside the caller's transaction the rows go into it.
    bool own = !to.inTransaction() && to.beginTransaction();
    // Every step on SQLite's handles is bounded by its connection's command
    // time-out, as the connection's own statements are.
    const auto written = [&](bool ok) { return ok ? db::DbError{} : db::DbError{copy.errorCode(), copy.error()}; };
    // Commits the open batch; when the destination lost its transaction (a
    // refused row can end it), the batch's rows are written again.
    const auto keep = [&]() -> bool {
        if (!own)
            return true;
        own = false;
        bool kept = to.commit();
        if (!kept)
            kept = to.isOpen() && to.beginTransaction()
                   && !to.callOnHandle([&] { return written(copy.rewrite()); }).isError() && to.commit();
        copy.forget();
        return kept;
    };
    int inBatch = 0;
    for (;;) {
        bool more = false;
        const db::DbError unread = from.callOnHandle([&] {
            more = copy.next();
            return more || copy.error().isEmpty() ? db::DbError{} : db::DbError{-1, copy.error()};
        });
        if (unread.isError()) {
            keep();
            raise(unread);
        }
        if (!more)
            break;
        step();
        if (!missing.isEmpty()) {
            keep();
            raise({-1, u"A origem de "_s + table + u" não tem a coluna "_s + missing + u'.'});
        }
        // The database's own number and text reach the caller.
        if (const db::DbError refused = to.callOnHandle([&] { return written(copy.write(own)); });
            refused.isError()) {
            keep();
            raise(refused);
        }
        if (own && ++inBatch >= kRowsPerCommit) {
            if (!keep())
                raise(to.lastError());
            own = to.beginTransaction();
            inBatch = 0;
        }
    }
    if (!keep())
        raise(to.lastError());
}

} // namespace

bool PelkErp::transferTables(const QString& strTabela, const db::SqlFragment& strSQL, db::Connection& ConnOrigem,
                             db::Connection& ConnDestino, const TransferProgress& bar) const
{
    if (!db::dialect::isPlainIdentifier(strTabela))
        raise({-1, u"'"_s + strTabela + u"' não é um nome simples de tabela."_s});
    QString counted = rownumbers::rowNumberColumn(strTabela, rownumbers::Use::Transfer);
    const db::Sql table = db::dialect::quoteName(strTabela);

    // The destination's columns decide what is copied; its row numbers are its own.
    QStringList columns;
    QList<QMetaType> types;  // the destination columns' own, for the Nulls bound to them
    // On the embedded server, the type named when a column of integer
    // affinity is sent a whole number past 64 bits; empty for other columns.
    QStringList integerTypes;
    {
        db::Recordset rs = ConnDestino.select(db::Sql(u"select * from "_s, u"select * from "_s) + table
                                              + db::Sql(u" where 1=0"_s, u" where 1=0"_s));
        raiseIfNotOpen(rs);
        const QSqlRecord record = rs.record();
        if (record.count() > kMaxColumns)
            throw RaisedError::subscriptOutOfRange();
        for (int i = 0; i < record.count(); ++i) {
            if (!rownumbers::isRowNumberName(record.fieldName(i))) {
                columns << record.fieldName(i);
                types << record.field(i).metaType();
                const QString declared = rs.declaredType(i);
                integerTypes << (takesIntegers(declared) ? sqlServerWholeType(declared) : QString());
            }
        }
    }

    bar.setValue(0);
    const qint32 total = ContaRegistos_lng(strTabela, counted, {}, &ConnOrigem);
    bar.setMaximum(total + 1);

    const db::Sql rest = db::Sql(u" "_s, u" "_s) + strSQL.sql;
    if (!columns.isEmpty() && ConnOrigem.backend() == db::Backend::Embedded
        && ConnDestino.backend() == db::Backend::Embedded && ConnOrigem.isOpen() && ConnDestino.isOpen()) {
        copyWithinEmbedded(strTabela, db::Sql(u"select * from "_s, u"select * from "_s) + table + rest, strSQL,
                           ConnOrigem, ConnDestino, columns, [&] { bar.setValue(bar.value() + 1); });
        bar.setValue(0);
        return true;
    }
    // Long columns come whole: the driver cannot read a long text.
    db::Recordset source = ConnOrigem.selectTable(strTabela, rest, strSQL.values);
    raiseIfNotOpen(source);
    if (columns.isEmpty()) {
        for (; !source.eof(); source.moveNext())
            bar.setValue(bar.value() + 1);
        if (source.failed())
            raise(source.error());
        bar.setValue(0);
        return true;
    }
    std::vector<int> fields;
    // A decimal goes as its exact text, a double would lose digits; into a
    // whole-number column as a whole number.
    std::vector<Carry> carries;
    QString missing;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        fields.push_back(source.fieldIndex(columns.at(i)));
        if (fields.back() < 0 && missing.isEmpty())
            missing = columns.at(i);
        // Qt's driver gives an embedded "bigint" column as a text column.
        if (!isWholeNumber(types.at(i)) && integerTypes.at(i).isEmpty())
            carries.push_back(Carry::Exact);
        else
            carries.push_back(source.isDecimal(fields.back()) ? Carry::Whole : Carry::Number);
    }
    BatchedInsert rows(ConnDestino, db::dialect::insertRow(strTabela, columns));
    for (; !source.eof(); source.moveNext()) {
        bar.setValue(bar.value() + 1);
        // The row is counted, then found to lack a column the destination has.
        if (!missing.isEmpty())
            raise({-1, u"A origem de "_s + strTabela + u" não tem a coluna "_s + missing + u'.'});
        QVariantList values;
        values.reserve(qsizetype(fields.size()));
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int at = fields[i];
            QVariant value = carries[i] == Carry::Exact ? source.exactValue(at)
                             : carries[i] == Carry::Whole ? wholeOfDecimal(source, at, integerTypes.at(qsizetype(i)))
                                                          : source.value(at);
            // A value the driver could not read would go in as Null.
            if (!value.isValid())
                raise(source.error());
            // A Null read is a text Null, which SQL Server refuses for a binary
            // column (257): it goes in as a Null of the destination column's type.
            const QMetaType type = types.at(qsizetype(i));
            if (value.isNull() && type.isValid())
                value = QVariant(type);
            values.append(std::move(value));
        }
        rows.add(std::move(values));
    }
    // A read cut short ends the copy as a refused row does: the rows before
    // it stay, and the caller hears of it.
    if (source.failed())
        raise(source.error());
    rows.finish();
    source.close();
    bar.setValue(0);
    return true;
}

} // namespace lv
