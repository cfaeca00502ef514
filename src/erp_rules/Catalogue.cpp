#include "erp_rules/Catalogue.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "session/dBASE.h"
#include "toolkit/RaisedError.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace lv::catalogue {

namespace {

[[noreturn]] void raise(const db::DbError& error)
{
    throw RaisedError(error.number, error.description);
}

db::Recordset open(db::Connection& connection, const db::Sql& sql)
{
    db::Recordset rs = connection.select(sql);
    if (!rs.isOpen() && rs.failed())
        raise(rs.error());
    return rs;
}

// A declared type of the embedded server, "varchar (50)" or "numeric(18,2)",
// split as sp_columns gives it.
Column fromDeclared(const QString& name, const QString& declared, bool notNull)
{
    static const QRegularExpression shape(u"^\\s*([^(]*?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"_s);
    Column c;
    c.name = name;
    c.nullable = !notNull;
    const QRegularExpressionMatch m = shape.match(declared);
    c.typeName = m.hasMatch() ? m.captured(1) : declared.trimmed();
    c.precision = m.captured(2);
    if (!m.captured(3).isEmpty()) {
        c.scale = m.captured(3);
        c.scaleKnown = true;
    }
    // The sizes SQL Server gives a type declared without one.
    const QString upper = c.typeName.toUpper();
    if (c.precision.isEmpty() && (upper == u"CHAR"_s || upper == u"VARCHAR"_s))
        c.precision = u"1"_s;
    if (c.precision.isEmpty() && (upper == u"NUMERIC"_s || upper == u"DECIMAL"_s)) {
        c.precision = u"18"_s;
        c.scale = u"0"_s;
        c.scaleKnown = true;
    }
    return c;
}

} // namespace

QList<Column> columnsOf(db::Connection& connection, const QString& table)
{
    QList<Column> columns;
    db::Recordset rs = open(connection, db::dialect::tableColumns(table));
    const bool embedded = connection.backend() == db::Backend::Embedded;
    for (; rs.isOpen() && !rs.eof(); rs.moveNext()) {
        if (embedded) {
            columns << fromDeclared(rs.text(u"name"_s), rs.text(u"type"_s), rs.value(u"notnull"_s).toInt() != 0);
            continue;
        }
        Column c;
        c.name = rs.text(u"COLUMN_NAME"_s);
        c.typeName = rs.text(u"TYPE_NAME"_s);
        c.precision = rs.text(u"PRECISION"_s);
        c.scaleKnown = !rs.isNull(u"SCALE"_s);
        c.scale = rs.text(u"SCALE"_s);
        c.nullable = rs.value(u"NULLABLE"_s).toInt() == 1;
        columns << c;
    }
    return columns;
}

QList<Index> indexesOf(db::Connection& connection, const QString& table)
{
    QList<Index> indexes;
    if (connection.backend() != db::Backend::Embedded) {
        // A table without indexes gives no result set at all.
        db::Recordset rs = open(connection, db::dialect::tableIndexes(table));
        for (; rs.isOpen() && !rs.eof(); rs.moveNext())
            indexes << Index{rs.text(u"index_name"_s), rs.text(u"index_keys"_s), rs.text(u"index_description"_s)};
        return indexes;
    }

    // SQL Server refuses an unknown table here; so does this.
    if (!dBASE::ExisteTabela(connection, table))
        raise({208, u"Invalid object name '"_s + table + u"'."_s});
    QList<std::pair<QString, bool>> listed;
    {
        db::Recordset rs = open(connection, db::dialect::tableIndexes(table));
        for (; rs.isOpen() && !rs.eof(); rs.moveNext())
            listed.append({rs.text(u"name"_s), rs.value(u"unique"_s).toInt() != 0});
    }
    for (const auto& [name, unique] : listed) {
        QStringList keys;
        db::Recordset rs = open(connection, db::dialect::indexColumns(name));
        for (; rs.isOpen() && !rs.eof(); rs.moveNext())
            keys << rs.text(u"name"_s);
        indexes << Index{name, keys.join(u", "_s),
                         unique ? u"nonclustered, unique located on PRIMARY"_s : u"nonclustered located on PRIMARY"_s};
    }
    return indexes;
}

} // namespace lv::catalogue
