// The row pin: the first row a condition gives, pinned by its key so that a
// store and the read after it take the same row, and the store of one value
// into that row (storeInFirstRow).
#include "platform/db/Connection.h"

#include "platform/db/JobTransaction.h"
#include "platform/db/LongColumnInternals.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"

#include <QSqlError>
#include <QSqlQuery>

#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace lv::db {

namespace {

// The number a missing row has always been reported with.
constexpr int kErrNoCurrentRow = 3021;

// The caller's condition and the key's together: a key that other rows
// share names the caller's row only.
QString pinnedCondition(const QString& condition, const QString& keyCondition)
{
    if (condition.trimmed().isEmpty())
        return keyCondition;
    return u"("_s + condition + u") and "_s + keyCondition;
}

// How many rows a condition gives, counted up to two.
DbResult<qint64> rowsUpToTwo(Connection& connection, const RowColumn& field, bool held)
{
    Recordset rows = connection.select(dialect::rowsUpToTwo(field.table, detail::whereClause(field).sqlServer, held),
                                       field.conditionParams);
    if (rows.failed() || !rows.isOpen())
        return rows.error().isError() ? rows.error() : connection.lastError();
    if (rows.eof() || !rows.value(0).isValid())
        return DbError{-1, u"Não foi possível contar os registos de %1."_s.arg(field.table)};
    const qint64 count = rows.value(0).toLongLong();
    rows.close();
    return count;
}

} // namespace

DbError detail::noRow()
{
    return {kErrNoCurrentRow, u"Either BOF or EOF is True, or the current record has been deleted."_s};
}

DbResult<RowColumn> detail::pinnedRow(const DbResult<std::optional<RowColumn>>& row)
{
    if (!row.ok())
        return row.error();
    if (!*row)
        return noRow();
    return **row;
}

DbError detail::unreadable(const RowColumn& field)
{
    return {-1, u"O valor da coluna %1.%2 não pôde ser lido."_s.arg(field.table, field.column)};
}

Sql detail::whereClause(const RowColumn& field)
{
    if (field.condition.trimmed().isEmpty())
        return Sql(QString(), QString());
    const QString text = u" where "_s + field.condition;
    return Sql(text, text);
}

Sql detail::updateRow(const RowColumn& pinned, const Sql& assignment)
{
    return Sql(u"update "_s, u"update "_s) + dialect::quoteName(pinned.table) + Sql(u" set "_s, u" set "_s)
           + assignment + whereClause(pinned);
}

DbResult<std::optional<RowColumn>> detail::onlyRow(Connection& connection, const RowColumn& field,
                                                   const DbError& many, bool held)
{
    const DbResult<qint64> count = rowsUpToTwo(connection, field, held);
    if (!count.ok())
        return count.error();
    if (*count > 1)
        return many;
    return *count == 0 ? std::optional<RowColumn>() : std::optional<RowColumn>(field);
}

DbResult<std::optional<RowColumn>> Connection::firstRowOf(const RowColumn& field)
{
    bool byCondition = false;
    return pinFirstRow(field, byCondition, false);
}

DbResult<std::optional<RowColumn>> Connection::pinFirstRow(const RowColumn& field, bool& byCondition, bool held)
{
    if (!dialect::isPlainIdentifier(field.table) || !dialect::isPlainIdentifier(field.column))
        return DbError{-1, u"Um nome de tabela ou de coluna não é um identificador simples."_s};
    const QString where = detail::whereClause(field).sqlServer;
    DbResult<detail::RowKey> chosen = detail::pinningKey(*this, field.table);
    if (!chosen.ok())
        return chosen.error();
    const detail::RowKey key = *std::move(chosen);
    // No key (on SQL Server): the condition itself, when it picks one row only.
    if (key.columns.isEmpty())
        return detail::onlyRow(*this, field,
                               {-1, u"A tabela %1 não tem chave primária, índice único nem coluna de identidade, e a "
                                    u"condição dá mais de um registo."_s.arg(field.table)},
                               held);
    Recordset rs = select(dialect::firstRowKey(field.table, key.columns, where, held), field.conditionParams);
    if (rs.failed() || !rs.isOpen())
        return rs.error().isError() ? rs.error() : m_lastError;
    if (rs.eof())
        return std::optional<RowColumn>();
    QVariantList values;
    for (qsizetype i = 0; i < key.columns.size(); ++i) {
        values << rs.value(int(i));
        if (!values.last().isValid() || values.last().isNull())
            return detail::unreadable({field.table, key.columns.at(i), {}, {}});
    }
    rs.close();
    const Sql keyText = dialect::rowKeyCondition(key.columns);
    const QString keyCondition = m_backend == Backend::SqlServer ? keyText.sqlServer : keyText.embedded;
    const RowColumn byKey{field.table, field.column, keyCondition, values};
    if (!key.mayRepeat)
        return std::optional<RowColumn>(byKey);
    // An identity value that other rows share: the caller's condition tells
    // its row from theirs, or none when its rows share it too.
    const DbResult<qint64> sharing = rowsUpToTwo(*this, byKey, held);
    if (!sharing.ok())
        return sharing.error();
    if (*sharing <= 1)
        return std::optional<RowColumn>(byKey);
    byCondition = true;
    return detail::onlyRow(*this,
                           {field.table, field.column, pinnedCondition(field.condition, keyCondition),
                            field.conditionParams + values},
                           {-1, u"A coluna de identidade %1 da tabela %2 repete-se nos registos que a condição dá: "
                                u"nenhum deles foi lido nem alterado."_s.arg(key.columns.first(), field.table)},
                           held);
}

DbResult<void> Connection::storeInFirstRow(const RowColumn& field, const QVariant& value)
{
    if (m_backend == Backend::Embedded)
        return storeByRowId(field, value);
    // Pinned inside the store's transaction, so the row counted is the row
    // written; the driver's row count of the update may be a trigger's.
    JobTransaction one(*this);
    if (!one.begun())
        return m_lastError;
    const auto undo = [&](DbError error) -> DbResult<void> {
        one.rollback();
        return error;
    };
    // Held, so that no other session deletes or changes the row before it is written.
    bool byCondition = false;
    const DbResult<RowColumn> row = detail::pinnedRow(pinFirstRow(field, byCondition, true));
    if (!row.ok())
        return undo(row.error());
    if (DbResult<void> set = storeInRow(*row, value); !set.ok())
        return undo(set.error());
    if (!one.commit())
        return m_lastError;
    return {};
}

DbResult<void> Connection::storeByRowId(const RowColumn& field, const QVariant& value)
{
    if (!dialect::isPlainIdentifier(field.table) || !dialect::isPlainIdentifier(field.column))
        return DbError{-1, u"Um nome de tabela ou de coluna não é um identificador simples."_s};
    const QString where = detail::whereClause(field).embedded;
    int changed = 0;
    const auto update = [&](const QString& rowId) {
        QVariantList params{value, field.table, rowId};
        params += field.conditionParams;
        return executeKept(dialect::firstRowUpdate(field.table, field.column, rowId, where), params, &changed);
    };
    // Almost no table has a column of its own named _rowid_, and the update
    // writes nothing in one that has: the catalogue is asked only when it
    // wrote nothing, for a name the table leaves free, and that is tried once.
    const QString likely = u"_rowid_"_s;
    bool ran = update(likely);
    if (ran && changed > 0)
        return {};
    if (!takesStatements())
        return m_lastError;
    DbResult<QString> rowId = DbError{};
    keepingError([&] { rowId = detail::rowIdName(*this, field.table, likely); });
    if (!rowId.ok()) {
        fail(rowId.error());
        return m_lastError;
    }
    if (*rowId != likely) {
        ran = update(*rowId);
        if (ran && changed > 0)
            return {};
    }
    // The name was the row id's: no row gave it, or the update failed itself.
    if (!ran)
        return m_lastError;
    return detail::noRow();
}

DbResult<detail::InPlaceRow> Connection::pinInPlace(const RowColumn& field)
{
    if (!dialect::isPlainIdentifier(field.table) || !dialect::isPlainIdentifier(field.column))
        return DbError{-1, u"Um nome de tabela ou de coluna não é um identificador simples."_s};
    const QString where = detail::whereClause(field).embedded;
    const auto pin = [&](const QString& rowId) {
        return executed(dialect::firstRowInPlace(field.table, field.column, rowId, where), field.conditionParams);
    };
    // As for a small store, _rowid_ first. SQLite tells which table and
    // column the name was found in: the catalogue is read only when the
    // table's own column takes it, or the select failed (no row id at all).
    const QString likely = u"_rowid_"_s;
    std::unique_ptr<QSqlQuery> rows = pin(likely);
    SqliteColumnOrigin origin = rows ? sqliteColumnOrigin(*rows, 0) : SqliteColumnOrigin{};
    if (!rows || origin.column.compare(likely, Qt::CaseInsensitive) == 0) {
        const bool failed = !rows;
        if (failed && !takesStatements())
            return m_lastError;
        rows.reset();
        DbResult<QString> rowId = DbError{};
        keepingError([&] { rowId = detail::rowIdName(*this, field.table, likely); });
        if (!rowId.ok()) {
            fail(rowId.error());
            return m_lastError;
        }
        // A free name: the select failed itself.
        if (failed && *rowId == likely)
            return m_lastError;
        rows = pin(*rowId);
        if (!rows)
            return m_lastError;
        origin = sqliteColumnOrigin(*rows, 0);
    }
    if (!rows->next())
        return rows->lastError().isValid() ? fetchFailed(*rows) : detail::noRow();
    return detail::InPlaceRow{rows->value(0).toLongLong(), origin.schema, rows->value(1).toString() == u"null"_s,
                              rows->value(2).toLongLong()};
}

DbResult<void> Connection::storeInRow(const RowColumn& pinned, const QVariant& value)
{
    QVariantList params{value};
    params += pinned.conditionParams;
    if (!execute(detail::updateRow(pinned, dialect::quoteName(pinned.column) + Sql(u"=?"_s, u"=?"_s)), params))
        return m_lastError;
    return {};
}

} // namespace lv::db
