/*
 * Gives session tests a fresh program-wide state and small helpers that reach fixture databases
 * through their own short-lived connections. SetUp resets the session values, the general
 * parameters and the mouse pointer. TearDown reopens each shared connection with an empty target
 * so the next test finds them unopened. setSession fills the session values as a SQL login on the
 * fixture server would. The free helpers each open a local connection as the fixture login, so
 * they leave the shared connections alone, and report failures through gtest assertions.
 */
#include "SessionTestSupport.h"

#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "session/SessionConnections.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace lv::test {
namespace {

// Opens a fixture database as the fixture login.
bool openAsFixtureLogin(db::Connection& connection, const FixtureServer& fixture, const QString& database)
{
    // Uses SQL authentication with the fixture's own login and password, whatever the session
    // values hold at the time.
    return connection.open({fixture.server(), database, fixture.login(), db::Authentication::Sql, 15, 15},
                           fixture.password());
}

} // namespace

void SessionTest::SetUp()
{
    // Assigning fresh value objects drops whatever an earlier test left in the program-wide
    // session and parameters.
    Sessao() = SessaoValues{};
    ParametrosGerais() = ParametrosGeraisValues{};
    setMousePointer(Pointer::Default);
}

void SessionTest::TearDown()
{
    // The session's connections outlive the test: each forgets its target as
    // well, so the next test starts from connections never opened.
    for (lv::db::Connection* connection : {&gConnLocal(), &gConnAux1(), &gConnAux2(), &gConnContab()})
        connection->open({}, QString());
    // Restores the default pointer so a pointer changed during the test does not carry into the
    // next one.
    setMousePointer(Pointer::Default);
}

void SessionTest::setSession(const QString& companyCode)
{
    SessaoValues& s = Sessao();
    s.gstrServidor = fixture.server();
    s.gstrLogin = fixture.login();
    s.gstrPassword = fixture.password();
    // The text "SQL" matches the Sql authentication that the fixture helpers use for the same
    // login.
    s.gstrTipoAutentica = u"SQL"_s;
    s.gstrCodigoEmpresa = companyCode;
}

void execute(const FixtureServer& fixture, const QString& database, const QString& sql)
{
    db::Connection connection;
    // ASSERT_TRUE in a void helper returns from the helper only, so a caller keeps running unless
    // it checks HasFatalFailure.
    ASSERT_TRUE(openAsFixtureLogin(connection, fixture, database))
        << connection.lastError().description.toStdString();
    // The statement is echoed before the driver's description, so a failing setup step can be told
    // apart from the others.
    ASSERT_TRUE(connection.execute(db::Sql(sql, sql))) << sql.toStdString() << ": "
                                                      << connection.lastError().description.toStdString();
}

void createLogTable(const FixtureServer& fixture, const QString& database)
{
    db::Connection connection;
    ASSERT_TRUE(openAsFixtureLogin(connection, fixture, database));
    const QString table = u"LUMIVART_Log"_s;
    // The table is created first and each column is then added in its own statement; the first
    // failing step ends the helper.
    ASSERT_TRUE(connection.execute(db::dialect::createTable(table)));
    const std::pair<QString, QString> columns[] = {
        {u"Utilizador"_s, u" varchar (128) null"_s},
        {u"Data"_s, u" varchar (10) null"_s},
        {u"Hora"_s, u" varchar (10) null"_s},
        {u"Evento"_s, u" text null"_s},
    };
    for (const auto& [column, type] : columns)
        ASSERT_TRUE(connection.execute(db::dialect::addColumn(table, column, type)));
}

QList<LogRow> logRows(const FixtureServer& fixture, const QString& database)
{
    QList<LogRow> rows;
    db::Connection connection;
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions that
    // return void.
    EXPECT_TRUE(openAsFixtureLogin(connection, fixture, database));
    db::Recordset rs =
        connection.select(u"Select Utilizador,Data,Hora,Evento from LUMIVART_Log Order by NumRegisto"_s);
    // Rows come back ordered by NumRegisto; a recordset that did not open yields an empty list
    // rather than an error.
    for (; rs.isOpen() && !rs.eof(); rs.moveNext())
        rows.append({rs.text(u"Utilizador"_s), rs.text(u"Data"_s), rs.text(u"Hora"_s), rs.text(u"Evento"_s)});
    return rows;
}

} // namespace lv::test
