#include "export_settings/CriteriaStore.h"

#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "session/ColumnLimits.h"
#include "session/KEL.h"
#include "session/LocalConnection.h"
#include "session/OwnTables.h"
#include "toolkit/ListViewModel.h"

using namespace Qt::StringLiterals;

namespace lv::criteria {
namespace {

std::span<const session::OwnColumn> columnsOf(const CriteriaTable& table)
{
    for (const session::OwnTable& own : session::ownTables()) {
        if (table.name.compare(QString::fromUtf16(own.name), Qt::CaseInsensitive) == 0)
            return own.columns;
    }
    return {};
}

QString insertText(const CriteriaTable& table)
{
    return table.withTransaction
               ? u"Insert Into "_s + table.name + u" (Patamar,Conteudo,Transaccao) VALUES (?,?,?)"_s
               : u"Insert Into "_s + table.name + u" (Patamar,Conteudo) VALUES (?,?)"_s;
}

bool insert(db::Connection& connection, const CriteriaTable& table, const CriterionRow& row)
{
    if (!row.statement.isEmpty())
        return connection.execute(db::Sql(row.statement));
    QVariantList values{row.patamar, row.conteudo};
    if (table.withTransaction)
        values.append(row.transaccao);
    // A null text would be stored as Null; the service reads texts.
    for (QVariant& value : values) {
        if (value.toString().isNull())
            value = u""_s;
    }
    return connection.execute(db::Sql(insertText(table)), values);
}

} // namespace

db::DbResult<QList<CriterionRow>> fitLengths(const CriteriaTable& table, QList<CriterionRow> rows)
{
    const std::span<const session::OwnColumn> own = columnsOf(table);
    for (CriterionRow& row : rows) {
        const std::pair<QString, QString*> values[] = {
            {u"Patamar"_s, &row.patamar}, {u"Conteudo"_s, &row.conteudo}, {u"Transaccao"_s, &row.transaccao}};
        for (const auto& [column, value] : values) {
            db::DbResult<QString> fits = columns::checkFits(own, column, *value);
            if (!fits.ok()) {
                // The user has to find the code that does not fit.
                db::DbError refused = fits.error();
                refused.description += u" (\""_s + *value + u"\")"_s;
                return refused;
            }
            *value = std::move(fits).value();
        }
    }
    return rows;
}

db::DbResult<> replaceRows(db::Connection& connection, const QString& table, const std::function<bool()>& writeRows)
{
    // The table's name is joined into the delete and insert texts.
    if (!db::dialect::isPlainIdentifier(table))
        return db::DbError{-1, u"O nome de tabela \"%1\" não é válido."_s.arg(table)};
    if (!connection.beginTransaction())
        return connection.lastError();
    const auto undo = [&connection] {
        const db::DbError error = connection.lastError();
        connection.rollback();
        return error;
    };
    if (!connection.execute(db::Sql(u"Delete from "_s + table)))
        return undo();
    if (!writeRows())
        return undo();
    if (!connection.commit())
        return undo();
    return {};
}

db::DbResult<> saveAndLog(const QString& logEvent, const std::function<db::DbResult<>(db::Connection&)>& write)
{
    db::DbResult<> written;
    {
        session::LocalConnection own;
        const HourglassGuard hourglass;
        written = write(own.connection());
    }
    // Only what was committed is logged.
    if (written.ok())
        KEL::GravaLog(logEvent);
    return written;
}

db::DbResult<> rewriteTable(db::Connection& connection, const CriteriaTable& table, const QList<CriterionRow>& rows)
{
    const db::DbResult<QList<CriterionRow>> fitted = fitLengths(table, rows);
    if (!fitted.ok())
        return fitted.error();
    return replaceRows(connection, table.name, [&] {
        for (const CriterionRow& row : *fitted) {
            if (!insert(connection, table, row))
                return false;
        }
        return true;
    });
}

db::DbResult<> saveCriteria(const CriteriaTable& table, const QList<CriterionRow>& rows)
{
    return saveAndLog(table.logEvent,
                      [&](db::Connection& connection) { return rewriteTable(connection, table, rows); });
}

db::DbResult<QList<StoredRow>> readKind(db::Connection& connection, const QString& select)
{
    db::Recordset records = connection.select(db::Sql(select));
    if (!records.isOpen() || records.failed())
        return records.error().isError() ? records.error() : connection.lastError();
    QList<StoredRow> rows;
    for (; !records.eof(); records.moveNext()) {
        rows.append({records.text(u"Conteudo"_s), records.text(u"Transaccao"_s), records.isNull(u"Conteudo"_s)});
    }
    // A read cut short is no shorter list of criteria: the save would drop the rest.
    if (records.failed())
        return records.error();
    records.close();
    return rows;
}

void checkStoredRows(ListViewModel& list, const QList<StoredRow>& rows, int transactionColumn)
{
    // The three criteria tables keep Conteudo alike.
    const std::optional<int> width = columns::textLength(columnsOf(produtosTable()), u"Conteudo");
    for (const StoredRow& stored : rows) {
        if (stored.conteudoNull)
            continue;
        for (int row = 0; row < list.itemCount(); ++row) {
            if (!columns::keptAs(list.text(row, 0), stored.conteudo, width))
                continue;
            list.setChecked(row, true);
            if (transactionColumn >= 0)
                list.setText(row, transactionColumn, stored.transaccao);
            break;
        }
    }
}

db::DbResult<> loadListKinds(db::Connection& connection, const CriteriaTable& table,
                             std::span<const CriteriaList> kinds, std::span<ListViewModel* const> lists)
{
    for (std::size_t i = 0; i < kinds.size() && i < lists.size(); ++i) {
        const db::DbResult<QList<StoredRow>> read = readKind(connection, selectKind(table, kinds[i].patamar));
        if (!read.ok())
            return read.error();
        checkStoredRows(*lists[i], read.value(), kinds[i].transactionColumn);
    }
    return {};
}

} // namespace lv::criteria
