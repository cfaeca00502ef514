#pragma once

#include "platform/db/DbError.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

class QSqlError;

namespace lv::db {

// What a login's connection to the embedded server may reach.
struct LoginScope {
    bool master = false;
    // The databases the login may open. On master it sees and changes only
    // the rows of the program's tables that belong to these companies.
    QStringList grantedDatabases;
};

// Limits a login's connection to what a server login may do: no ATTACH or
// DETACH, no fts3_tokenizer(), no writable schema, no SQL from the schema
// that the connection did not write itself. On master: no reading of the
// logins and grants, no change to them or to the database list, no triggers,
// pragmas, statistics (dbstat, ANALYZE, tables of dbstat, fts5vocab or
// fts4aux), REINDEX or ALTER, and the program's tables only through rows of
// granted companies, no value longer than its column; only the program's own
// statements create or extend those tables. Returns false when the handle is
// not SQLite's or a rule could not be set.
bool restrictToLogin(const QSqlDatabase& db, const LoginScope& scope);

// Replaces the databases whose rows a login's master connection reaches (a
// grant was given or taken while it is open), and puts the granted rows in
// front of a program table another connection made meanwhile. False when the
// connection has no login's rules or the rows could not be put in front.
bool setGrantedDatabases(const QSqlDatabase& db, const QStringList& databases);

// The server's own answer, with its number, when the granted rows refused
// the statement that failed with error (a value longer than its column is
// 8152); nullopt for any other failure.
std::optional<DbError> serverRefusal(const QSqlDatabase& db, const QSqlError& error);

// True when the connection is a login's master connection and the text is
// one of the program's own statements that create or extend its tables there.
bool isProgramTableStatement(const QSqlDatabase& db, const QString& text);

// Runs such a statement for the login, as the server runs it for the program
// (a statement with another text is refused).
DbError runProgramTableStatement(const QSqlDatabase& db, const QString& text);

} // namespace lv::db
