/*
 * Reads the database server's current date-time and returns it as a value, as midnight of that
 * day, or as a literal for SQL text in the connection's backend. Read failures and unparseable
 * answers throw RaisedError.
 */
#include "erp_rules/PelkErp.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "session/dBASE.h"
#include "toolkit/RaisedError.h"

using namespace Qt::StringLiterals;

namespace lv {

bool PelkErp::Ver_Se_Existe_Tabela_bln(const QString& strNomeTabela, db::Connection& conn) const
{
    return dBASE::ExisteTabela(conn, strNomeTabela);
}

QDateTime PelkErp::Get_DataSysServer(db::Connection& connDataSys) const
{
    db::Recordset rs = connDataSys.select(db::dialect::serverDateTime());
    // A closed or failed select throws with the driver's error number and text instead of
    // returning a default date.
    if (!rs.isOpen() || rs.failed())
        throw RaisedError(rs.error().number, rs.error().description);
    const QVariant v = rs.value(u"MDataSys"_s);
    rs.close();
    // SQL Server answers a date-time; the embedded server its ISO text.
    QDateTime at = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime()
                                                              : QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    // Text that is not an ISO date-time parses to an invalid value, which throws a type mismatch.
    if (!at.isValid())
        throw RaisedError::typeMismatch();
    return at;
}

QDateTime PelkErp::Get_DataServer(db::Connection& connDataSys) const
{
    return startOfDay(Get_DataSysServer(connDataSys));
}

QString PelkErp::Get_DataSysServer_InsertIntoSQL(db::Connection& connDataSys) const
{
    const db::Sql literal = db::dialect::dateTimeLiteral(Get_DataSysServer(connDataSys));
    // Both dialect forms are built. The embedded backend takes its own form, and any other backend
    // takes the SQL Server form.
    return connDataSys.backend() == db::Backend::Embedded ? literal.embedded : literal.sqlServer;
}

QDateTime PelkErp::startOfDay(const QDateTime& at)
{
    // A time of 14:35 becomes 00:00 of the same date, keeping the original time spec.
    return QDateTime(at.date(), QTime(0, 0), at.timeSpec());
}

} // namespace lv
