#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "toolkit/RaisedError.h"

#include <QString>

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

// A select that did not open, or whose rows could not be read, raises its
// error, or 3704 when the connection was closed and gave none.
inline void raiseIfNotOpen(const db::Recordset& rs)
{
    raiseIfFailed(rs);
    if (!rs.isOpen())
        throw RaisedError(rs.failed() ? rs.error().number : 3704,
                          rs.failed() ? rs.error().description : QStringLiteral("A ligação à base de dados está fechada."));
}

} // namespace lv
