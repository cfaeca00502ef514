#pragma once

// How a cell of a SQL Server result is read from the ODBC statement handle;
// for the recordset only.

#include <QByteArray>
#include <QVariant>

#include <sql.h>

class QSqlField;

namespace lv::db::detail {

// How a column's values are asked of the driver. Each gives the value Qt's
// ODBC plugin gives, but Text, WideText, Decimal and Real:
// - Text (every character kind, and kinds Qt reads as text) is read in pieces
//   to its end: Qt took the driver's "more follows, length unknown" for no
//   value, which met any value whose UTF-8 passes its first buffer;
// - WideText (nchar, nvarchar, ntext) is read as UTF-16, copied as the server
//   keeps it with exact lengths: converted to UTF-8, a value that ends in a
//   lone surrogate or half a code unit cannot end;
// - Decimal (numeric, decimal, money) comes as the server's exact text, never
//   through the C library's locale or a double;
// - Real comes as the shortest text of its float, whatever the locale.
enum class OdbcKind : quint8 {
    Text,
    WideText,
    Decimal,
    Real,
    Double,
    Int,
    UInt,
    BigInt,
    UBigInt,
    Date,
    Time,
    DateTime,
    Binary
};

OdbcKind odbcKindOf(const QSqlField& field);

struct OdbcCell {
    enum class State : quint8 { Value, Null, Unreadable };
    QVariant value;
    State state = State::Value;
};

// The driver's SQLGetData, or one that stands in for another driver.
using GetData = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);

// Reads the cell of the fetched row once (the driver gives each column once,
// in order), to its end whatever the driver answers. scratch is a buffer kept
// between calls.
OdbcCell readOdbcCell(void* stmt, int column, OdbcKind kind, QByteArray& scratch, GetData get = &SQLGetData);

} // namespace lv::db::detail
