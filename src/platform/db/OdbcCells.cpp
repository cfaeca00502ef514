#include "platform/db/OdbcCells.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTime>

#include <sql.h>
#include <sqlext.h>

#include <charconv>
#include <optional>

namespace lv::db::detail {

namespace {

using State = OdbcCell::State;

constexpr qsizetype kFirstPiece = 4096;
// A long value whose length the driver tells is read in pieces of at most this.
constexpr qsizetype kLargestPiece = qsizetype{16} << 20;

// A value of a fixed size: the driver converts it into buffer.
template <class Buffer, class Make>
OdbcCell readFixed(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type, Make make)
{
    Buffer buffer{};
    SQLLEN indicator = 0;
    const SQLRETURN r = SQLGetData(stmt, column, type, &buffer, sizeof buffer, &indicator);
    if (!SQL_SUCCEEDED(r))
        return {{}, State::Unreadable};
    if (indicator == SQL_NULL_DATA)
        return {{}, State::Null};
    return {make(buffer), State::Value};
}

// A character or binary value to its end. A piece that does not end the value
// fills the buffer (less the NUL that ends a character piece); the driver says
// so with SQL_SUCCESS_WITH_INFO and the length still to come, or SQL_NO_TOTAL
// when it does not know it (FreeTDS, converting a text to UTF-8).
std::optional<QByteArray> readPieces(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type, QByteArray& scratch,
                                     bool& null)
{
    const qsizetype terminator = type == SQL_C_CHAR ? 1 : 0;
    if (scratch.size() < kFirstPiece)
        scratch.resize(kFirstPiece);
    QByteArray whole;
    for (bool first = true;; first = false) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(stmt, column, type, scratch.data(), SQLLEN(scratch.size()), &indicator);
        if (r == SQL_NO_DATA && !first)
            return whole;
        if (!SQL_SUCCEEDED(r))
            return std::nullopt;
        if (indicator == SQL_NULL_DATA) {
            null = true;
            return QByteArray();
        }
        if (indicator < 0 && indicator != SQL_NO_TOTAL)
            return std::nullopt;
        const qsizetype room = scratch.size() - terminator;
        const bool more = r == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > room);
        const qsizetype got = more ? room : qMin(qsizetype(indicator), room);
        if (!more && first)
            return QByteArray(scratch.constData(), got);
        whole.append(scratch.constData(), got);
        if (!more)
            return whole;
        // A known rest comes in one more piece where it fits the bound; an
        // unknown one in pieces that grow.
        const qsizetype wanted = indicator == SQL_NO_TOTAL ? 2 * scratch.size()
                                                           : qsizetype(indicator) - room + terminator;
        scratch.resize(qBound(scratch.size(), wanted, kLargestPiece));
    }
}

OdbcCell readBytes(SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type, QByteArray& scratch, bool text)
{
    bool null = false;
    const std::optional<QByteArray> bytes = readPieces(stmt, column, type, scratch, null);
    if (!bytes)
        return {{}, State::Unreadable};
    if (null)
        return {{}, State::Null};
    // The connection asks the driver for UTF-8.
    return {text ? QVariant(QString::fromUtf8(*bytes)) : QVariant(*bytes), State::Value};
}

// The shortest text that reads back as the same float: "2.25", "0.1".
QString floatText(float value)
{
    char digits[32];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    return QString::fromLatin1(digits, end.ptr - digits);
}

} // namespace

OdbcKind odbcKindOf(const QSqlField& field)
{
    switch (field.metaType().id()) {
    case QMetaType::LongLong:
        return OdbcKind::BigInt;
    case QMetaType::ULongLong:
        return OdbcKind::UBigInt;
    case QMetaType::Int:
    case QMetaType::Short:
        return OdbcKind::Int;
    case QMetaType::UInt:
    case QMetaType::UShort:
        return OdbcKind::UInt;
    case QMetaType::QDate:
        return OdbcKind::Date;
    case QMetaType::QTime:
        return OdbcKind::Time;
    case QMetaType::QDateTime:
        return OdbcKind::DateTime;
    case QMetaType::QByteArray:
        return OdbcKind::Binary;
    case QMetaType::Double:
        return field.typeID() == SQL_DECIMAL || field.typeID() == SQL_NUMERIC ? OdbcKind::Decimal : OdbcKind::Double;
    case QMetaType::Float:
        return OdbcKind::Real;
    default:
        return OdbcKind::Text;
    }
}

OdbcCell readOdbcCell(void* stmt, int column, OdbcKind kind, QByteArray& scratch)
{
    const auto number = SQLUSMALLINT(column + 1);
    switch (kind) {
    case OdbcKind::Text:
    case OdbcKind::Decimal:
        return readBytes(stmt, number, SQL_C_CHAR, scratch, true);
    case OdbcKind::Binary:
        return readBytes(stmt, number, SQL_C_BINARY, scratch, false);
    case OdbcKind::Real:
        return readFixed<SQLREAL>(stmt, number, SQL_C_FLOAT, [](SQLREAL v) { return QVariant(floatText(v)); });
    case OdbcKind::Double:
        return readFixed<SQLDOUBLE>(stmt, number, SQL_C_DOUBLE, [](SQLDOUBLE v) { return QVariant(double(v)); });
    case OdbcKind::Int:
        return readFixed<SQLINTEGER>(stmt, number, SQL_C_SLONG, [](SQLINTEGER v) { return QVariant(int(v)); });
    case OdbcKind::UInt:
        return readFixed<SQLUINTEGER>(stmt, number, SQL_C_ULONG, [](SQLUINTEGER v) { return QVariant(uint(v)); });
    case OdbcKind::BigInt:
        return readFixed<SQLBIGINT>(stmt, number, SQL_C_SBIGINT, [](SQLBIGINT v) { return QVariant(qlonglong(v)); });
    case OdbcKind::UBigInt:
        return readFixed<SQLUBIGINT>(stmt, number, SQL_C_UBIGINT,
                                     [](SQLUBIGINT v) { return QVariant(qulonglong(v)); });
    case OdbcKind::Date:
        return readFixed<DATE_STRUCT>(stmt, number, SQL_C_DATE,
                                      [](const DATE_STRUCT& d) { return QVariant(QDate(d.year, d.month, d.day)); });
    case OdbcKind::Time:
        return readFixed<TIME_STRUCT>(stmt, number, SQL_C_TIME, [](const TIME_STRUCT& t) {
            return QVariant(QTime(t.hour, t.minute, t.second));
        });
    case OdbcKind::DateTime:
        return readFixed<TIMESTAMP_STRUCT>(stmt, number, SQL_C_TIMESTAMP, [](const TIMESTAMP_STRUCT& t) {
            return QVariant(QDateTime(QDate(t.year, t.month, t.day),
                                      QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000))));
        });
    }
    return {{}, State::Unreadable};
}

} // namespace lv::db::detail
