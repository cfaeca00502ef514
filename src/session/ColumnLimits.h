#pragma once

#include "platform/db/DbResult.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <utility>

namespace lv::session {
struct OwnColumn;
}

// The embedded server takes any text length and any whole number, SQL Server
// refuses what does not fit its column: these checks make both refuse alike.
namespace lv::columns {

// The length of a "varchar (n)" column among `columns`; nullopt for another
// type or an unknown column.
std::optional<int> textLength(std::span<const session::OwnColumn> columns, QStringView column);

// Error 8152 when `value` is longer than its text column.
db::DbResult<> checkFits(std::span<const session::OwnColumn> columns, const QString& column, const QString& value);
// The same for the first of `values` (column and text) that is too long.
db::DbResult<> checkFits(std::span<const session::OwnColumn> columns,
                         std::span<const std::pair<QString, QString>> values);

// Error 6 when `value` lies outside a smallint column's range.
db::DbResult<> checkSmallint(const QString& column, qint64 value);

} // namespace lv::columns
