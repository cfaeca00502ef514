#pragma once

#include "platform/db/Backend.h"

#include <QString>

namespace lv::db {

// A database failure as the windows report it: a number and a description.
struct DbError {
    int number = 0;
    QString description;

    bool isError() const { return number != 0 || !description.isEmpty(); }
};

// The number the program's clients report when the command time-out ends a
// statement ("Timeout expired"), on both back ends.
inline constexpr int kErrTimeout = -2147217871;

// Whether the next row would meet the failure too, so that a job over many
// rows must stop at it instead of taking its rows one at a time: the database
// busy or locked, the time-out, a transaction the server ended, an I/O error,
// a full disk, an interrupted statement, no memory, a damaged file, a closed
// connection or a refused grant, and a failure without the server's number
// (the driver's, the connection's). A row's own refusal (a constraint, a
// conversion, a trigger) is not; neither is no failure at all.
bool failsEveryRow(Backend backend, const DbError& error);

// Whether a unique index or key refused the row for a value another row holds
// (SQL Server 2627 and 2601, SQLite's UNIQUE and PRIMARY KEY constraints):
// that row alone is refused.
bool refusesDuplicateKey(Backend backend, const DbError& error);

// Whether a create was refused because its object exists (SQL Server 2714,
// SQLite's "already exists").
bool refusesExistingObject(Backend backend, const DbError& error);

// Whether the login lacks the right the statement needs (SQL Server 262,
// 229, 230; SQLite's "not authorized").
bool refusesForRights(Backend backend, const DbError& error);

// Whether the server refused a text longer than its column (SQL Server 8152,
// 2628; the embedded server keeps any length): that row alone is refused.
bool refusesTooLong(Backend backend, const DbError& error);

} // namespace lv::db
