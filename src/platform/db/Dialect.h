#pragma once

#include <QString>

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

// The server-level table of the companion settings, on master.
Sql createVendedoresZqv();

// The company databases listed on the master database.
Sql companyDatabases();

// The server's current date "yyyy-mm-dd" and time "hh:mm:ss" as expressions.
Sql serverDate();
Sql serverTime();

} // namespace dialect
} // namespace lv::db
