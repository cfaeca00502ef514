#include "erp_rules/PelkErp.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/LongColumn.h"
#include "platform/db/Recordset.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace lv {

namespace {

[[noreturn]] void raise(const db::DbError& error)
{
    throw RaisedError(error.number, error.description);
}

// Whether the column holds long text or binary data; false for any other
// column. A column or table the server does not know raises.
bool holdsFiles(db::Connection& connection, const QString& table, const QString& column)
{
    const db::DbResult<db::LongKind> kind = connection.longKind(table, column);
    if (!kind.ok())
        raise(kind.error());
    return *kind != db::LongKind::Other;
}

// The row a row number names, or (0 or less) the first row of the table,
// pinned by its NumRegisto so that a store changes that row alone; nullopt
// when there is no such row.
std::optional<db::RowColumn> rowColumn(db::Connection& connection, const QString& table, const QString& column,
                                       qint32 lngNumRegisto)
{
    const db::Sql head = db::Sql(u"Select "_s, u"Select "_s) + db::dialect::quoteName(u"NumRegisto"_s)
                         + db::Sql(u" from "_s, u" from "_s) + db::dialect::quoteName(table);
    db::Recordset rs = lngNumRegisto > 0
                           ? connection.select(head + db::Sql(u" With (NoLock)  Where NumRegisto=?"_s,
                                                              u" Where NumRegisto=?"_s),
                                               {lngNumRegisto})
                           : connection.select(head + db::Sql(u" With (NoLock) "_s, u" "_s));
    if (!rs.isOpen())
        raise(rs.error());
    if (rs.eof())
        return std::nullopt;
    const QVariant number = rs.value(0);
    rs.close();
    return db::RowColumn{table, column, u"NumRegisto=?"_s, {number}};
}

} // namespace

bool PelkErp::FicheiroSqlToDisk(const QString& strFicheiroNome, const QString& strFicheiroCaminho,
                                const QString& strTabela, const QString& strNomeCampo, qint32 lngNumRegisto) const
{
    Q_UNUSED(strFicheiroNome)  // the path names the file
    db::Connection& connection = gConnLocal();
    if (!holdsFiles(connection, strTabela, strNomeCampo))
        return false;
    if (const std::optional<db::RowColumn> field = rowColumn(connection, strTabela, strNomeCampo, lngNumRegisto))
        gQDiv().BlobToFile(connection, *field, strFicheiroCaminho, -1, db::kBlobThreshold);
    return QFileInfo(strFicheiroCaminho).isFile();
}

bool PelkErp::FicheiroDiskToSql(const QString& strFicheiroNome, const QString& strFicheiroCaminho,
                                const QString& strTabela, const QString& strNomeCampo, qint32 lngNumRegisto) const
{
    Q_UNUSED(strFicheiroNome)
    if (strFicheiroCaminho.trimmed().isEmpty())
        return false;
    db::Connection& connection = gConnLocal();
    if (!holdsFiles(connection, strTabela, strNomeCampo))
        return false;
    const std::optional<db::RowColumn> field = rowColumn(connection, strTabela, strNomeCampo, lngNumRegisto);
    if (!field)
        return false;
    // A file that cannot be read raises before the stored value is touched.
    gQDiv().FileToBlob(strFicheiroCaminho, connection, *field, db::kBlobThreshold);
    return true;
}

} // namespace lv
