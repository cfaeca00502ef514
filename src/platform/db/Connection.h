#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <utility>

namespace lv::db {

class Recordset;

enum class Backend { None, SqlServer, Embedded };
enum class Authentication { Sql, Windows };

// What a connection opens: the server text is "host", "host\instance",
// "host,port" (SQL Server) or "sqlite:<folder>" (the embedded server).
struct ConnectionSpec {
    QString server;
    QString database;
    QString login;
    Authentication authentication = Authentication::Sql;
    int commandTimeout = 120;    // seconds, 0 = no limit
    int connectionTimeout = 60;  // seconds, 0 = no limit
};

Backend backendOf(const QString& server);

using ColumnValues = QList<std::pair<QString, QVariant>>;

// A database connection with the meaning the windows expect of it: open or
// closed, time-outs, statements with bound values, forward-only results.
// It owns a unique Qt connection name and removes it when it dies; closing or
// testing one that was never opened is harmless.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The password goes to the open call only and is not kept.
    bool open(const ConnectionSpec& target, const QString& password);
    void close();
    bool isOpen() const;

    Backend backend() const { return m_backend; }
    const ConnectionSpec& target() const { return m_target; }
    const DbError& lastError() const { return m_lastError; }

    // Runs a statement that returns no rows. The text is SQL Server's; the
    // embedded server gets its dialect form. Values are bound in order to "?".
    bool execute(const Sql& sql, const QVariantList& params = {}, int* rowsAffected = nullptr);

    // Opens a forward-only, read-only result positioned on its first row.
    Recordset select(const Sql& sql, const QVariantList& params = {});

    // Adds one row. Table and column names are the program's own constants;
    // they must be plain identifiers and go into the statement quoted.
    bool insertRow(const QString& table, const ColumnValues& values);
    // Updates the rows matching a condition (program text with "?" markers).
    bool updateRows(const QString& table, const ColumnValues& values, const QString& condition = {},
                    const QVariantList& conditionParams = {}, int* rowsAffected = nullptr);

    bool beginTransaction();
    // A failed commit or rollback leaves the connection in autocommit, with
    // nothing of the transaction kept (or closed when that cannot be done).
    bool commit();
    bool rollback();

    // The underlying Qt handle, for list models that read through it.
    QSqlDatabase database() const;

private:
    bool fail(DbError error);
    bool failFrom(const class QSqlError& error);
    bool openEmbedded(const QString& password);
    bool openSqlServer(const QString& password);
    bool prepare(class QSqlQuery& query, const Sql& sql, const QVariantList& params);
    bool ready();
    bool plainNames(const QString& table, const ColumnValues& values);
    void leaveTransaction();

    QString m_name;
    ConnectionSpec m_target;
    Backend m_backend = Backend::None;
    DbError m_lastError;
    bool m_open = false;
};

} // namespace lv::db
