/*
 * Exercises lv::PelkErp::ZQV_Rasto against a private fixture server. With save set, it copies a
 * company's Talvoria_Config row into master's VendedoresZQV table under its CodigoEmpresa. With
 * save cleared, it writes the saved values back into Talvoria_Config. The fixture swaps the
 * monotonic clock for a fake one in each test and puts the previous source back afterwards. The
 * helpers open fresh connections to master or Mestrano0001 and flatten a row into a slash-joined
 * string, so a saved row and the company's configuration compare as plain texts. The last test
 * points the call at a listener and checks the statements it receives.
 */
#include "erp_rules/PelkErp.h"

#include "SessionTestSupport.h"
#include "TdsListener.h"
#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"
#include "session/dBASE.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ZqvRasto : public lv::test::SessionTest {
protected:
    void SetUp() override
    {
        // The base fixture starts first, so the fixture server and message sink exist before the
        // clock is replaced.
        SessionTest::SetUp();
        // The two-second wait runs on a clock that leaps a second per reading.
        previousClock = lv::clock::setMonotonicSource([this] { return fakeMs += 1000; });
    }
    void TearDown() override
    {
        // The clock goes back before the base teardown, so later tests run on the source that was
        // in place before this one.
        lv::clock::setMonotonicSource(previousClock);
        SessionTest::TearDown();
    }

    bool open(lv::db::Connection& c, const QString& database)
    {
        // Returns the outcome instead of asserting, so each caller picks EXPECT or ASSERT for a
        // failed open.
        return c.open({fixture.server(), database, fixture.login(), lv::db::Authentication::Sql, 15, 15},
                      fixture.password());
    }
    lv::db::DbResult<> rasto(bool save, const QString& code = u"0001"_s)
    {
        // The password travels through a named local, so ZQV_Rasto is given an lvalue. The code
        // defaults to company 0001, whose database is Mestrano0001.
        QString password = fixture.password();
        return erp.ZQV_Rasto(save, fixture.server(), fixture.login(), password, QString(), code);
    }
    // The saved rows of a company as "ZQV/ZQV_Sede/Server/Login/Password".
    QStringList saved(const QString& code)
    {
        lv::db::Connection master;
        EXPECT_TRUE(open(master, u"master"_s));
        // The select is bound by company code, so rows of other companies never enter the list. A
        // company with nothing saved gives an empty list.
        lv::db::Recordset rs = master.select(
            lv::db::Sql(u"Select * from VendedoresZQV where CodigoEmpresa = ?"_s), {code});
        QStringList rows;
        for (; !rs.eof(); rs.moveNext())
            rows << QStringList{rs.text(u"ZQV"_s), rs.text(u"ZQV_Sede"_s), rs.text(u"Server"_s),
                                rs.text(u"Login"_s), rs.text(u"Password"_s)}.join(u'/');
        return rows;
    }
    QString config()
    {
        lv::db::Connection company;
        EXPECT_TRUE(open(company, u"Mestrano0001"_s));
        // Only the recordset's current row is read, so this describes the first row of
        // Talvoria_Config in the same five-field order that saved() uses.
        lv::db::Recordset rs = company.select(lv::db::Sql(u"Select * from Talvoria_Config"_s));
        return QStringList{rs.text(u"Codigo"_s), rs.text(u"CodigoSEDE"_s), rs.text(u"Servidor"_s),
                           rs.text(u"Login"_s), rs.text(u"Password"_s)}
            .join(u'/');
    }
    void changeConfig(const QString& sql)
    {
        lv::test::execute(fixture, u"Mestrano0001"_s, sql);
    }

    lv::PelkErp erp;
    // The source that was active before SetUp, put back in TearDown.
    lv::clock::MonotonicSource previousClock;
    qint64 fakeMs = 0;  // the source is copied on every reading: its state lives here
};

TEST_F(ZqvRasto, SavingTwiceKeepsOneRowWithTheLatestSettings)
{
    const QString original = config();
    // After the first save, exactly one row for 0001 matches the configuration as it stood.
    ASSERT_TRUE(rasto(true).ok());
    EXPECT_EQ(saved(u"0001"_s), QStringList{original});

    changeConfig(u"update Talvoria_Config set Codigo = 'ZQ99', Login = 'outro'"_s);
    const QString changed = config();
    // A second save after Codigo and Login changed must replace the row rather than add one. The
    // list still holds a single entry, now equal to the changed text, and no message box is
    // raised.
    ASSERT_TRUE(rasto(true).ok());
    EXPECT_EQ(saved(u"0001"_s), QStringList{changed});
    EXPECT_TRUE(sink.empty());
}

TEST_F(ZqvRasto, RestoringBringsTheSavedSettingsBack)
{
    const QString original = config();
    ASSERT_TRUE(rasto(true).ok());
    changeConfig(u"update Talvoria_Config set Codigo = 'XXXX', CodigoSEDE = null, Servidor = 'outro', "
                 u"Password = 'p'"_s);
    ASSERT_NE(config(), original);

    // Restoring overwrites Codigo, Servidor and Password and refills the Null CodigoSEDE, so the
    // whole five-field text equals the saved one.
    ASSERT_TRUE(rasto(false).ok());
    EXPECT_EQ(config(), original);

    // A company with nothing saved restores nothing.
    changeConfig(u"update Talvoria_Config set Codigo = 'YYYY'"_s);
    const QString before = config();
    // Restoring for 0002 still reports success and leaves Mestrano0001's 'YYYY' row as it was.
    ASSERT_TRUE(rasto(false, u"0002"_s).ok());
    EXPECT_EQ(config(), before);
}

TEST_F(ZqvRasto, ACompanyWithoutSettingsSavesNothing)
{
    // Success is reported even though no row is written for 0002.
    ASSERT_TRUE(rasto(true, u"0002"_s).ok());
    EXPECT_TRUE(saved(u"0002"_s).isEmpty());
}

TEST_F(ZqvRasto, AnUnopenableCompanyLeavesMasterUntouched)
{
    ASSERT_TRUE(rasto(true, u"0003"_s).ok());
    // The opener's one box; the last connection to master then opens.
    EXPECT_EQ(sink.count(), 1);
    lv::db::Connection master;
    ASSERT_TRUE(open(master, u"master"_s));
    // No VendedoresZQV table in master shows the save stopped before writing to master once the
    // company database failed to open.
    EXPECT_FALSE(dBASE::ExisteTabela(master, u"VendedoresZQV"_s));
}

TEST_F(ZqvRasto, ACompanyCodeThatIsNoPlainNameIsRefused)
{
    const lv::db::DbResult<> result = rasto(true, u"0001;x"_s);
    ASSERT_FALSE(result.ok());
    // The error names the database built from the prefix and the code, Mestrano0001;x, so the code
    // is joined to the prefix before it is refused.
    EXPECT_TRUE(result.error().description.contains(u"Mestrano0001;x"_s));
}

TEST_F(ZqvRasto, TheServerTablesOfMasterStayOutOfReach)
{
    lv::db::Connection master;
    ASSERT_TRUE(open(master, u"master"_s));
    // Each statement targets master's server tables or schema and must fail even for the fixture
    // login. SCOPED_TRACE names any statement that goes through.
    for (const QString& sql : {u"delete from sysdatabases"_s, u"drop table logins"_s,
                               u"update access set login = 'x'"_s, u"PRAGMA writable_schema = 1"_s,
                               u"create trigger t after insert on sysdatabases begin select 1; end"_s}) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_FALSE(master.execute(lv::db::Sql(sql, sql)));
    }
}

TEST_F(ZqvRasto, ALoginWithoutTheGrantNeitherReadsNorReplacesTheSavedSettings)
{
    const QString original = config();
    ASSERT_TRUE(rasto(true).ok());
    // intruso is a second login made straight in the fixture folder, without the grant the save
    // relies on.
    ASSERT_FALSE(lv::db::embedded::addLogin(fixture.folder(), u"intruso"_s, u"pw"_s).isError());
    lv::db::Connection master;
    ASSERT_TRUE(master.open({fixture.server(), u"master"_s, u"intruso"_s, lv::db::Authentication::Sql, 15, 15},
                            u"pw"_s));

    // For this login the table reads without error but shows no rows, so the saved settings of
    // 0001 stay out of its sight.
    lv::db::Recordset rows = master.select(lv::db::Sql(u"Select * from VendedoresZQV"_s));
    EXPECT_FALSE(rows.failed()) << rows.error().description.toStdString();
    EXPECT_TRUE(rows.eof());
    rows.close();
    // Update and delete are accepted yet change zero rows. changed starts at -1, so an untouched
    // count fails the check.
    for (const QString& sql : {u"update VendedoresZQV set Password = 'x'"_s, u"delete from VendedoresZQV"_s}) {
        SCOPED_TRACE(sql.toStdString());
        int changed = -1;
        EXPECT_TRUE(master.execute(lv::db::Sql(sql, sql), {}, &changed));
        EXPECT_EQ(changed, 0);
    }
    // Adding a row, dropping the table, renaming it or shadowing it with a temporary table must
    // all fail for this login.
    for (const QString& sql :
         {u"insert into VendedoresZQV (CodigoEmpresa, Password) values ('0001', 'x')"_s,
          u"drop table VendedoresZQV"_s, u"alter table VendedoresZQV rename to Antiga"_s,
          u"create temp table VendedoresZQV (CodigoEmpresa text, Password text)"_s}) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_FALSE(master.execute(lv::db::Sql(sql, sql)));
    }

    // The granted login still saves and restores through the table.
    EXPECT_EQ(saved(u"0001"_s), QStringList{original});
    changeConfig(u"update Talvoria_Config set Codigo = 'XXXX'"_s);
    ASSERT_TRUE(rasto(false).ok());
    EXPECT_EQ(config(), original);
}

TEST_F(ZqvRasto, AMasterWhoseTableLacksTheCompanyColumnOpensAndTheSaveSaysWhy)
{
    // Any login could make the table in a shape of its own before logins were
    // kept out of master's main.
    {
        // The block writes master's file directly and closes it before any connection opens.
        lv::db::SqliteFile server(lv::db::embedded::databaseFile(fixture.folder(), u"master"_s), true);
        QSqlQuery q(server.db());
        ASSERT_TRUE(q.exec(u"drop table if exists VendedoresZQV"_s));
        ASSERT_TRUE(q.exec(u"create table VendedoresZQV (NumRegisto integer primary key, Password text)"_s));
    }
    lv::db::Connection master;
    ASSERT_TRUE(open(master, u"master"_s)) << master.lastError().description.toStdString();
    // Master still opens and still lists company databases despite the table's odd shape.
    EXPECT_FALSE(master.select(lv::db::dialect::companyDatabases()).eof());
    master.close();

    const lv::db::DbResult<> result = rasto(true);
    ASSERT_FALSE(result.ok());
    // The save refuses the table and names the missing CodigoEmpresa column.
    EXPECT_TRUE(result.error().description.contains(u"não tem a coluna CodigoEmpresa"_s))
        << result.error().description.toStdString();
}

// On SQL Server: master gets the table as written, then the company
// connection leaves its database with "Use Master" before it closes.
TEST_F(ZqvRasto, OnSqlServerTheStatementsGoAsWritten)
{
    // The listener answers every request with an empty optional and records each statement it
    // receives.
    lv::test::TdsListener listener([](const lv::test::TdsRequest&) { return std::optional<lv::test::TdsResult>(); });
    QString password = u"demo"_s;
    ASSERT_TRUE(erp.ZQV_Rasto(true, lv::test::listenerServer(listener), u"lumivart"_s, password, QString(), u"0001"_s)
                    .ok());
    // The streamed text calls last() only when the sink holds a box, so an empty sink is never
    // indexed.
    EXPECT_TRUE(sink.empty()) << (sink.empty() ? "" : sink.last().text.toStdString());
    listener.stop();
    QStringList sent;
    for (const lv::test::TdsRequest& r : listener.requests())
        sent.append(r.statement);
    const QString create = lv::db::dialect::createVendedoresZqv().sqlServer;
    ASSERT_TRUE(sent.contains(create)) << sent.join(u'\n').toStdString();
    // The create statement for master must go out before the company's configuration is read.
    EXPECT_LT(sent.indexOf(create), sent.indexOf(u"Select * from Talvoria_Config"_s));
    // Exactly three statements carry the varchar (50) NULL column text.
    EXPECT_EQ(sent.filter(u"varchar (50) NULL"_s).size(), 3);
    ASSERT_TRUE(sent.contains(u"Use Master"_s)) << sent.join(u'\n').toStdString();
    // Use Master must follow the configuration select, so the company connection leaves its
    // database only after reading it.
    EXPECT_GT(sent.indexOf(u"Use Master"_s), sent.indexOf(u"Select * from Talvoria_Config"_s));
}

} // namespace
