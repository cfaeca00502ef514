#pragma once

// What the long columns (LongColumn.cpp), the row pin (RowPin.cpp) and the
// catalogue reads (TableCatalogue.cpp) share; not for the connection's users.

#include "platform/db/DbError.h"
#include "platform/db/DbResult.h"
#include "platform/db/Dialect.h"
#include "platform/db/LongColumn.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lv::db {

class Connection;

namespace detail {

// ---- The catalogue reads (TableCatalogue.cpp) ----

// The kind of a column, and whether it is one of SQL Server's max types,
// which take appends in place.
struct LongType {
    LongKind kind = LongKind::Other;
    bool max = false;
};

// The kind of a column of a table, both plain identifiers, from the server's
// catalogue.
DbResult<LongType> describe(Connection& connection, const QString& table, const QString& column);

// The columns that pin a row, and whether their values may repeat.
struct RowKey {
    QStringList columns;
    bool mayRepeat = false;
};

// The columns that pin a row of the table: on SQL Server its key (none for a
// table without one), on the embedded server SQLite's row id under its free name.
DbResult<RowKey> pinningKey(Connection& connection, const QString& table);

// The name SQLite's row id answers to in a table: the one preferred (one of
// its names) when the table's own columns leave it free, else the first of its
// names that they leave free. A WITHOUT ROWID table has none, and neither has
// a table whose columns take all three.
DbResult<QString> rowIdName(Connection& connection, const QString& table, const QString& preferred = {});

// The embedded server: the schema of the table a plain name gives, as the
// statements find it: a temp table hides main's of the same name, so its value
// is the one written in place.
DbResult<QString> schemaOf(Connection& connection, const QString& table);

// ---- The row pin (RowPin.cpp) ----

// The embedded server: the row a value is read in place from, and what it
// holds.
struct InPlaceRow {
    qint64 rowId = 0;
    // Where SQLite found the table: a temp table hides main's of the same name.
    QString schema;
    bool null = false;
    qint64 length = 0;  // bytes of a blob, characters of a text
};

// No current row, numbered as it has always been reported.
DbError noRow();

// The row firstRowOf pinned, or no current row.
DbResult<RowColumn> pinnedRow(const DbResult<std::optional<RowColumn>>& row);

DbError unreadable(const RowColumn& field);

// " where " and the condition, or nothing for an empty one.
Sql whereClause(const RowColumn& field);

// An update of a row pinned by firstRowOf. The assignment's values come
// before the condition's.
Sql updateRow(const RowColumn& pinned, const Sql& assignment);

// The row a condition gives when it gives one only; none when it gives none,
// and many when it gives more; held as for dialect::firstRowKey.
DbResult<std::optional<RowColumn>> onlyRow(Connection& connection, const RowColumn& field, const DbError& many,
                                           bool held);

// On the embedded server the pin's last value is the row's row id.
inline qint64 pinnedRowId(const RowColumn& pinned)
{
    return pinned.conditionParams.last().toLongLong();
}

} // namespace detail
} // namespace lv::db
