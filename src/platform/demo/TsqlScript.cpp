/*
 * Turns the demo content into one T-SQL script that creates the login, each database and its
 * tables, loads the rows, and makes the login an owner where granted. demoTsqlScript walks the
 * databases and tables in order. appendTable emits each table's CREATE TABLE, its unique indexes,
 * batched INSERTs and a closing GO. Identifiers pass through `name` and texts through `literal`,
 * so brackets and quotes inside them survive.
 */
#include "platform/demo/DemoServer.h"

#include "platform/demo/FixtureData.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lv::demo {

namespace {

// SQL Server takes at most 1000 rows in one VALUES list.
constexpr qsizetype kRowsPerInsert = 1000;

// Brackets an identifier and doubles any ] so it cannot close early: a]b becomes [a]]b].
QString name(const QString& identifier)
{
    QString quoted = identifier;
    quoted.replace(u"]"_s, u"]]"_s);
    return u'[' + quoted + u']';
}

// Builds a Unicode string literal with quotes doubled: O'Neil becomes N'O''Neil'.
QString literal(const QString& text)
{
    QString quoted = text;
    quoted.replace(u"'"_s, u"''"_s);
    return u"N'"_s + quoted + u'\'';
}

QString tsqlType(const Column& column)
{
    switch (column.kind) {
    case ColumnKind::Identity:
        return u"numeric (18,0) IDENTITY (1,1) NOT NULL"_s;
    case ColumnKind::Text:
        return u"varchar (%1) NULL"_s.arg(column.length);
    case ColumnKind::Integer:
        return u"int NULL"_s;
    case ColumnKind::SmallInt:
        return u"smallint NULL"_s;
    case ColumnKind::Money:
        return u"money NULL"_s;
    }
    return {};
}

QString value(const Column& column, const QVariant& v)
{
    // Invalid QVariants, which are the fixtures' nulls, become NULL for every kind.
    if (v.isNull())
        return u"NULL"_s;
    switch (column.kind) {
    case ColumnKind::Text:
        return literal(v.toString());
    case ColumnKind::Integer:
    case ColumnKind::SmallInt:
        return QString::number(v.toLongLong());
    case ColumnKind::Money:
    case ColumnKind::Identity:
        break;
    }
    // Money is written unquoted, so its text must already be a number such as 2.5.
    return v.toString();  // money is held as decimal text
}

void appendTable(QString& out, const Table& table)
{
    out += u"CREATE TABLE "_s + name(table.name) + u" (\n"_s;
    QStringList definitions;
    for (const Column& c : table.columns)
        definitions.append(u"    "_s + name(c.name) + u' ' + tsqlType(c));
    out += definitions.join(u",\n"_s) + u"\n);\n"_s;
    // Indexes are created right after the table and before its rows are inserted.
    for (const UniqueKey& key : uniqueKeysOf(table.name)) {
        QStringList keyColumns;
        for (const QString& c : key.columns)
            keyColumns.append(name(c));
        out += u"CREATE UNIQUE INDEX "_s + name(key.name) + u" ON "_s + name(table.name) + u" ("_s
               + keyColumns.join(u", "_s) + u");\n"_s;
    }

    // Row values are matched to these columns by position. A row shorter than the list yields
    // invalid values from QList::value, which are written as NULL.
    const QList<Column> columns = table.insertColumns();
    QStringList names;
    for (const Column& c : columns)
        names.append(name(c.name));
    const QString head = u"INSERT INTO "_s + name(table.name) + u" ("_s + names.join(u", "_s) + u") VALUES\n"_s;

    // Rows go out in batches of kRowsPerInsert, so 2500 rows give INSERTs of 1000, 1000 and 500. A
    // table with no rows gets no INSERT.
    for (qsizetype first = 0; first < table.rows.size(); first += kRowsPerInsert) {
        out += head;
        const qsizetype last = std::min(first + kRowsPerInsert, table.rows.size());
        for (qsizetype r = first; r < last; ++r) {
            const QVariantList& row = table.rows.at(r);
            QStringList values;
            for (qsizetype i = 0; i < columns.size(); ++i)
                values.append(value(columns.at(i), row.value(i)));
            // Commas separate the rows of a batch, and the last row ends the statement.
            out += u"    ("_s + values.join(u", "_s) + (r + 1 < last ? u"),\n"_s : u");\n"_s);
        }
    }
    out += u"GO\n"_s;
}

} // namespace

QString demoTsqlScript(const DemoOptions& options)
{
    const ServerContent content = demoContent(options);
    const QString login = name(content.login);

    QString out;
    out += u"-- LUMIVART demo server.\n"
           u"-- Run as a sysadmin (sqlcmd or Management Studio) on a server that has none of these\n"
           u"-- databases. The password policy is off so the short demo password is accepted.\n"
           u"SET NOCOUNT ON;\n"
           u"GO\n"
           u"USE [master];\n"
           u"GO\n"_s;
    // The login is created once in master and reused by every granted database.
    out += u"CREATE LOGIN "_s + login + u" WITH PASSWORD = "_s + literal(content.password)
           + u", CHECK_POLICY = OFF, DEFAULT_DATABASE = [master];\nGO\n"_s;

    for (const Database& database : content.databases) {
        // Latin1 case-insensitive, the usual collation of the company databases.
        out += u"\nCREATE DATABASE "_s + name(database.name) + u" COLLATE Latin1_General_CI_AS;\nGO\n"_s;
        out += u"USE "_s + name(database.name) + u";\nGO\n"_s;
        for (const Table& table : database.tables)
            appendTable(out, table);
        // A database with `granted` false gets no user for the login.
        if (database.granted) {
            // The program creates and extends its own tables, so the login owns the database.
            out += u"CREATE USER "_s + login + u" FOR LOGIN "_s + login + u";\n"_s;
            out += u"ALTER ROLE [db_owner] ADD MEMBER "_s + login + u";\nGO\n"_s;
        }
    }
    out += u"\nUSE [master];\nGO\n"_s;
    return out;
}

} // namespace lv::demo
