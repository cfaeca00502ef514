#pragma once

#include "platform/db/DbError.h"

#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

namespace lv::db {

class SqliteCommandTimeout;

namespace detail {
struct ResultLink;
enum class OdbcKind : quint8;
}

// A forward-only, read-only result, positioned on its first row when it opens.
// Reading it to the end, or closing it, frees the connection for the next
// statement (SQL Server through FreeTDS allows one active result).
class Recordset {
public:
    Recordset();
    explicit Recordset(DbError error);
    // A fetch that fails is also a failure of the connection the link leads
    // to, while the session that ran the query lasts.
    Recordset(std::unique_ptr<QSqlQuery> query, std::weak_ptr<detail::ResultLink> connection);
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    bool isOpen() const;
    bool eof() const { return m_eof; }
    // True when the result held no row at all (at its start and its end at
    // once); a result read to its end is not empty.
    bool isEmpty() const { return isOpen() && !m_hadRows; }
    // Moves to the next row; false (and eof) past the last one. A fetch that
    // failed also ends the rows but keeps its error: a reader checks failed()
    // after its loop before it takes what it read for the whole result. A
    // value the driver could not read fails the result the same way, from
    // whichever accessor met it. A fetch that runs past the command time-out
    // fails with the time-out's error.
    bool moveNext();
    void close();

    const DbError& error() const { return m_error; }
    bool failed() const { return m_error.isError(); }

    int fieldCount() const;
    QString fieldName(int index) const;
    // Field names are found without regard to case; an unknown name gives an invalid QVariant.
    bool hasField(const QString& name) const;
    // The field's index, -1 for an unknown name. A reader of many rows looks
    // its fields up once and reads them by index.
    int fieldIndex(const QString& name) const;
    // Each cell of the row holds a value, a Null or a value the driver could
    // not read; the accessors below answer from that one state. A Null is the
    // same whatever its column's type and back end: value() gives a null
    // QString, which converts to no number (toInt, toLongLong, toDouble give
    // ok false) and to the text "", and isNull() is true. A caller that needs
    // the column's type reads it from record(). An unreadable value is no
    // Null: value() gives an invalid QVariant, isNull() false and text() "",
    // and the result fails (failed(), error()).
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    // As value(), but a decimal of SQL Server (numeric, decimal, money) comes
    // as the server's exact text ("-12.50"), which value() gives as a double:
    // for a copy or an export that must carry every digit.
    QVariant exactValue(int index) const;
    // Whether the column is such a decimal: its exactValue() a text, its
    // value() a double.
    bool isDecimal(int index) const;
    // On the embedded server, the type the column's table declares it with
    // ("bigint", "numeric (9,2)"): Qt's driver gives "bigint" as a text
    // column. Empty for an expression and on SQL Server.
    QString declaredType(int index) const;
    bool isNull(const QString& name) const;
    // The value as text, "" for Null.
    QString text(const QString& name) const;
    QString text(int index) const;
    QSqlRecord record() const;

private:
    enum class CellState { Value, Null, Unreadable };
    struct Cell {
        QVariant value;
        CellState state;
    };
    std::optional<Cell> cell(int index) const;
    static Cell nullCell();
    Cell valueCell(int index, QVariant read) const;
    Cell unreadableCell(int index) const;
    Cell odbcCell(int index) const;
    void keepFetchError();
    // linked: whether the link to the session is still there.
    bool sessionGone(bool linked) const;

    std::unique_ptr<QSqlQuery> m_query;
    std::weak_ptr<detail::ResultLink> m_connection;
    bool m_linked = false;  // given by a session, which may have closed since
    SqliteCommandTimeout* m_commandTimeout = nullptr;  // the session's, while it lasts
    QSqlRecord m_record;
    // SQL Server: the statement handle the cells are read from, each column's
    // kind, and the cells of the row read so far. The driver gives each
    // column once, in order: a cell is read with the ones before it, and kept.
    void* m_stmt = nullptr;
    std::vector<detail::OdbcKind> m_kinds;
    mutable std::vector<Cell> m_cells;
    mutable int m_cellsRead = 0;
    mutable QByteArray m_scratch;
    // Also set by a const accessor that met an unreadable value.
    mutable DbError m_error;
    bool m_eof = true;
    bool m_hadRows = false;
};

} // namespace lv::db
