#include "platform/db/OdbcCells.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QTime>

#include <sql.h>
#include <sqlext.h>

#include <charconv>
#include <cstring>
#include <optional>

namespace lv::db::detail {

namespace {

using State = OdbcCell::State;

constexpr qsizetype kFirstPiece = 4096;
// A long value whose length the driver tells is read in pieces of at most this.
constexpr qsizetype kLargestPiece = qsizetype{16} << 20;
// The largest value SQL Server sends (TEXTSIZE, a max kind) is 2^31-1 bytes;
// as UTF-8 each of its bytes takes three at most.
constexpr qsizetype kLargestValue = 0x7FFFFFFF;

// How a value travels from the driver: the C type asked, the NUL that ends
// each of its pieces, and the most bytes it can take.
struct Transfer {
    SQLSMALLINT type;
    qsizetype terminator;
    qsizetype largest;
};
constexpr Transfer kUtf8{SQL_C_CHAR, 1, 3 * kLargestValue};
constexpr Transfer kUtf16{SQL_C_WCHAR, 2, kLargestValue};
constexpr Transfer kBinary{SQL_C_BINARY, 0, kLargestValue};

// A value of a fixed size: the driver converts it into buffer.
template <class Buffer, class Make>
OdbcCell readFixed(GetData get, SQLHSTMT stmt, SQLUSMALLINT column, SQLSMALLINT type, Make make)
{
    Buffer buffer{};
    SQLLEN indicator = 0;
    const SQLRETURN r = get(stmt, column, type, &buffer, sizeof buffer, &indicator);
    if (!SQL_SUCCEEDED(r))
        return {{}, State::Unreadable};
    if (indicator == SQL_NULL_DATA)
        return {{}, State::Null};
    return {make(buffer), State::Value};
}

// A character or binary value to its end, or none when it cannot end whole.
// A piece that does not end the value fills its room (the buffer less the
// NUL that ends a character piece); the driver says so with
// SQL_SUCCESS_WITH_INFO and the length still to come, or SQL_NO_TOTAL when it
// does not know it (FreeTDS, converting a text to UTF-8). FreeTDS also says
// "more, length unknown" at a value that ends in an incomplete character (a
// lone high surrogate, a code page's lead byte): it writes what comes before
// and, at every later call, nothing. So a piece that says "more" without
// filling its room ends the read: the rest cannot be converted.
std::optional<QByteArray> readPieces(GetData get, SQLHSTMT stmt, SQLUSMALLINT column, const Transfer& transfer,
                                     QByteArray& scratch, bool& null)
{
    if (scratch.size() < kFirstPiece)
        scratch.resize(kFirstPiece);
    QByteArray whole;
    for (bool first = true;; first = false) {
        char* const buffer = scratch.data();
        const qsizetype size = scratch.size();
        const qsizetype room = size - transfer.terminator;
        // A character piece that fills its room puts its NUL in the last byte.
        if (transfer.terminator > 0)
            buffer[size - 1] = '\x7f';
        SQLLEN indicator = 0;
        const SQLRETURN r = get(stmt, column, transfer.type, buffer, SQLLEN(size), &indicator);
        const bool told = indicator >= 0;
        // The value ends here: its length is told and fits the room.
        if (SQL_SUCCEEDED(r) && told && indicator <= room) {
            if (first)
                return QByteArray(buffer, qsizetype(indicator));
            if (qsizetype(indicator) > transfer.largest - whole.size())
                return std::nullopt;
            whole.append(buffer, qsizetype(indicator));
            return whole;
        }
        if (r == SQL_NO_DATA && !first)
            return whole;
        if (SQL_SUCCEEDED(r) && indicator == SQL_NULL_DATA && first) {
            null = true;
            return QByteArray();
        }
        // Otherwise the piece says more follows, of a told length or an
        // unknown one: it must have filled its room.
        if (r != SQL_SUCCESS_WITH_INFO || (!told && indicator != SQL_NO_TOTAL))
            return std::nullopt;
        if (transfer.terminator > 0 && buffer[size - 1] != 0)
            return std::nullopt;
        if ((told ? qsizetype(indicator) : room) > transfer.largest - whole.size())
            return std::nullopt;
        whole.append(buffer, room);
        // A known rest comes in one more piece where it fits the bound; an
        // unknown one in pieces that grow. Even sizes keep UTF-16 pieces whole
        // in code units.
        const qsizetype wanted = told ? qsizetype(indicator) - room + transfer.terminator : 2 * size;
        scratch.resize((qBound(size, wanted, kLargestPiece) + 1) & ~qsizetype{1});
    }
}

// UTF-16 as the driver copied it: a lone surrogate, and the odd byte of a
// value of odd length, become U+FFFD.
QString fromUtf16Bytes(const QByteArray& bytes)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units + bytes.size() % 2, Qt::Uninitialized);
    QChar* const at = text.data();
    if (units > 0)
        std::memcpy(at, bytes.constData(), std::size_t(units) * 2);
    if (bytes.size() % 2 != 0)
        at[units] = QChar::ReplacementCharacter;
    // Most texts hold no surrogate: a pass without branches tells.
    bool surrogates = false;
    for (qsizetype i = 0; i < units; ++i)
        surrogates |= at[i].isSurrogate();
    for (qsizetype i = 0; surrogates && i < units; ++i) {
        if (at[i].isHighSurrogate() && i + 1 < units && at[i + 1].isLowSurrogate())
            ++i;
        else if (at[i].isSurrogate())
            at[i] = QChar::ReplacementCharacter;
    }
    return text;
}

OdbcCell readBytes(GetData get, SQLHSTMT stmt, SQLUSMALLINT column, const Transfer& transfer, QByteArray& scratch)
{
    bool null = false;
    const std::optional<QByteArray> bytes = readPieces(get, stmt, column, transfer, scratch, null);
    if (!bytes)
        return {{}, State::Unreadable};
    if (null)
        return {{}, State::Null};
    switch (transfer.type) {
    case SQL_C_CHAR:
        // The connection asks the driver for UTF-8.
        return {QString::fromUtf8(*bytes), State::Value};
    case SQL_C_WCHAR:
        return {fromUtf16Bytes(*bytes), State::Value};
    default:
        return {*bytes, State::Value};
    }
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
        // The N kinds come as the server keeps them.
        return field.typeID() == SQL_WCHAR || field.typeID() == SQL_WVARCHAR || field.typeID() == SQL_WLONGVARCHAR
                   ? OdbcKind::WideText
                   : OdbcKind::Text;
    }
}

OdbcCell readOdbcCell(void* stmt, int column, OdbcKind kind, QByteArray& scratch, GetData get)
{
    const auto number = SQLUSMALLINT(column + 1);
    switch (kind) {
    case OdbcKind::Text:
    case OdbcKind::Decimal:
        return readBytes(get, stmt, number, kUtf8, scratch);
    case OdbcKind::WideText:
        return readBytes(get, stmt, number, kUtf16, scratch);
    case OdbcKind::Binary:
        return readBytes(get, stmt, number, kBinary, scratch);
    case OdbcKind::Real:
        return readFixed<SQLREAL>(get, stmt, number, SQL_C_FLOAT, [](SQLREAL v) { return QVariant(floatText(v)); });
    case OdbcKind::Double:
        return readFixed<SQLDOUBLE>(get, stmt, number, SQL_C_DOUBLE, [](SQLDOUBLE v) { return QVariant(double(v)); });
    case OdbcKind::Int:
        return readFixed<SQLINTEGER>(get, stmt, number, SQL_C_SLONG, [](SQLINTEGER v) { return QVariant(int(v)); });
    case OdbcKind::UInt:
        return readFixed<SQLUINTEGER>(get, stmt, number, SQL_C_ULONG, [](SQLUINTEGER v) { return QVariant(uint(v)); });
    case OdbcKind::BigInt:
        return readFixed<SQLBIGINT>(get, stmt, number, SQL_C_SBIGINT,
                                    [](SQLBIGINT v) { return QVariant(qlonglong(v)); });
    case OdbcKind::UBigInt:
        return readFixed<SQLUBIGINT>(get, stmt, number, SQL_C_UBIGINT,
                                     [](SQLUBIGINT v) { return QVariant(qulonglong(v)); });
    case OdbcKind::Date:
        return readFixed<DATE_STRUCT>(get, stmt, number, SQL_C_DATE,
                                      [](const DATE_STRUCT& d) { return QVariant(QDate(d.year, d.month, d.day)); });
    case OdbcKind::Time:
        return readFixed<TIME_STRUCT>(get, stmt, number, SQL_C_TIME,
                                      [](const TIME_STRUCT& t) { return QVariant(QTime(t.hour, t.minute, t.second)); });
    case OdbcKind::DateTime:
        return readFixed<TIMESTAMP_STRUCT>(get, stmt, number, SQL_C_TIMESTAMP, [](const TIMESTAMP_STRUCT& t) {
            return QVariant(
                QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000))));
        });
    }
    return {{}, State::Unreadable};
}

} // namespace lv::db::detail
