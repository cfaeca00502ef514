#include "erp_rules/PelkErp.h"

#include "erp_rules/DbRaise.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/LongColumn.h"
#include "platform/db/Recordset.h"
#include "toolkit/QDiv.h"
#include "toolkit/SessionState.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace lv {

namespace {

// Whether the column holds long text or binary data; false for any other
// column. A column or table the server does not know raises.
bool holdsFiles(db::Connection& connection, const QString& table, const QString& column)
{
    const db::DbResult<db::LongKind> kind = connection.longKind(table, column);
    if (!kind.ok())
        raise(kind.error());
    return *kind != db::LongKind::Other;
}

// The row a row number names, or (0 or less) the first row the server gives
// for the table, whatever numbers its rows; nullopt when there is no such
// row. The transfer itself takes the first row of the same condition.
std::optional<db::RowColumn> rowColumn(db::Connection& connection, const QString& table, const QString& column,
                                       qint32 lngNumRegisto)
{
    const db::Sql head = db::Sql(u"Select TOP (1) 1 from "_s, u"Select 1 from "_s) + db::dialect::quoteName(table);
    const bool numbered = lngNumRegisto > 0;
    db::Recordset rs = numbered ? connection.select(head + db::Sql(u" With (NoLock)  Where NumRegisto=?"_s,
                                                                   u" Where NumRegisto=? limit 1"_s),
                                                    {lngNumRegisto})
                                : connection.select(head + db::Sql(u" With (NoLock) "_s, u" limit 1"_s));
    raiseIfNotOpen(rs);
    if (rs.eof())
        return std::nullopt;
    rs.close();
    if (!numbered)
        return db::RowColumn{table, column, {}, {}};
    return db::RowColumn{table, column, u"NumRegisto=?"_s, {lngNumRegisto}};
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
