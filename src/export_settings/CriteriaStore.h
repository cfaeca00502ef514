#pragma once

#include "export_settings/CriteriaRows.h"
#include "platform/db/DbResult.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace lv {
class ListViewModel;
namespace db {
class Connection;
}
} // namespace lv

// Writing and reading the criteria tables.
namespace lv::criteria {

// The rows as SQL Server keeps them (blanks past a column's width cut), or
// its refusal of a value longer than its column; the embedded server stores
// any length, so rows are fitted before writing.
db::DbResult<QList<CriterionRow>> fitLengths(const CriteriaTable& table, QList<CriterionRow> rows);

// Empties `table` and runs `writeRows` in one transaction: after any failure
// (writeRows answers false, the connection holding the error) the table
// keeps the rows it had. The table's name must be a plain identifier.
db::DbResult<> replaceRows(db::Connection& connection, const QString& table, const std::function<bool()>& writeRows);

// A whole save of an own table: a connection of its own (the opener shows its
// box when it fails, and the save then fails on the closed connection), the
// hourglass while `write` runs, and after a commit the event-log entry.
db::DbResult<> saveAndLog(const QString& logEvent, const std::function<db::DbResult<>(db::Connection&)>& write);

// Empties the table and writes the rows, in order, in one transaction:
// after any failure the table keeps the rows it had.
db::DbResult<> rewriteTable(db::Connection& connection, const CriteriaTable& table, const QList<CriterionRow>& rows);

// A whole save: a connection of its own (the opener shows its box when it
// fails, and the save then fails on the closed connection), the rewrite,
// and after the commit the table's event-log entry.
db::DbResult<> saveCriteria(const CriteriaTable& table, const QList<CriterionRow>& rows);

// A saved row as read back; Null reads as the empty text.
struct StoredRow {
    QString conteudo;
    QString transaccao;
    bool conteudoNull = false;
};

// The rows of one statement, read to the end; the error of a read that
// failed, at its first row or part way, and no rows.
db::DbResult<QList<StoredRow>> readKind(db::Connection& connection, const QString& select);

// Checks, for each stored row, the first list row whose code equals its
// Conteudo exactly (case and blanks count); a Null code matches nothing.
// With a transaction column, the matched row also shows its Transaccao.
// Unchecks nothing and raises no check event.
void checkStoredRows(ListViewModel& list, const QList<StoredRow>& rows, int transactionColumn = -1);

// Reads every kind of `kinds` in order into the list at the same place of
// `lists`; stops at the first failure, keeping the checks made before it.
db::DbResult<> loadListKinds(db::Connection& connection, const CriteriaTable& table,
                                         std::span<const CriteriaList> kinds, std::span<ListViewModel* const> lists);

} // namespace lv::criteria
