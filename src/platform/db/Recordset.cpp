#include "platform/db/Recordset.h"

#include "platform/db/ConnectionInternals.h"
#include "platform/db/OdbcCells.h"
#include "platform/db/SqliteFile.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

using namespace Qt::StringLiterals;

namespace lv::db {

Recordset::Recordset() = default;

Recordset::Recordset(DbError error) : m_error(std::move(error)) {}

Recordset::Recordset(std::unique_ptr<QSqlQuery> query, std::weak_ptr<detail::ResultLink> connection)
    : m_query(std::move(query)), m_connection(std::move(connection)), m_linked(!m_connection.expired())
{
    if (const std::shared_ptr<detail::ResultLink> link = m_connection.lock())
        m_commandTimeout = link->commandTimeout;
    m_record = m_query->record();
    const QVariant handle = m_query->result() ? m_query->result()->handle() : QVariant();
    if (handle.metaType() == QMetaType::fromType<SQLHANDLE>()) {
        m_stmt = *static_cast<const SQLHANDLE*>(handle.constData());
        for (int i = 0; i < m_record.count(); ++i)
            m_kinds.push_back(detail::odbcKindOf(m_record.field(i)));
        m_cells.resize(m_kinds.size());
    }
    m_eof = !m_query->next();
    m_hadRows = !m_eof;
    if (m_eof)
        keepFetchError();
}

// next() answers false both past the last row and when the fetch failed: only
// the query's error tells them apart, and a failed fetch must never read as
// the end of the data. It is numbered as a failed statement is, and the
// connection handles it as one: the server may have ended its transaction.
void Recordset::keepFetchError()
{
    const QSqlError error = m_query->lastError();
    if (error.isValid() && error.type() != QSqlError::NoError) {
        const std::shared_ptr<detail::ResultLink> link = m_connection.lock();
        const DbError failure = link ? link->fetchFailed(*m_query) : detail::queryFailure(*m_query);
        // An unreadable value met before keeps its place as the first failure.
        if (!m_error.isError())
            m_error = failure;
    }
    m_query->finish();
}

Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

bool Recordset::isOpen() const
{
    return m_query != nullptr;
}

bool Recordset::moveNext()
{
    if (m_eof || !m_query)
        return false;
    // Each fetch is bounded by the command time-out as a statement is (the
    // embedded server works out a row as it is fetched); the rows still come
    // at the caller's pace.
    const bool linked = !m_connection.expired();
    if (sessionGone(linked)) {
        m_eof = true;
        return false;
    }
    // The time-out lives as long as the session the link leads to.
    const detail::TimedCall timed(linked ? m_commandTimeout : nullptr);
    m_eof = !m_query->next();
    m_cellsRead = 0;
    if (m_eof)
        keepFetchError();
    return !m_eof;
}

// The session that ran the statement closed, and its statement handle with
// it: touched, that handle could act on another session's statement. The
// result fails there without asking the driver.
bool Recordset::sessionGone(bool linked) const
{
    if (!m_linked || linked)
        return false;
    if (!m_error.isError())
        m_error = detail::closedError();
    return true;
}

void Recordset::close()
{
    if (m_query && !sessionGone(!m_connection.expired()))
        m_query->finish();
    m_query.reset();
    m_eof = true;
}

int Recordset::fieldCount() const
{
    return m_record.count();
}

QString Recordset::fieldName(int index) const
{
    return m_record.fieldName(index);
}

bool Recordset::hasField(const QString& name) const
{
    return fieldIndex(name) >= 0;
}

int Recordset::fieldIndex(const QString& name) const
{
    return m_record.indexOf(name);
}

QVariant Recordset::value(const QString& name) const
{
    const int index = m_record.indexOf(name);
    return index < 0 ? QVariant() : value(index);
}

QVariant Recordset::value(int index) const
{
    std::optional<Cell> c = cell(index);
    if (!c)
        return {};
    // Other callers get the type they always had; the text holds every digit.
    if (c->state == CellState::Value && isDecimal(index)) {
        bool ok = false;
        const double number = c->value.toString().toDouble(&ok);
        // A text that is no number is no 0.
        return ok ? QVariant(number) : unreadableCell(index).value;
    }
    return std::move(c->value);
}

QVariant Recordset::exactValue(int index) const
{
    std::optional<Cell> c = cell(index);
    return c ? std::move(c->value) : QVariant();
}

bool Recordset::isDecimal(int index) const
{
    return m_stmt && index >= 0 && std::size_t(index) < m_kinds.size()
           && m_kinds[std::size_t(index)] == detail::OdbcKind::Decimal;
}

QString Recordset::declaredType(int index) const
{
    if (!m_query || m_stmt || index < 0 || index >= m_record.count())
        return {};
    return sqliteDeclaredType(*m_query, index);
}

// A Null is a null QString whatever its column's type: Qt converts a typed
// Null (Qt's ODBC plugin gives Null integers, numerics and dates typed) to the
// number 0 with ok true and to the text "0", a null QString to no number and
// to "".
Recordset::Cell Recordset::nullCell()
{
    return Cell{QVariant(QMetaType::fromType<QString>()), CellState::Null};
}

// One state per cell, whichever accessor asks. Past the rows or outside
// them there is no cell: an invalid value, Null, "" as always.
std::optional<Recordset::Cell> Recordset::cell(int index) const
{
    if (m_eof || !m_query || index < 0 || index >= m_record.count())
        return std::nullopt;
    // Asked for every cell: an expiry check costs less than a lock.
    if (sessionGone(!m_connection.expired()))
        return Cell{QVariant(), CellState::Unreadable};
    if (m_stmt) {
        for (; m_cellsRead <= index; ++m_cellsRead)
            m_cells[std::size_t(m_cellsRead)] = odbcCell(m_cellsRead);
        return m_cells[std::size_t(index)];
    }
    // A value that is no null QVariant is no Null: the driver is asked only
    // about a null one (an empty blob also reads as a null QByteArray).
    QVariant read = m_query->value(index);
    if (read.isNull() && m_query->isNull(index))
        return nullCell();
    return valueCell(index, std::move(read));
}

// On SQL Server the cell is read from the statement handle, not through Qt's
// ODBC plugin: the plugin took a text the driver sends in pieces of unknown
// length for no value, and read decimals through the C library's locale.
Recordset::Cell Recordset::odbcCell(int index) const
{
    const detail::OdbcCell read = detail::readOdbcCell(m_stmt, index, m_kinds[std::size_t(index)], m_scratch);
    switch (read.state) {
    case detail::OdbcCell::State::Null:
        return nullCell();
    case detail::OdbcCell::State::Unreadable:
        return unreadableCell(index);
    case detail::OdbcCell::State::Value:
        break;
    }
    return valueCell(index, read.value);
}

Recordset::Cell Recordset::valueCell(int index, QVariant read) const
{
    if (!read.isValid())
        return unreadableCell(index);
    return Cell{std::move(read), CellState::Value};
}

Recordset::Cell Recordset::unreadableCell(int index) const
{
    if (!m_error.isError())
        m_error = {-1, u"O valor da coluna %1 não pôde ser lido."_s.arg(m_record.fieldName(index))};
    return Cell{QVariant(), CellState::Unreadable};
}

bool Recordset::isNull(const QString& name) const
{
    const std::optional<Cell> c = cell(fieldIndex(name));
    return !c || c->state == CellState::Null;
}

QString Recordset::text(const QString& name) const
{
    return text(fieldIndex(name));
}

QString Recordset::text(int index) const
{
    return value(index).toString();
}

QSqlRecord Recordset::record() const
{
    return m_record;
}

} // namespace lv::db
