/*
 * Base fixture for tests on the Mestrano0001 company database. SetUp clears the global session and
 * general parameters, fills the session login from the fixture server, opens the global local
 * connection and creates the application's tables. TearDown closes that connection and clears the
 * session again. Each helper opens a connection of its own per call, so its statements run apart
 * from the global connection.
 */
#include "CompanySession.h"

#include "FailingRead.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/dBASE.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace lv::test {

void CompanySession::SetUp()
{
    // Both global stores are cleared first, so values from an earlier test never reach this one.
    Sessao() = SessaoValues{};
    ParametrosGerais() = ParametrosGeraisValues{};
    setMousePointer(Pointer::Default);
    SessaoValues& s = Sessao();
    s.gstrServidor = fixture.server();
    s.gstrLogin = fixture.login();
    s.gstrPassword = fixture.password();
    s.gstrTipoAutentica = u"SQL"_s;
    s.gstrCodigoEmpresa = u"0001"_s;
    // A failed open aborts SetUp here, so CriaTabelas only runs with gConnLocal open.
    ASSERT_TRUE(openCompany(gConnLocal()));
    dBASE::CriaTabelas();
}

void CompanySession::TearDown()
{
    gConnLocal().close();
    Sessao() = SessaoValues{};
    setMousePointer(Pointer::Default);
}

bool CompanySession::openCompany(db::Connection& connection) const
{
    return connection.open({fixture.server(), u"Mestrano0001"_s, fixture.login(), db::Authentication::Sql, 15, 15},
                           fixture.password());
}

void CompanySession::run(const QString& sql, const QVariantList& params)
{
    db::Connection connection;
    ASSERT_TRUE(openCompany(connection));
    ASSERT_TRUE(connection.execute(db::Sql(sql, sql), params))
        << sql.toStdString() << ": " << connection.lastError().description.toStdString();
}

QList<QStringList> CompanySession::rows(const QString& sql, const QVariantList& params)
{
    QList<QStringList> result;
    db::Connection connection;
    EXPECT_TRUE(openCompany(connection));
    db::Recordset rs = connection.select(db::Sql(sql, sql), params);
    // isOpen guards a select that failed to open: the loop is skipped, and the failure is reported
    // after it.
    for (; rs.isOpen() && !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (int c = 0; c < rs.fieldCount(); ++c)
            row << (rs.value(c).isNull() ? u"<null>"_s : rs.value(c).toString());
        result << row;
    }
    EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
    return result;
}

QStringList CompanySession::loggedEvents()
{
    QStringList events;
    for (const QStringList& row : rows(u"Select Evento from LUMIVART_Log Order by NumRegisto"_s))
        events << row.value(0);
    return events;
}

void CompanySession::cutReadShort(const QString& table, const QString& keyColumn, const QString& readBy)
{
    // Keys come sorted, so keys[3][0] is the fourth key. With keys 1 to 5, the read stops at 4,
    // after rows 1, 2 and 3.
    const QList<QStringList> keys = rows(u"select "_s + keyColumn + u" from "_s + table + u" order by "_s + keyColumn);
    ASSERT_GE(keys.size(), 4) << table.toStdString();
    for (const QString& statement : readFailingAtRow(table, keyColumn, keys[3][0]))
        run(statement);
    // The index is named after the table, so each cut table gets an index of its own.
    run(u"create index [IX_CutShort_%1] on [%1__rows] (%2)"_s.arg(table, readBy));
}

} // namespace lv::test
