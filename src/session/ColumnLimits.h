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

// The text SQL Server keeps of `value` in its text column: blanks past the
// width are cut, as the server cuts them without a word; any other character
// past it is error 8152. A value of another column comes back as it is.
db::DbResult<QString> checkFits(std::span<const session::OwnColumn> columns, const QString& column,
                                const QString& value);
// The same for each of `values` (column and text), each text becoming what
// is kept; the first that does not fit is the error.
db::DbResult<> checkFits(std::span<const session::OwnColumn> columns, std::span<std::pair<QString, QString>> values);

// Whether `stored` is what a save of `text` into a text column of `width`
// (textLength; none for another type) keeps: the text itself, or cut where
// only blanks passed the width (a code a char(n) column gives padded).
bool keptAs(QStringView text, QStringView stored, std::optional<int> width);

// Error 6 when `value` lies outside a smallint column's range.
db::DbResult<> checkSmallint(const QString& column, qint64 value);

} // namespace lv::columns
