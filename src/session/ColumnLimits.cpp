/*
 * Finds a column's varchar width in the own-table column list and checks text and smallint values
 * against it, returning the DbError codes the header names for values that do not fit. checkFits
 * cuts only blank overflow. keptAs applies the same rule to stored values using views only.
 */
#include "session/ColumnLimits.h"

#include "session/OwnTables.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace lv::columns {

std::optional<int> textLength(std::span<const session::OwnColumn> columns, QStringView column)
{
    // Anchored at the start and case-insensitive: "VARCHAR (20) NOT NULL" gives 20, while
    // "nvarchar(20)" or "char(4)" gives nullopt.
    static const QRegularExpression varchar(u"^\\s*varchar\\s*\\(\\s*(\\d+)\\s*\\)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    for (const session::OwnColumn& c : columns) {
        // The first column whose name matches, ignoring case, decides; later duplicates are never
        // looked at.
        if (QStringView(c.name).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const QRegularExpressionMatch match = varchar.match(QString::fromUtf16(c.type));
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1).toInt();
    }
    return std::nullopt;
}

namespace {

bool onlyBlanks(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u' '; });
}

} // namespace

db::DbResult<QString> checkFits(std::span<const session::OwnColumn> columns, const QString& column,
                                const QString& value)
{
    const std::optional<int> length = textLength(columns, column);
    // Example: with width 4, "AB12  " has only blanks past the width and comes back as "AB12",
    // while "AB123" gives 8152.
    if (!length || value.size() <= *length)
        return value;
    // A code read from a char(n) column comes padded with blanks.
    if (onlyBlanks(QStringView(value).mid(*length)))
        return value.left(*length);
    return db::DbError{8152,
                       u"Os dados seriam truncados: %1 aceita no máximo %2 caracteres."_s.arg(column).arg(*length)};
}

db::DbResult<> checkFits(std::span<const session::OwnColumn> columns, std::span<std::pair<QString, QString>> values)
{
    for (auto& [column, value] : values) {
        db::DbResult<QString> fits = checkFits(columns, column, value);
        if (!fits.ok())
            return fits.error();
        // When an error returns, the values before the failing one have already been replaced in
        // place.
        value = std::move(fits).value();
    }
    return {};
}

bool keptAs(QStringView text, QStringView stored, std::optional<int> width)
{
    if (text == stored)
        return true;
    // Asked for every stored code against every row of a list: no allocation.
    if (!width || stored.size() != *width || text.size() <= *width || !text.startsWith(stored))
        return false;
    return onlyBlanks(text.mid(*width));
}

db::DbResult<> checkSmallint(const QString& column, qint64 value)
{
    if (value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max())
        return {};
    return db::DbError{6, u"Sobrecarga: %1 aceita valores de %2 a %3."_s.arg(column)
                              .arg(std::numeric_limits<qint16>::min())
                              .arg(std::numeric_limits<qint16>::max())};
}

} // namespace lv::columns
