#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace lv::db {

// A statement in the two texts the backends need: SQL Server's, exactly as the
// program has always sent it, and the embedded server's. Built from SQL Server
// text alone, the embedded text comes from the dialect below.
struct Sql {
    Sql(const QString& sqlServerText);  // NOLINT: plain text is the usual case
    Sql(QString sqlServerText, QString embeddedText);

    QString sqlServer;
    QString embedded;

    Sql& operator+=(const Sql& other);
    friend Sql operator+(Sql a, const Sql& b) { return a += b; }
};

// Every statement that the two backends write differently lives here.
namespace dialect {

// The embedded form of a SQL Server text: an exact counterpart when the text
// has one, otherwise the SQL Server text with its T-SQL-only words rewritten
// (table hints dropped, IsNull, Len and GetDate replaced).
QString embeddedText(const QString& sqlServerText);

// Own-table maintenance. Names are the program's own constants.
Sql createTable(const QString& table);
Sql addColumn(const QString& table, const QString& column, const QString& typeText);
Sql createIndex(const QString& index, const QString& table, const QString& columns, bool unique);
Sql tableExists(const QString& table);
Sql columnExists(const QString& table, const QString& column);

// Table and column names joined into statements. A plain identifier is ASCII
// letters, digits and "_", not starting with a digit, at most 128 characters;
// quoteName quotes any name for each backend: [name] with "]" doubled on SQL
// Server, "name" with '"' doubled on the embedded server.
bool isPlainIdentifier(const QString& name);
Sql quoteName(const QString& name);

// "insert into T (a,b) values (?,?)" with the names quoted.
Sql insertRow(const QString& table, const QStringList& columns);

// The server-level table of the companion settings, on master, and the
// columns (name, type text) added to it once it exists.
Sql createVendedoresZqv();
const QList<std::pair<QString, QString>>& vendedoresZqvAddedColumns();

// The company databases listed on the master database.
Sql companyDatabases();

// The server's current date "yyyy-mm-dd" and time "hh:mm:ss" as expressions.
Sql serverDate();
Sql serverTime();

// Database utilities of the ERP part. Every table and column name given to
// these is a plain identifier (the caller checks) and is written quoted.

// "Select TotReg=Count(...) from T with (nolock) ": the count of a column,
// of its distinct values when asked; the caller appends joins and condition.
Sql countRows(const QString& table, const QString& column, bool distinct);
// " where T.C>0 ": the row-number filter a caller's condition goes on from.
Sql positiveRowFilter(const QString& table, const QString& column);

// The server's catalogue of a table: its columns (sp_columns; the embedded
// server's table_info) and its indexes (sp_helpindex; index_list, whose
// columns come from indexColumns).
Sql tableColumns(const QString& table);
Sql tableIndexes(const QString& table);
Sql indexColumns(const QString& index);

// A column of a table's creation script: the type text without its size,
// the size text as scripted (" (50) ", " (18,2) " or empty), nullable.
struct ScriptColumn {
    QString name;
    QString type;
    QString size;
    bool nullable = false;
};
// A table's creation script with a numeric identity as its primary key.
Sql createTableScript(const QString& table, const QString& identity, const QList<ScriptColumn>& columns);
// One index statement of an index script, with the line end it is joined by.
Sql createIndexScript(const QString& index, const QString& table, const QStringList& keys, bool unique);

// A global temporary table "##name" holding the row number alone; on the
// embedded server a temporary table of the connection, named the same.
Sql createGlobalTemporaryTable(const QString& table);

// "Select MReturn=Max(C) from T With (NoLock) ": the greatest code, Null for
// an empty table.
Sql greatestValue(const QString& table, const QString& column);

// Inserts a copy of one row (chosen by a bound key value) and answers the new
// row's identity as NumRegistoRET: SCOPE_IDENTITY() of the same batch, so a
// trigger's insert cannot answer; the insert's row count comes first (no
// SET NOCOUNT, which would stay on the session). On the embedded server the
// connection gives the new row's number (Connection::copyRowByKey).
Sql copyRow(const QString& destination, const QStringList& columns, const QString& source,
            const QString& keyColumn);

// Embedded server: the columns of a table and no row. A row copy runs it
// for the check of the schema its run makes (Connection::copyRowByKey); SQL
// Server has none.
Sql copyShape(const QString& table);

// SQL Server: the exclusive application lock that barcode creators take,
// owned by the open transaction (it writes nothing). The embedded server has
// none: its write transaction already holds the lock.
Sql barcodeCreationLock();

// "Select MDataSys=GetDate()": the server's date and time.
Sql serverDateTime();
// A date and time written as an expression a statement can hold.
Sql dateTimeLiteral(const QDateTime& value);
// A select-list item showing a column stored "yyyy-mm-dd" as "dd-mm-yyyy".
Sql displayDate(const QString& column, const QString& alias);

// "Select Top 1 " + rest on SQL Server; the embedded server reads the same
// select with " limit 1" at its end.
Sql firstRowOnly(const QString& rest);

// The row of a table that long columns move to and from, pinned by a key.
// SQL Server: the columns of the table's unique indexes and its identity
// column, one row each: name, kind (0 primary key, 1 other unique index, 2
// identity), index id, nullable, in the order kind, index, key column (the
// table's name bound to both "?"). The embedded server pins by SQLite's row
// id and asks rowIdTakers instead.
Sql rowKeyCandidates();
// The name SQLite's row id answers to in a table of these columns: the first
// of rowid, oid and _rowid_ that none of them takes (a table's own column of
// one of these names hides the row id under it); empty when they take all
// three.
QString freeRowIdName(const QStringList& columns);
// The embedded server: whether the table the name gives is WITHOUT ROWID
// (1) or not (0), once with each of its own columns named as the row id
// (Null when none); no row when there is no such table. The table's name is
// bound to every "?". It reads that table's catalogue alone, so it costs the
// same whatever the number of tables.
Sql rowIdTakers();
// The embedded server: the schema ("temp" or "main") of the table the name
// gives, as a statement finds it (temp before main); no row when there is no
// such table. The table's name is bound to both "?".
Sql tableSchema();
// The key of the first row a condition (" where ..." or empty) gives, in key
// order: the named key columns on SQL Server; on the embedded server the row
// id under the one name given, which is never quoted (SQLite reads a quoted
// name that no column has as a text). Held: on SQL Server the rows read stay
// locked for update until the transaction ends, so a store writes the row it
// pinned (the embedded server's write transaction holds the whole file).
Sql firstRowKey(const QString& table, const QStringList& keyColumns, const QString& where, bool held = false);
// The embedded server: an update of one column of the first row a condition
// (" where ..." or empty) gives, pinned by its row id under the name given as
// firstRowKey pins it, inside the update itself, so no other write comes
// between the pin and the store. It writes nothing when the table's own
// column takes the name. Bound in order: the value, the table's name, the
// name, the condition's values. No SQL Server text: a store there pins its
// row first, held (firstRowKey).
Sql firstRowUpdate(const QString& table, const QString& column, const QString& rowIdName, const QString& where);
// The embedded server: the first row a condition (" where ..." or empty)
// gives, pinned by its row id under the name given as firstRowKey pins it,
// with the type and length of one of its columns: a value read in place. The
// condition's values are bound in order. No SQL Server text.
Sql firstRowInPlace(const QString& table, const QString& column, const QString& rowIdName, const QString& where);
// "select <key> from T", the keys of the rows a condition appended to it
// gives: the named key columns on SQL Server; on the embedded server the row
// id under the one name given, as for firstRowKey.
Sql rowKeys(const QString& table, const QStringList& keyColumns);
// How many rows a condition gives, counted up to two: whether it picks one
// row only; held as for firstRowKey.
Sql rowsUpToTwo(const QString& table, const QString& where, bool held = false);
// The condition that names one row by its key (the row id's name on the
// embedded server, as for firstRowKey), a value bound to each "?" in the
// key's order.
Sql rowKeyCondition(const QStringList& keyColumns);
// The key a job over many rows goes by in batches: the table's row number on
// SQL Server (empty when it has none); on the embedded server SQLite's row id
// under the name given (see freeRowIdName; empty when it has none), which
// every row has and which needs no index of its own, so a batch is a range of
// the table, not a scan of it.
Sql rowBatchKey(const QString& rowNumberColumn, const QString& rowIdName);

} // namespace dialect
} // namespace lv::db
