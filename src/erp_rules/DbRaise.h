#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "toolkit/RaisedError.h"

#include <QString>

#include <optional>

// How the database utilities hand a database error to their caller's handler.
namespace lv {

[[noreturn]] inline void raise(const db::DbError& error)
{
    throw RaisedError(error.number, error.description);
}

// A read that failed raises its error: the rows read before it are not the
// result.
inline void raiseIfFailed(const db::Recordset& rs)
{
    if (rs.failed())
        raise(rs.error());
}

// The error of a select that did not open, or whose rows could not be read,
// or 3704 when the connection was closed and gave none; none for one that reads.
inline std::optional<db::DbError> notOpenError(const db::Recordset& rs)
{
    if (rs.failed())
        return rs.error();
    if (!rs.isOpen())
        return db::DbError{3704, QStringLiteral("A ligação à base de dados está fechada.")};
    return std::nullopt;
}

// A select that did not open, or whose rows could not be read, raises its error.
inline void raiseIfNotOpen(const db::Recordset& rs)
{
    if (const std::optional<db::DbError> error = notOpenError(rs))
        raise(*error);
}

} // namespace lv
