/*
 * Reads a table's columns and indexes from either backend's catalogue and turns them into creation
 * scripts. columnsOf and indexesOf take the server's catalogue rows, or the embedded backend's
 * declared types and index lists reshaped into the same Column and Index fields, so creationScript
 * and indexScript work on one form for both. Every query goes through open, which raises the
 * recordset's error when the query did not open.
 */
#include "erp_rules/Catalogue.h"

#include "erp_rules/DbRaise.h"
#include "erp_rules/RowNumbers.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "session/dBASE.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace lv::catalogue {

namespace {

db::Recordset open(db::Connection& connection, const db::Sql& sql)
{
    db::Recordset rs = connection.select(sql);
    // A recordset that is closed without failing (no result set) is returned as is; the callers'
    // loops then read nothing.
    if (!rs.isOpen() && rs.failed())
        raise(rs.error());
    return rs;
}

// A declared type of the embedded server, "varchar (50)" or "numeric(18,2)",
// split as sp_columns gives it.
Column fromDeclared(const QString& name, const QString& declared, bool notNull)
{
    // Captures the type name, then an optional precision and an optional scale in parentheses:
    // "numeric(18,2)" gives numeric, 18 and 2, and "varchar (50)" gives varchar and 50.
    static const QRegularExpression shape(u"^\\s*([^(]*?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"_s);
    Column c;
    c.name = name;
    c.nullable = !notNull;
    const QRegularExpressionMatch m = shape.match(declared);
    // A declared text the pattern does not match is kept whole as the type name, with no size.
    c.typeName = m.hasMatch() ? m.captured(1) : declared.trimmed();
    c.precision = m.captured(2);
    if (!m.captured(3).isEmpty()) {
        c.scale = m.captured(3);
        c.scaleKnown = true;
    }
    // The sizes SQL Server gives a type declared without one.
    const QString upper = c.typeName.toUpper();
    // A bare "varchar" gets precision 1, and a bare "decimal" gets 18 with scale 0.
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
            // Embedded rows give a not-null flag, so nullable is its inverse; their scale is known
            // only when the declared type had one.
            columns << fromDeclared(rs.text(u"name"_s), rs.text(u"type"_s), rs.value(u"notnull"_s).toInt() != 0);
            continue;
        }
        Column c;
        c.name = rs.text(u"COLUMN_NAME"_s);
        c.typeName = rs.text(u"TYPE_NAME"_s);
        c.precision = rs.text(u"PRECISION"_s);
        // A Null SCALE leaves scaleKnown false, which creationScript reads as keeping the previous
        // column's scale.
        c.scaleKnown = !rs.isNull(u"SCALE"_s);
        c.scale = rs.text(u"SCALE"_s);
        c.nullable = rs.value(u"NULLABLE"_s).toInt() == 1;
        columns << c;
    }
    raiseIfFailed(rs);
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
        raiseIfFailed(rs);
        return indexes;
    }

    // SQL Server refuses an unknown table here; so does this.
    if (!dBASE::ExisteTabela(connection, table))
        raise({208, u"Invalid object name '"_s + table + u"'."_s});
    // Each index's name and uniqueness are collected first; its key columns are then read with a
    // query of their own.
    QList<std::pair<QString, bool>> listed;
    {
        db::Recordset rs = open(connection, db::dialect::tableIndexes(table));
        for (; rs.isOpen() && !rs.eof(); rs.moveNext())
            listed.append({rs.text(u"name"_s), rs.value(u"unique"_s).toInt() != 0});
        raiseIfFailed(rs);
    }
    for (const auto& [name, unique] : listed) {
        QStringList keys;
        db::Recordset rs = open(connection, db::dialect::indexColumns(name));
        for (; rs.isOpen() && !rs.eof(); rs.moveNext())
            keys << rs.text(u"name"_s);
        raiseIfFailed(rs);
        // Keys are joined with ", " and the description uses the server's wording, so indexScript
        // finds "unique" in rows from either backend.
        indexes << Index{name, keys.join(u", "_s),
                         unique ? u"nonclustered, unique located on PRIMARY"_s : u"nonclustered located on PRIMARY"_s};
    }
    return indexes;
}

namespace {

// The spelling a row-number column takes as a table's identity.
QString identitySpelling(const QString& column)
{
    const QString upper = column.toUpper();
    if (upper == u"RECORD"_s)
        return u"Record"_s;
    if (upper == u"ID"_s)
        return u"ID"_s;
    if (upper == u"NUMREGSITO"_s)
        return u"NumRegsito"_s;
    // Any name not matched above is spelled NumRegisto.
    return u"NumRegisto"_s;
}

} // namespace

db::Sql creationScript(const QString& table, const QList<Column>& columns)
{
    if (columns.isEmpty())
        return {QString(), QString()};
    QString identity;
    QString scale;  // a Null scale keeps the one of an earlier column
    QList<db::dialect::ScriptColumn> pieces;
    for (const Column& c : columns) {
        QString type = c.typeName;
        const QString upper = type.toUpper();
        // Any type starting with NUMERIC, such as "numeric() identity", becomes plain numeric.
        if (upper.left(7) == u"NUMERIC"_s)
            type = u"numeric"_s;
        else if (upper == u"NVARCHAR"_s)
            type = u"varchar"_s;
        else if (upper == u"NTEXT"_s)
            type = u"text"_s;
        // The scale is taken before the row-number check, so the row-number column's scale can
        // still carry over to later numeric columns.
        if (c.scaleKnown)
            scale = c.scale;
        if (rownumbers::isRowNumberName(c.name)) {
            identity = identitySpelling(c.name);
            continue;
        }
        const QString sized = type.toUpper();
        QString size;
        if (sized == u"CHAR"_s || sized == u"VARCHAR"_s)
            size = u" ("_s + c.precision + u") "_s;
        else if (sized == u"NUMERIC"_s)
            size = u" ("_s + c.precision + u',' + scale + u") "_s;
        pieces << db::dialect::ScriptColumn{c.name, type, size, c.nullable};
    }
    if (identity.isEmpty())
        identity = u"NumRegisto"_s;
    return db::dialect::createTableScript(table, identity, pieces);
}

db::Sql indexScript(const QString& table, const QList<Index>& indexes, QString& scripted)
{
    db::Sql script{QString(), QString()};
    for (const Index& index : indexes) {
        // Keys that, trimmed, are a row-number name alone stand for the primary key the creation
        // script already makes.
        if (rownumbers::isRowNumberName(index.keys.trimmed()))
            continue;
        scripted += u';' + index.name;
        QStringList keys = index.keys.split(u',');
        for (QString& k : keys)
            k = k.trimmed();
        // The test is case-sensitive, so only a lowercase "unique" in the description makes a
        // unique index.
        script += db::dialect::createIndexScript(index.name, table, keys, index.description.contains(u"unique"_s));
    }
    return script;
}

} // namespace lv::catalogue
