#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"

#include "TempDir.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

// A small embedded server: one login with access to one database, one database it may not open.
class EmbeddedServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = dir.file(u"server"_s);
        ASSERT_FALSE(embedded::createServer(folder).isError());
        ASSERT_FALSE(embedded::addLogin(folder, u"ana"_s, u"s3cr;et'}"_s).isError());
        ASSERT_FALSE(embedded::addDatabase(folder, u"Mestrano0001"_s).isError());
        ASSERT_FALSE(embedded::addDatabase(folder, u"Mestrano0009"_s).isError());
        ASSERT_FALSE(embedded::grantAccess(folder, u"ana"_s, u"Mestrano0001"_s).isError());
    }

    ConnectionSpec target(const QString& database = u"Mestrano0001"_s, const QString& login = u"ana"_s) const
    {
        return {u"sqlite:"_s + folder, database, login, Authentication::Sql, 5, 5};
    }

    bool openAna(Connection& c) const { return c.open(target(), u"s3cr;et'}"_s); }

    lv::test::TempDir dir;
    QString folder;
};

TEST_F(EmbeddedServerTest, RefusesLoginsAndDatabasesLikeAServer)
{
    const struct {
        const char* what;
        QString database;
        QString login;
        QString password;
        int number;
    } cases[] = {
        {"wrong password", u"Mestrano0001"_s, u"ana"_s, u"S3CR;ET'}"_s, 18456},
        {"empty password", u"Mestrano0001"_s, u"ana"_s, QString(), 18456},
        {"unknown login", u"Mestrano0001"_s, u"rui"_s, u"s3cr;et'}"_s, 18456},
        {"no access right", u"Mestrano0009"_s, u"ana"_s, u"s3cr;et'}"_s, 4060},
        {"unknown database", u"Mestrano0404"_s, u"ana"_s, u"s3cr;et'}"_s, 4060},
        {"path in database name", u"../server/master"_s, u"ana"_s, u"s3cr;et'}"_s, 4060},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Connection conn;
        EXPECT_FALSE(conn.open(target(c.database, c.login), c.password));
        EXPECT_FALSE(conn.isOpen());
        EXPECT_EQ(conn.lastError().number, c.number);
        EXPECT_FALSE(conn.lastError().description.isEmpty());
    }
}

TEST_F(EmbeddedServerTest, OpensGrantedDatabaseAndMaster)
{
    Connection company;
    ASSERT_TRUE(openAna(company)) << company.lastError().description.toStdString();
    EXPECT_EQ(company.backend(), Backend::Embedded);

    Connection master;
    ASSERT_TRUE(master.open(target(u"MASTER"_s), u"s3cr;et'}"_s));
    Recordset rs = master.select(dialect::companyDatabases());
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        names << rs.text(u"name"_s);
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Mestrano0001"_s, u"Mestrano0009"_s}));
}

TEST_F(EmbeddedServerTest, MissingServerFolderFailsWithNumberAndDescription)
{
    Connection conn;
    EXPECT_FALSE(conn.open({u"sqlite:"_s + dir.file(u"nowhere"_s), u"master"_s, u"ana"_s}, u"x"_s));
    EXPECT_NE(conn.lastError().number, 0);
    EXPECT_FALSE(conn.lastError().description.isEmpty());
}

TEST_F(EmbeddedServerTest, BoundValuesComeBackUnchanged)
{
    Connection conn;
    ASSERT_TRUE(openAna(conn));
    ASSERT_TRUE(conn.execute(u"create table T (NumRegisto integer primary key, Texto varchar (128) null)"_s));
    const QString values[] = {
        u"O'Neil"_s, u"a;b;c"_s, u"'); drop table T; --"_s, u"Ação Çé ñ €"_s, u"}}{{"_s, QString(u""_s),
    };
    for (const QString& v : values)
        ASSERT_TRUE(conn.insertRow(u"T"_s, {{u"Texto"_s, v}})) << conn.lastError().description.toStdString();

    Recordset rs = conn.select(u"select Texto from T order by NumRegisto"_s);
    QStringList back;
    for (; !rs.eof(); rs.moveNext())
        back << rs.text(u"TEXTO"_s);
    EXPECT_EQ(back, QStringList(std::begin(values), std::end(values)));

    Recordset one = conn.select(u"select Texto from T With (NoLock) where Texto = ?"_s, {u"O'Neil"_s});
    ASSERT_FALSE(one.eof()) << one.error().description.toStdString();
    EXPECT_EQ(one.text(u"Texto"_s), u"O'Neil"_s);
}

TEST_F(EmbeddedServerTest, ConnectionsSeeEachOthersCommittedRows)
{
    Connection writer;
    Connection reader;
    ASSERT_TRUE(openAna(writer));
    ASSERT_TRUE(openAna(reader));
    ASSERT_TRUE(writer.execute(dialect::createTable(u"LUMIVART_Log"_s)));
    ASSERT_TRUE(writer.execute(dialect::addColumn(u"LUMIVART_Log"_s, u"Evento"_s, u" text null"_s)));

    ASSERT_TRUE(writer.insertRow(u"LUMIVART_Log"_s, {{u"Evento"_s, u"one"_s}}));
    Recordset seen = reader.select(u"select count(*) as n from LUMIVART_Log"_s);
    EXPECT_EQ(seen.value(u"n"_s).toInt(), 1);
    seen.close();

    // A rolled-back transaction leaves nothing, and the other connection can write after it.
    ASSERT_TRUE(writer.beginTransaction());
    ASSERT_TRUE(writer.insertRow(u"LUMIVART_Log"_s, {{u"Evento"_s, u"two"_s}}));
    ASSERT_TRUE(writer.rollback());
    ASSERT_TRUE(reader.insertRow(u"LUMIVART_Log"_s, {{u"Evento"_s, u"three"_s}}))
        << reader.lastError().description.toStdString();
    Recordset all = writer.select(u"select Evento from LUMIVART_Log order by NumRegisto"_s);
    QStringList events;
    for (; !all.eof(); all.moveNext())
        events << all.text(u"Evento"_s);
    EXPECT_EQ(events, (QStringList{u"one"_s, u"three"_s}));
}

TEST_F(EmbeddedServerTest, TextColumnsCompareWithoutCase)
{
    Connection conn;
    ASSERT_TRUE(openAna(conn));
    ASSERT_TRUE(conn.execute(dialect::createTable(u"LUMIVART_Produtos"_s)));
    ASSERT_TRUE(conn.execute(dialect::addColumn(u"LUMIVART_Produtos"_s, u"Patamar"_s, u" varchar (20) null"_s)));
    ASSERT_TRUE(conn.insertRow(u"LUMIVART_Produtos"_s, {{u"Patamar"_s, u"Grupo"_s}}));
    Recordset rs = conn.select(u"select NumRegisto from LUMIVART_Produtos where Patamar = ?"_s, {u"GRUPO"_s});
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(u"NumRegisto"_s).toInt(), 1);
}

TEST_F(EmbeddedServerTest, CatalogueQueriesAndIndexesRunOnTheEmbeddedServer)
{
    Connection conn;
    ASSERT_TRUE(openAna(conn));
    EXPECT_TRUE(conn.select(dialect::tableExists(u"LUMIVART_Equivalencias"_s)).eof());
    ASSERT_TRUE(conn.execute(dialect::createTable(u"LUMIVART_Equivalencias"_s)));
    EXPECT_FALSE(conn.execute(dialect::createTable(u"LUMIVART_Equivalencias"_s)));
    EXPECT_FALSE(conn.select(dialect::tableExists(u"lumivart_equivalencias"_s)).eof());

    EXPECT_TRUE(conn.select(dialect::columnExists(u"LUMIVART_Equivalencias"_s, u"CodigoInterno"_s)).eof());
    ASSERT_TRUE(conn.execute(
        dialect::addColumn(u"LUMIVART_Equivalencias"_s, u"CodigoInterno"_s, u" varchar (15) null"_s)));
    EXPECT_FALSE(conn.execute(
        dialect::addColumn(u"LUMIVART_Equivalencias"_s, u"CodigoInterno"_s, u" varchar (15) null"_s)));
    EXPECT_FALSE(conn.select(dialect::columnExists(u"LUMIVART_Equivalencias"_s, u"codigointerno"_s)).eof());

    // The same index name on two tables, as SQL Server allows.
    ASSERT_TRUE(conn.execute(dialect::createTable(u"A"_s)));
    ASSERT_TRUE(conn.execute(dialect::addColumn(u"A"_s, u"C7"_s, u" varchar (15) null"_s)));
    ASSERT_TRUE(conn.execute(dialect::createTable(u"B"_s)));
    ASSERT_TRUE(conn.execute(dialect::addColumn(u"B"_s, u"C7"_s, u" varchar (15) null"_s)));
    EXPECT_TRUE(conn.execute(dialect::createIndex(u"IDX_C7"_s, u"A"_s, u"C7"_s, false)));
    EXPECT_TRUE(conn.execute(dialect::createIndex(u"IDX_C7"_s, u"B"_s, u"C7"_s, false)));
    EXPECT_FALSE(conn.execute(dialect::createIndex(u"IDX_C7"_s, u"B"_s, u"C7"_s, false)));

    ASSERT_TRUE(conn.execute(dialect::createIndex(u"IDX_CodigoInterno"_s, u"LUMIVART_Equivalencias"_s,
                                                  u"CodigoInterno"_s, true)));
    EXPECT_TRUE(conn.insertRow(u"LUMIVART_Equivalencias"_s, {{u"CodigoInterno"_s, u"P1"_s}}));
    EXPECT_FALSE(conn.insertRow(u"LUMIVART_Equivalencias"_s, {{u"CodigoInterno"_s, u"p1"_s}}));
    EXPECT_TRUE(conn.lastError().isError());
}

TEST_F(EmbeddedServerTest, ServerDateAndTimeHaveTheirFixedForms)
{
    Connection conn;
    ASSERT_TRUE(openAna(conn));
    Recordset rs = conn.select(Sql(u"select "_s) + dialect::serverDate() + Sql(u" as d, "_s) + dialect::serverTime()
                               + Sql(u" as t"_s));
    ASSERT_FALSE(rs.eof()) << rs.error().description.toStdString();
    EXPECT_EQ(rs.text(u"d"_s), QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    EXPECT_TRUE(QTime::fromString(rs.text(u"t"_s), u"HH:mm:ss"_s).isValid()) << rs.text(u"t"_s).toStdString();
}

TEST(Connection, NeverOpenedOrClosedIsHarmless)
{
    Connection conn;
    EXPECT_FALSE(conn.isOpen());
    conn.close();
    conn.close();
    EXPECT_FALSE(conn.execute(u"select 1"_s));
    EXPECT_EQ(conn.lastError().number, 3704);
    Recordset rs = conn.select(u"select 1"_s);
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.failed());
    EXPECT_FALSE(conn.commit());
}

TEST(Connection, SqlServerFailureGivesNumberAndDescriptionAndKeepsNoPassword)
{
    // Nothing listens on port 1 of this machine: FreeTDS must answer with a refusal.
    Connection conn;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(conn.open({u"127.0.0.1,1"_s, u"master"_s, u"sa"_s, Authentication::Sql, 2, 2}, u"pa;ss}word"_s));
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(conn.backend(), Backend::SqlServer);
    EXPECT_NE(conn.lastError().number, 0);
    EXPECT_FALSE(conn.lastError().description.isEmpty());
    EXPECT_FALSE(conn.lastError().description.contains(u"pa;ss"_s));
    EXPECT_FALSE(conn.database().databaseName().contains(u"pa;ss"_s));
    EXPECT_TRUE(conn.database().databaseName().contains(u"SERVER={127.0.0.1};PORT={1}"_s))
        << conn.database().databaseName().toStdString();
}

} // namespace
