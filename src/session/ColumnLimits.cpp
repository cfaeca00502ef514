#include "session/ColumnLimits.h"

#include "session/OwnTables.h"

#include <QRegularExpression>

#include <limits>

using namespace Qt::StringLiterals;

namespace lv::columns {

std::optional<int> textLength(std::span<const session::OwnColumn> columns, QStringView column)
{
    static const QRegularExpression varchar(u"^\\s*varchar\\s*\\(\\s*(\\d+)\\s*\\)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    for (const session::OwnColumn& c : columns) {
        if (QStringView(c.name).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        const QRegularExpressionMatch match = varchar.match(QString::fromUtf16(c.type));
        if (!match.hasMatch())
            return std::nullopt;
        return match.captured(1).toInt();
    }
    return std::nullopt;
}

db::DbResult<> checkFits(std::span<const session::OwnColumn> columns, const QString& column, const QString& value)
{
    const std::optional<int> length = textLength(columns, column);
    if (!length || value.size() <= *length)
        return {};
    return db::DbError{8152,
                       u"Os dados seriam truncados: %1 aceita no máximo %2 caracteres."_s.arg(column).arg(*length)};
}

db::DbResult<> checkFits(std::span<const session::OwnColumn> columns,
                         std::span<const std::pair<QString, QString>> values)
{
    for (const auto& [column, value] : values) {
        if (db::DbResult<> fits = checkFits(columns, column, value); !fits.ok())
            return fits;
    }
    return {};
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
