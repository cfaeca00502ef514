// The catalogue reads the long columns and the row pin go by: the kind of a
// column, and the columns that pin a row (a SQL Server table's key, SQLite's
// row id under a name the table's own columns leave free).
#include "platform/db/Connection.h"

#include "platform/db/LongColumnInternals.h"
#include "platform/db/Recordset.h"

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace lv::db {

namespace {

// The kind a declared type names. The embedded server keeps the declared
// text as written; SQL Server gives its type name and -1 as length for max.
detail::LongType typeOf(QString type, int maxLength)
{
    type = type.trimmed().toLower();
    const bool isMax = maxLength == -1 || type.endsWith(u"(max)"_s);
    if (type == u"text"_s || type == u"longtext"_s || type == u"clob"_s)
        return {LongKind::Text, false};
    if (type.startsWith(u"varchar"_s) && isMax)
        return {LongKind::Text, true};
    if (type == u"ntext"_s)
        return {LongKind::UnicodeText, false};
    if (type.startsWith(u"nvarchar"_s) && isMax)
        return {LongKind::UnicodeText, true};
    if (type == u"image"_s || type == u"blob"_s)
        return {LongKind::Binary, false};
    if (type.startsWith(u"varbinary"_s) && isMax)
        return {LongKind::Binary, true};
    return {};
}

constexpr int kIdentityKey = 2;  // the kind rowKeyCandidates gives an identity column

// The columns that pin a row of a SQL Server table: its primary key, else
// its first unique index, else its identity column, which may repeat (a
// reseed, an explicit insert). An index with a column that may be Null does
// not pin the row whose key is Null. Empty when the table has none.
DbResult<detail::RowKey> rowKey(Connection& connection, const QString& table)
{
    Recordset rs = connection.select(dialect::rowKeyCandidates(), {table, table});
    if (rs.failed() || !rs.isOpen())
        return rs.error().isError() ? rs.error() : connection.lastError();
    detail::RowKey chosen;
    std::optional<std::pair<int, int>> candidate;  // kind and index of the columns read
    bool usable = false;
    for (; !rs.eof(); rs.moveNext()) {
        const std::pair<int, int> index{rs.value(1).toInt(), rs.value(2).toInt()};
        if (index != candidate) {
            if (usable)
                break;
            candidate = index;
            chosen = {{}, index.first == kIdentityKey};
            usable = true;
        }
        chosen.columns << rs.value(0).toString();
        usable = usable && dialect::isPlainIdentifier(chosen.columns.last()) && !rs.value(3).toBool();
    }
    if (rs.failed())
        return rs.error();
    rs.close();
    if (!usable)
        chosen = {};
    return chosen;
}

} // namespace

DbResult<detail::LongType> detail::describe(Connection& connection, const QString& table, const QString& column)
{
    if (!dialect::isPlainIdentifier(table) || !dialect::isPlainIdentifier(column))
        return DbError{-1, u"Um nome de tabela ou de coluna não é um identificador simples."_s};
    const Sql catalogue(u"select DATA_TYPE, CHARACTER_MAXIMUM_LENGTH from INFORMATION_SCHEMA.COLUMNS "
                        u"where TABLE_NAME=? and COLUMN_NAME=?"_s,
                        u"select type, 0 from pragma_table_info(?) where name=? collate nocase"_s);
    Recordset rs = connection.select(catalogue, {table, column});
    if (rs.failed() || !rs.isOpen())
        return rs.error().isError() ? rs.error() : connection.lastError();
    if (rs.eof())
        return DbError{-1, u"A coluna %1.%2 não existe."_s.arg(table, column)};
    const LongType type = typeOf(rs.value(0).toString(), rs.value(1).isNull() ? 0 : rs.value(1).toInt());
    rs.close();
    return type;
}

DbResult<QString> detail::rowIdName(Connection& connection, const QString& table, const QString& preferred)
{
    Recordset rs = connection.select(dialect::rowIdTakers(), {table, table, table});
    if (rs.failed() || !rs.isOpen())
        return rs.error().isError() ? rs.error() : connection.lastError();
    if (rs.eof())
        return DbError{-1, u"A tabela %1 não existe."_s.arg(table)};
    const bool withoutRowId = rs.value(0).toInt() != 0;
    QStringList taken;
    for (; !rs.eof(); rs.moveNext()) {
        if (!rs.value(1).isNull())
            taken << rs.value(1).toString();
    }
    if (rs.failed())
        return rs.error();
    rs.close();
    if (withoutRowId)
        return DbError{-1, u"A tabela %1 não tem número de registo (WITHOUT ROWID): nenhum registo se pode "
                           u"fixar."_s.arg(table)};
    if (!preferred.isEmpty() && !taken.contains(preferred, Qt::CaseInsensitive))
        return preferred;
    if (const QString name = dialect::freeRowIdName(taken); !name.isEmpty())
        return name;
    return DbError{-1, u"A tabela %1 tem colunas chamadas rowid, oid e _rowid_, que escondem o número de registo: "
                       u"nenhum registo se pode fixar."_s.arg(table)};
}

DbResult<detail::RowKey> detail::pinningKey(Connection& connection, const QString& table)
{
    if (connection.backend() == Backend::SqlServer)
        return rowKey(connection, table);
    const DbResult<QString> rowId = rowIdName(connection, table);
    if (!rowId.ok())
        return rowId.error();
    return RowKey{{*rowId}, false};
}

DbResult<QString> detail::schemaOf(Connection& connection, const QString& table)
{
    Recordset rs = connection.select(dialect::tableSchema(), {table, table});
    if (rs.failed() || !rs.isOpen())
        return rs.error().isError() ? rs.error() : connection.lastError();
    if (rs.eof())
        return DbError{-1, u"A tabela %1 não existe."_s.arg(table)};
    QString schema = rs.value(0).toString();
    rs.close();
    return schema;
}

DbResult<LongKind> Connection::longKind(const QString& table, const QString& column)
{
    const DbResult<detail::LongType> type = detail::describe(*this, table, column);
    if (!type.ok())
        return type.error();
    return type->kind;
}

DbResult<QStringList> Connection::rowKeyColumns(const QString& table)
{
    DbResult<detail::RowKey> key = detail::pinningKey(*this, table);
    if (!key.ok())
        return key.error();
    return key->columns;
}

} // namespace lv::db
