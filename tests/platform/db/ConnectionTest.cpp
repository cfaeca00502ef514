/*
 * Tests the database layer against an embedded server kept in a folder of SQLite files: a master
 * file with logins, grants, a list of databases and a program table, plus one file for each
 * company database. Connection.open checks the login, password and grant, and later statements,
 * results and commits check the grant and the database file again; Recordset reads rows on demand
 * and reports failures as a numbered DbError. The fixture builds a new server with one login
 * granted one of two databases. Several tests change master through SqliteFile to act as another
 * process. The last tests need no server: the password hash, a never-opened Connection and a
 * refused SQL Server connection.
 */
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"

#include "FailingRead.h"
#include "TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <future>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

// A small embedded server: one login with access to one database, one database it may not open.
class EmbeddedServerTest : public ::testing::Test {
protected:
    // Each step asserts, so a failed setup ends the test before it runs against a half-built
    // server. The password holds a semicolon, quotes and a brace, so any place that builds a
    // connection string from it without quoting shows up as a failed login.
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
        // The "sqlite:" prefix in front of the folder selects the embedded backend; the last two
        // fields are time-outs of 5 seconds each.
        return {u"sqlite:"_s + folder, database, login, Authentication::Sql, 5, 5};
    }

    bool openAna(Connection& c) const { return c.open(target(), u"s3cr;et'}"_s); }

    // Runs a statement on master's grants with ana and Mestrano0001 bound,
    // as another process would.
    void setGrant(const char* statement) const
    {
        // Opens master directly, outside Connection, so the change goes into the file the way
        // another process's change would.
        SqliteFile server(embedded::databaseFile(folder, u"master"_s), true);
        QSqlQuery q(server.db());
        // The statements take the login and then the database as their two positional parameters.
        q.prepare(QString::fromLatin1(statement));
        q.addBindValue(u"ana"_s);
        q.addBindValue(u"Mestrano0001"_s);
        ASSERT_TRUE(q.exec());
    }

    lv::test::TempDir dir;
    QString folder;
};

TEST_F(EmbeddedServerTest, RefusesLoginsAndDatabasesLikeAServer)
{
    // Every login failure gives 18456 and every database failure 4060, so a wrong password cannot
    // be told apart from an unknown login, nor a denied database from one that does not exist.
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
    // The last case shows that a database name containing a relative path is refused with the same
    // number as an unknown database.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Connection conn;
        EXPECT_FALSE(conn.open(target(c.database, c.login), c.password));
        EXPECT_FALSE(conn.isOpen());
        EXPECT_EQ(conn.lastError().number, c.number);
        EXPECT_FALSE(conn.lastError().description.isEmpty());
    }
}

TEST_F(EmbeddedServerTest, ADatabaseNameThatCouldLeaveTheFolderIsRefusedInPortuguese)
{
    // A name with a path, the name master and an empty name are all refused when a database is
    // created, with 4060 and a Portuguese description.
    for (const QString& name : {u"../fora"_s, u"master"_s, QString()}) {
        SCOPED_TRACE(name.toStdString());
        const DbError e = embedded::addDatabase(folder, name);
        EXPECT_EQ(e.number, 4060);
        EXPECT_TRUE(e.description.contains(u"não é válido"_s)) << e.description.toStdString();
    }
}

TEST_F(EmbeddedServerTest, OpensGrantedDatabaseAndMaster)
{
    Connection company;
    ASSERT_TRUE(openAna(company)) << company.lastError().description.toStdString();
    EXPECT_EQ(company.backend(), Backend::Embedded);

    Connection master;
    ASSERT_TRUE(master.open(target(u"MASTER"_s), u"s3cr;et'}"_s));
    // Master opens by name in any case and lists every company database, including the one this
    // login was not granted.
    Recordset rs = master.select(dialect::companyDatabases());
    QStringList names;
    for (; !rs.eof(); rs.moveNext())
        names << rs.text(u"name"_s);
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Mestrano0001"_s, u"Mestrano0009"_s}));
}

// A read of the granted databases that fails part way gives none, not the
// ones read before the failure.
TEST_F(EmbeddedServerTest, GrantedDatabasesReadCutShortAreNoList)
{
    // With a second grant the login has two granted names, so a read that stops at the second one
    // has already read one name.
    ASSERT_FALSE(embedded::grantAccess(folder, u"ana"_s, u"Mestrano0009"_s).isError());
    const QStringList granted = embedded::grantedDatabases(folder, u"ana"_s);
    ASSERT_EQ(granted.size(), 2);
    {
        SqliteFile master(QDir(folder).filePath(QString::fromLatin1(embedded::kMasterFile)), true);
        ASSERT_TRUE(master.isOpen());
        // The statements from readFailingAtRow are run as they stand on master, so that a later
        // read of the grants fails at the row holding the second name.
        for (const QString& s : lv::test::readFailingAtRow(u"access"_s, u"database"_s, granted.at(1))) {
            QSqlQuery q(master.db());
            ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString();
        }
    }
    // The failed read gives an empty list, not the single name read before the failure.
    EXPECT_EQ(embedded::grantedDatabases(folder, u"ana"_s), QStringList());
}

TEST_F(EmbeddedServerTest, MissingServerFolderFailsWithNumberAndDescription)
{
    Connection conn;
    // Opening a folder that does not exist still gives a nonzero number and a description.
    EXPECT_FALSE(conn.open({u"sqlite:"_s + dir.file(u"nowhere"_s), u"master"_s, u"ana"_s}, u"x"_s));
    EXPECT_NE(conn.lastError().number, 0);
    EXPECT_FALSE(conn.lastError().description.isEmpty());
}

TEST_F(EmbeddedServerTest, BoundValuesComeBackUnchanged)
{
    Connection conn;
    ASSERT_TRUE(openAna(conn));
    // An integer primary key numbers the rows in insertion order, which the ordered select below
    // relies on.
    ASSERT_TRUE(conn.execute(u"create table T (NumRegisto integer primary key, Texto varchar (128) null)"_s));
    // Quotes, semicolons, text shaped like a statement, accented letters, braces and the empty
    // string are all passed as bound values and must come back unchanged.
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

    // The With (NoLock) table hint is accepted on this backend, and the ? placeholder takes the
    // bound value.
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
    // The table from dialect::createTable already has a NumRegisto column, which the ordered
    // select below uses.
    ASSERT_TRUE(writer.execute(dialect::createTable(u"LUMIVART_Log"_s)));
    ASSERT_TRUE(writer.execute(dialect::addColumn(u"LUMIVART_Log"_s, u"Evento"_s, u" text null"_s)));

    ASSERT_TRUE(writer.insertRow(u"LUMIVART_Log"_s, {{u"Evento"_s, u"one"_s}}));
    // Outside a transaction each write is committed at once, so the other connection counts it.
    Recordset seen = reader.select(u"select count(*) as n from LUMIVART_Log"_s);
    EXPECT_EQ(seen.value(u"n"_s).toInt(), 1);
    seen.close();

    // A rolled-back transaction leaves nothing, and the other connection can write after it.
    ASSERT_TRUE(writer.beginTransaction());
    ASSERT_TRUE(writer.insertRow(u"LUMIVART_Log"_s, {{u"Evento"_s, u"two"_s}}));
    ASSERT_TRUE(writer.rollback());
    // The other connection can insert, so the rollback released the write lock.
    ASSERT_TRUE(reader.insertRow(u"LUMIVART_Log"_s, {{u"Evento"_s, u"three"_s}}))
        << reader.lastError().description.toStdString();
    Recordset all = writer.select(u"select Evento from LUMIVART_Log order by NumRegisto"_s);
    QStringList events;
    for (; !all.eof(); all.moveNext())
        events << all.text(u"Evento"_s);
    // "two" was rolled back, and "three" follows "one".
    EXPECT_EQ(events, (QStringList{u"one"_s, u"three"_s}));
}

TEST_F(EmbeddedServerTest, RowsAreWrittenThroughQuotedNamesAndOnlyPlainNamesAreTaken)
{
    Connection conn;
    ASSERT_TRUE(openAna(conn));
    // "Order" and "Data" are words of the language: quoted, they are plain names.
    ASSERT_TRUE(conn.execute(u"create table T (NumRegisto integer primary key, [Order] text, Data text)"_s));
    // insertRow quotes the column names itself, so names that are also keywords work as plain
    // names.
    ASSERT_TRUE(conn.insertRow(u"T"_s, {{u"Order"_s, u"1"_s}, {u"Data"_s, u"a"_s}}))
        << conn.lastError().description.toStdString();
    int rows = 0;
    // updateRows takes a where clause with ? parameters and writes the number of changed rows
    // through the pointer.
    ASSERT_TRUE(conn.updateRows(u"T"_s, {{u"Data"_s, u"b"_s}}, u"NumRegisto=?"_s, {1}, &rows));
    EXPECT_EQ(rows, 1);

    const struct {
        const char* what;
        QString table;
        QString column;
    } refused[] = {
        {"column with a statement", u"T"_s, u"Data) values ('x'); drop table T; --"_s},
        {"table with a statement", u"T; drop table T"_s, u"Data"_s},
        {"quote in a column", u"T"_s, u"Da\"ta"_s},
    };
    // Names that are not plain identifiers are refused before anything runs: the insert and the
    // update both fail and lastError is set.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(conn.insertRow(c.table, {{c.column, u"x"_s}}));
        EXPECT_FALSE(conn.updateRows(c.table, {{c.column, u"x"_s}}));
        EXPECT_TRUE(conn.lastError().isError());
    }
    // The table still holds only the updated row, so none of the refused names ran a statement.
    Recordset rs = conn.select(u"select [Order], Data from T"_s);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(u"Data"_s), u"b"_s);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
}

TEST_F(EmbeddedServerTest, TextColumnsCompareWithoutCase)
{
    Connection conn;
    ASSERT_TRUE(openAna(conn));
    ASSERT_TRUE(conn.execute(dialect::createTable(u"LUMIVART_Produtos"_s)));
    ASSERT_TRUE(conn.execute(dialect::addColumn(u"LUMIVART_Produtos"_s, u"Patamar"_s, u" varchar (20) null"_s)));
    ASSERT_TRUE(conn.insertRow(u"LUMIVART_Produtos"_s, {{u"Patamar"_s, u"Grupo"_s}}));
    // "GRUPO" finds "Grupo", so this varchar column compares text without case.
    Recordset rs = conn.select(u"select NumRegisto from LUMIVART_Produtos where Patamar = ?"_s, {u"GRUPO"_s});
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.value(u"NumRegisto"_s).toInt(), 1);
}

TEST_F(EmbeddedServerTest, CatalogueQueriesAndIndexesRunOnTheEmbeddedServer)
{
    Connection conn;
    ASSERT_TRUE(openAna(conn));
    // tableExists gives an empty result before the table is created and a row afterwards, even
    // with the name in lower case.
    EXPECT_TRUE(conn.select(dialect::tableExists(u"LUMIVART_Equivalencias"_s)).eof());
    ASSERT_TRUE(conn.execute(dialect::createTable(u"LUMIVART_Equivalencias"_s)));
    // Creating a table that exists fails, so the existence check has to come first.
    EXPECT_FALSE(conn.execute(dialect::createTable(u"LUMIVART_Equivalencias"_s)));
    EXPECT_FALSE(conn.select(dialect::tableExists(u"lumivart_equivalencias"_s)).eof());

    EXPECT_TRUE(conn.select(dialect::columnExists(u"LUMIVART_Equivalencias"_s, u"CodigoInterno"_s)).eof());
    ASSERT_TRUE(conn.execute(
        dialect::addColumn(u"LUMIVART_Equivalencias"_s, u"CodigoInterno"_s, u" varchar (15) null"_s)));
    // Adding a column that exists also fails; columnExists matches the column name without case.
    EXPECT_FALSE(conn.execute(
        dialect::addColumn(u"LUMIVART_Equivalencias"_s, u"CodigoInterno"_s, u" varchar (15) null"_s)));
    EXPECT_FALSE(conn.select(dialect::columnExists(u"LUMIVART_Equivalencias"_s, u"codigointerno"_s)).eof());

    // The same index name on two tables, as SQL Server allows.
    ASSERT_TRUE(conn.execute(dialect::createTable(u"A"_s)));
    ASSERT_TRUE(conn.execute(dialect::addColumn(u"A"_s, u"C7"_s, u" varchar (15) null"_s)));
    ASSERT_TRUE(conn.execute(dialect::createTable(u"B"_s)));
    ASSERT_TRUE(conn.execute(dialect::addColumn(u"B"_s, u"C7"_s, u" varchar (15) null"_s)));
    // An index name only has to be unique within its table here: B accepts IDX_C7 after A, and
    // only a repeat on B fails.
    EXPECT_TRUE(conn.execute(dialect::createIndex(u"IDX_C7"_s, u"A"_s, u"C7"_s, false)));
    EXPECT_TRUE(conn.execute(dialect::createIndex(u"IDX_C7"_s, u"B"_s, u"C7"_s, false)));
    EXPECT_FALSE(conn.execute(dialect::createIndex(u"IDX_C7"_s, u"B"_s, u"C7"_s, false)));

    ASSERT_TRUE(conn.execute(dialect::createIndex(u"IDX_CodigoInterno"_s, u"LUMIVART_Equivalencias"_s,
                                                  u"CodigoInterno"_s, true)));
    // The unique index compares without case, so "p1" collides with "P1".
    EXPECT_TRUE(conn.insertRow(u"LUMIVART_Equivalencias"_s, {{u"CodigoInterno"_s, u"P1"_s}}));
    EXPECT_FALSE(conn.insertRow(u"LUMIVART_Equivalencias"_s, {{u"CodigoInterno"_s, u"p1"_s}}));
    EXPECT_TRUE(conn.lastError().isError());
}

TEST_F(EmbeddedServerTest, ServerDateAndTimeHaveTheirFixedForms)
{
    Connection conn;
    ASSERT_TRUE(openAna(conn));
    // The dialect's date and time fragments are joined to literal text with + into a single Sql.
    Recordset rs = conn.select(Sql(u"select "_s) + dialect::serverDate() + Sql(u" as d, "_s) + dialect::serverTime()
                               + Sql(u" as t"_s));
    ASSERT_FALSE(rs.eof()) << rs.error().description.toStdString();
    // The date comes as yyyy-MM-dd and matches today's; the time parses as HH:mm:ss.
    EXPECT_EQ(rs.text(u"d"_s), QDate::currentDate().toString(u"yyyy-MM-dd"_s));
    EXPECT_TRUE(QTime::fromString(rs.text(u"t"_s), u"HH:mm:ss"_s).isValid()) << rs.text(u"t"_s).toStdString();
}

// The rows of a program table on master that a connection sees, as "code/password".
QStringList savedSettings(Connection& master)
{
    // A failed select is reported without stopping the test, and the loop then reads no rows, so
    // the list comes back empty.
    Recordset rs = master.select(Sql(u"select CodigoEmpresa, Password from VendedoresZQV order by CodigoEmpresa"_s));
    EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rs.text(u"CodigoEmpresa"_s) + u'/' + rs.text(u"Password"_s);
    return rows;
}

// Makes the program's table on master as the program does.
void createProgramTable(Connection& master)
{
    // The base table first, then each added column in the order vendedoresZqvAddedColumns gives,
    // one statement each.
    ASSERT_TRUE(master.execute(dialect::createVendedoresZqv())) << master.lastError().description.toStdString();
    for (const auto& [column, type] : dialect::vendedoresZqvAddedColumns())
        ASSERT_TRUE(master.execute(dialect::addColumn(u"VendedoresZQV"_s, column, type)))
            << master.lastError().description.toStdString();
}

TEST_F(EmbeddedServerTest, ALoginCannotReachTheLoginsWriteToMasterOrAttachFiles)
{
    // ana saves her company's settings in the program's table on master, as
    // the program does; another company's row is there already.
    {
        // The block closes this connection and the direct file handle before the second login
        // connects.
        Connection anaMaster;
        ASSERT_TRUE(anaMaster.open(target(u"master"_s), u"s3cr;et'}"_s));
        // A row carries a company code, and a login sees and changes only the rows whose code
        // matches a database it is granted, as the reads below show.
        createProgramTable(anaMaster);
        ASSERT_TRUE(anaMaster.insertRow(u"VendedoresZQV"_s, {{u"CodigoEmpresa"_s, u"0001"_s},
                                                              {u"Password"_s, u"ana's"_s}}))
            << anaMaster.lastError().description.toStdString();
        SqliteFile server(embedded::databaseFile(folder, u"master"_s), true);
        // Written straight into the file, the row for company 0009 exists but belongs to no
        // database this login may use.
        ASSERT_TRUE(QSqlQuery(server.db()).exec(
            u"insert into VendedoresZQV (CodigoEmpresa, Password) values ('0009', 'other')"_s));
        // A login's table from before logins were kept out of master's main.
        ASSERT_TRUE(QSqlQuery(server.db()).exec(u"create table Antiga (x blob)"_s));
    }

    // rui has no grants at all; master still lists the databases for him.
    ASSERT_FALSE(embedded::addLogin(folder, u"rui"_s, u"pw"_s).isError());
    Connection master;
    ASSERT_TRUE(master.open(target(u"master"_s, u"rui"_s), u"pw"_s)) << master.lastError().description.toStdString();
    // The list of databases stays readable for a login with no grants.
    EXPECT_FALSE(master.select(dialect::companyDatabases()).eof());
    EXPECT_EQ(savedSettings(master), QStringList());
    for (const char* change : {"update VendedoresZQV set Password = 'x'", "delete from VendedoresZQV"}) {
        SCOPED_TRACE(change);
        int rows = -1;
        // Changes to the program table succeed but touch 0 rows, because this login may see none
        // of its rows.
        EXPECT_TRUE(master.execute(Sql(QString::fromLatin1(change)), {}, &rows));
        EXPECT_EQ(rows, 0);
    }

    // Each statement must fail both as a select and as an execute: reading logins or grants,
    // changing master's own tables, statistics that count rows, virtual tables over master's pages
    // or index terms, rebuilding indexes, reaching the program table around its filter or changing
    // its shape, creating anything in master's main, and editing the sequence or schema tables.
    const char* refused[] = {
        "select name, salt, hash from logins",
        "select count(*) from logins",
        "select * from access",
        "insert into access (login, database) values ('rui', 'Mestrano0009')",
        "insert into sysdatabases (name) values ('Mestrano0404')",
        "update logins set hash = x'00'",
        "delete from sysdatabases",
        "drop table sysdatabases",
        "create trigger t after insert on sysdatabases begin select 1; end",
        // Page and index statistics count the logins and grants.
        "select name, ncell from dbstat where name = 'logins'",
        "ANALYZE",
        "select * from sqlite_stat1",
        // A table of these modules in temp reads master's pages or index terms.
        "create virtual table temp.Paginas1 using dbstat(main)",
        "create virtual table temp.Paginas2 using dbstat",
        "create virtual table temp.Termos1 using fts5vocab(main, VendedoresZQV, row)",
        "create virtual table temp.Termos2 using fts4aux(main, VendedoresZQV)",
        // Master's indexes are rewritten by the server alone.
        "REINDEX",
        "REINDEX sysdatabases",
        "REINDEX main.sqlite_autoindex_access_1",
        // The program's table: other companies' rows, its shape and its name.
        "select * from main.VendedoresZQV",
        "select count(*) from main.VendedoresZQV",
        "with VendedoresZQV as (select * from main.VendedoresZQV) select * from VendedoresZQV",
        "insert into VendedoresZQV (CodigoEmpresa, Password) values ('0001', 'x')",
        "update main.VendedoresZQV set Password = 'x'",
        "delete from main.VendedoresZQV",
        "drop table VendedoresZQV",
        "drop table main.VendedoresZQV",
        "alter table VendedoresZQV rename to Antiga",
        "alter table main.VendedoresZQV add Extra text",
        "create temp table VendedoresZQV (CodigoEmpresa text, Password text)",
        "create temp view VendedoresZQV as select '0001' as CodigoEmpresa, 'x' as Password",
        "create index IX_Codigo on VendedoresZQV (CodigoEmpresa)",
        "create virtual table temp.Outra using lv_granted_rows(VendedoresZQV)",
        // Nothing of a login's own in master's main, nor a change to what is there.
        "create table Lixo1 (x blob)",
        "create table main.Lixo2 as select randomblob(1000) as x",
        "create view Lixo3 as select 1 as x",
        "create virtual table Lixo4 using fts5(x)",
        "create virtual table main.Lixo5 using fts4(x)",
        "create index IX_Antiga on Antiga (x)",
        "drop table Antiga",
        "insert into Antiga (x) values (randomblob(1000))",
        // Used-up row numbers would make every company's next save fail.
        "update sqlite_sequence set seq = 9223372036854775807 where name = 'VendedoresZQV'",
        "delete from sqlite_sequence",
        "update sqlite_master set sql = 'create table Antiga (y blob)' where name = 'Antiga'",
        "delete from sqlite_master where name = 'Antiga'",
    };
    // The sizes of master's main file and its write-ahead log; a change in either means master was
    // written.
    const auto sizes = [this] {
        const embedded::MasterStamp stamp = embedded::masterStamp(folder);
        return std::pair{stamp.main.size, stamp.wal.size};
    };
    const auto sizesBefore = sizes();
    for (const char* statement : refused) {
        SCOPED_TRACE(statement);
        // Each statement is tried both ways, as a select and as an execute.
        Recordset rs = master.select(Sql(QString::fromLatin1(statement)));
        EXPECT_TRUE(rs.failed());
        // The result is closed first, so its statement is finished before the execute runs the
        // same text.
        rs.close();
        EXPECT_FALSE(master.execute(Sql(QString::fromLatin1(statement))));
    }
    EXPECT_EQ(sizes(), sizesBefore) << "master was written";

    // Temp objects of the login's own stay allowed.
    for (const char* statement :
         {"create temp table Lixo (x blob)", "create temp view V as select 1 as x",
          "create index temp.IX_Lixo on Lixo (x)", "create virtual table temp.F using fts5(x)",
          "insert into F (x) values ('a')", "insert into Lixo (x) values (randomblob(10))", "drop table Lixo"}) {
        // The temp schema belongs to this connection, so its own tables, views, indexes and
        // full-text tables there keep working.
        SCOPED_TRACE(statement);
        EXPECT_TRUE(master.execute(Sql(QString::fromLatin1(statement))))
            << master.lastError().description.toStdString();
    }

    // ana still sees her own row alone, as she saved it.
    ASSERT_FALSE(embedded::addDatabase(folder, u"Mestrano0002"_s).isError());
    // A second granted database lets this login insert the row for company 0002 below.
    ASSERT_FALSE(embedded::grantAccess(folder, u"ana"_s, u"Mestrano0002"_s).isError());
    Connection anaMaster;
    ASSERT_TRUE(anaMaster.open(target(u"master"_s), u"s3cr;et'}"_s));
    // The first login still sees only its own row, unchanged by everything the second login tried.
    EXPECT_EQ(savedSettings(anaMaster), QStringList{u"0001/ana's"_s});
    // A row for a company the login is not granted is refused, and so is dropping the table.
    EXPECT_FALSE(anaMaster.insertRow(u"VendedoresZQV"_s, {{u"CodigoEmpresa"_s, u"0009"_s}}));
    EXPECT_FALSE(anaMaster.execute(Sql(u"drop table VendedoresZQV"_s)));
    // The row numbers are the server's: not given, not changed, and a taken
    // one answers as a free one does.
    for (const char* change : {"update VendedoresZQV set NumRegisto = 9223372036854775807",
                               "update VendedoresZQV set rowid = 9223372036854775807",
                               "insert into VendedoresZQV (NumRegisto, CodigoEmpresa) values (2, '0002')",
                               "insert into VendedoresZQV (NumRegisto, CodigoEmpresa) values (1000, '0002')",
                               "insert into VendedoresZQV (rowid, CodigoEmpresa) values (1000, '0002')"}) {
        SCOPED_TRACE(change);
        // Setting NumRegisto or rowid fails whatever the number, and the message never mentions a
        // uniqueness clash.
        EXPECT_FALSE(anaMaster.execute(Sql(QString::fromLatin1(change))));
        EXPECT_FALSE(anaMaster.lastError().description.contains(u"UNIQUE"_s));
    }
    // A value longer than its column is refused as a server refuses it, so
    // that a login's rows cannot grow master without bound.
    const auto tooLong = sizes();
    const struct {
        const char* change;
        QVariantList values;
    } truncated[] = {
        {"insert into VendedoresZQV (CodigoEmpresa, Password) values ('0002', ?)", {QString(51, u'x')}},
        {"insert into VendedoresZQV (CodigoEmpresa, Server) values ('0002', zeroblob(51))", {}},
        {"update VendedoresZQV set Password = ?", {QString(100000, u'x')}},
        {"update VendedoresZQV set Login = ?", {QByteArray(51, 'x')}},
        {"update VendedoresZQV set ZQV = ?", {u"abcde"_s}},
        {"update VendedoresZQV set ZQV = 12345", {}},
        // Bytes that are no character: each one counts, as the server keeps
        // a byte of its code page for each.
        {"update VendedoresZQV set Password = cast(? as text)", {QByteArray(100000, '\x80')}},
        {"insert into VendedoresZQV (CodigoEmpresa, Login) values ('0002', cast(? as text))",
         {QByteArray(51, '\xBF')}},
        {"update VendedoresZQV set Login = ?", {QByteArray(51, '\x80')}},
        // Outside the code page a character is kept as "?", one beyond
        // U+FFFF as "??".
        {"update VendedoresZQV set ZQV = ?", {u"a\U0001F600\U0001F600"_s}},
    };
    // The limits are 50 for Password and Login and 4 for ZQV, counted in code-page bytes. 51
    // characters or bytes fail, and so do five digits in ZQV whether bound as text or written as a
    // number; "a" followed by two characters beyond U+FFFF counts 1 + 2 + 2 = 5.
    for (const auto& c : truncated) {
        SCOPED_TRACE(c.change);
        EXPECT_FALSE(anaMaster.execute(Sql(QString::fromLatin1(c.change)), c.values));
        // Each refusal carries 8152 and exactly this description.
        EXPECT_EQ(anaMaster.lastError().number, 8152);
        EXPECT_EQ(anaMaster.lastError().description, u"String or binary data would be truncated."_s);
    }
    // insertRow is held to the same limits: "00002" has five characters for ZQV's four.
    EXPECT_FALSE(
        anaMaster.insertRow(u"VendedoresZQV"_s, {{u"CodigoEmpresa"_s, u"0002"_s}, {u"ZQV"_s, u"00002"_s}}));
    EXPECT_EQ(anaMaster.lastError().number, 8152);
    EXPECT_EQ(sizes(), tooLong) << "master was written";
    EXPECT_EQ(savedSettings(anaMaster), QStringList{u"0001/ana's"_s});
    // Up to the column's size, counted as the server counts it, a value is kept.
    ASSERT_TRUE(anaMaster.updateRows(u"VendedoresZQV"_s, {{u"ZQV"_s, u"çãéõ"_s}, {u"Password"_s, QString(50, u'ã')}},
                                     u"CodigoEmpresa = ?"_s, {u"0001"_s}))
        << anaMaster.lastError().description.toStdString();
    // Values at the limit are kept: four accented letters and 50 "ã" above, then 50 bytes that are
    // no character, and two characters beyond U+FFFF (2 + 2 = 4).
    ASSERT_TRUE(anaMaster.execute(Sql(u"update VendedoresZQV set Login = cast(? as text), ZQV = ?"_s),
                                  {QByteArray(50, '\x80'), u"\U0001F600\U0001F600"_s}))
        << anaMaster.lastError().description.toStdString();
    // The password is set back, so the final list shows the row as first saved.
    ASSERT_TRUE(anaMaster.updateRows(u"VendedoresZQV"_s, {{u"Password"_s, u"ana's"_s}}, u"CodigoEmpresa = ?"_s,
                                     {u"0001"_s}));
    // With the new grant the login can insert and then update the row for company 0002.
    ASSERT_TRUE(
        anaMaster.insertRow(u"VendedoresZQV"_s, {{u"CodigoEmpresa"_s, u"0002"_s}, {u"Password"_s, u"new company"_s}}))
        << anaMaster.lastError().description.toStdString();
    ASSERT_TRUE(
        anaMaster.updateRows(u"VendedoresZQV"_s, {{u"Password"_s, u"changed"_s}}, u"CodigoEmpresa = ?"_s, {u"0002"_s}));
    EXPECT_EQ(savedSettings(anaMaster), (QStringList{u"0001/ana's"_s, u"0002/changed"_s}));

    // A company connection cannot attach the master file or a database it was not granted.
    Connection company;
    ASSERT_TRUE(openAna(company));
    // Attaching master or a company file that was not granted fails, whether the path is bound or
    // written into the statement.
    for (const QString& file : {embedded::databaseFile(folder, u"master"_s),
                                embedded::databaseFile(folder, u"Mestrano0009"_s)}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_FALSE(company.execute(Sql(u"ATTACH DATABASE ? AS other"_s), {file}));
        EXPECT_FALSE(company.execute(Sql(u"ATTACH DATABASE '"_s + file + u"' AS other"_s)));
    }
    // Nothing was attached under the name "other".
    EXPECT_TRUE(company.select(Sql(u"select name from other.sqlite_master"_s)).failed());

    // Nor call through a tokenizer pointer of its own (the process would
    // crash), nor write the schema, nor run SQL from a schema it did not write.
    ASSERT_TRUE(company.execute(u"create table T (N integer)"_s));
    company.execute(u"PRAGMA writable_schema = ON"_s);
    // The tokenizer function is refused both with a pointer argument and with a name alone, and so
    // is a direct edit of sqlite_master.
    for (const char* statement : {"select fts3_tokenizer('simple', x'4141414141414141')",
                                  "select fts3_tokenizer('simple')",
                                  "update sqlite_master set sql = 'create table T (N text)' where name = 'T'"}) {
        SCOPED_TRACE(statement);
        EXPECT_FALSE(company.execute(Sql(QString::fromLatin1(statement))));
    }
    // The trusted_schema setting reads 0 on a company connection.
    Recordset trusted = company.select(Sql(u"PRAGMA trusted_schema"_s));
    ASSERT_FALSE(trusted.eof());
    EXPECT_EQ(trusted.value(u"trusted_schema"_s).toInt(), 0);
    trusted.close();

    // Nothing changed: the grants and the login stay as they were.
    Connection refusedNine;
    // The second login still has no access to database 0009, and the first login still opens its
    // database.
    EXPECT_FALSE(refusedNine.open(target(u"Mestrano0009"_s, u"rui"_s), u"pw"_s));
    EXPECT_EQ(refusedNine.lastError().number, 4060);
    EXPECT_TRUE(openAna(company));
}

TEST_F(EmbeddedServerTest, AMasterWhoseProgramTableHasAnotherShapeOpensWithTheTableOutOfReach)
{
    // Before logins were kept out of master's main, any login could make the
    // program's table in a shape of its own.
    const struct {
        const char* table;
        const char* missing;
    } cases[] = {
        {"create table VendedoresZQV (NumRegisto integer primary key, Password text)", "CodigoEmpresa"},
        {"create table VendedoresZQV (CodigoEmpresa text, Password text)", "NumRegisto"},
    };
    // Each case plants a table that lacks one column the row filter needs, through a direct file
    // handle, with one row that must survive.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        {
            SqliteFile server(embedded::databaseFile(folder, u"master"_s), true);
            QSqlQuery q(server.db());
            ASSERT_TRUE(q.exec(u"drop table if exists VendedoresZQV"_s));
            ASSERT_TRUE(q.exec(QString::fromLatin1(c.table)));
            ASSERT_TRUE(q.exec(u"insert into VendedoresZQV (Password) values ('kept')"_s));
        }
        Connection master;
        ASSERT_TRUE(master.open(target(u"master"_s), u"s3cr;et'}"_s)) << master.lastError().description.toStdString();
        // Master still opens and lists the databases; only the program table cannot be used.
        EXPECT_FALSE(master.select(dialect::companyDatabases()).eof());

        Recordset saved = master.select(Sql(u"select NumRegisto from VendedoresZQV where CodigoEmpresa = ?"_s),
                                        {u"0001"_s});
        // Reads and writes on the table fail with a Portuguese message that names the missing
        // column.
        EXPECT_TRUE(saved.failed());
        EXPECT_TRUE(saved.error().description.contains(QString::fromLatin1(c.missing)))
            << saved.error().description.toStdString();
        EXPECT_TRUE(saved.error().description.contains(u"não tem a coluna"_s));
        saved.close();
        EXPECT_FALSE(master.insertRow(u"VendedoresZQV"_s, {{u"CodigoEmpresa"_s, u"0001"_s}}));
        EXPECT_TRUE(master.lastError().description.contains(QString::fromLatin1(c.missing)));
        // A delete is refused as well, so the planted table's rows are not lost.
        EXPECT_FALSE(master.execute(Sql(u"delete from VendedoresZQV"_s)));

        // Counted through the file, the planted row is still there.
        SqliteFile server(embedded::databaseFile(folder, u"master"_s), true);
        QSqlQuery rows(server.db());
        ASSERT_TRUE(rows.exec(u"select count(*) from VendedoresZQV where Password = 'kept'"_s) && rows.next());
        EXPECT_EQ(rows.value(0).toInt(), 1);
    }
}

TEST_F(EmbeddedServerTest, AMasterConnectionOpenedBeforeTheProgramTableReadsItsRowsOnceAnotherMakesIt)
{
    // Opened before the program table exists; its later statements must find the table another
    // connection creates.
    Connection early;
    ASSERT_TRUE(early.open(target(u"master"_s), u"s3cr;et'}"_s));
    EXPECT_FALSE(early.select(dialect::companyDatabases()).eof());
    {
        // Another program's first save makes the table.
        Connection saving;
        ASSERT_TRUE(saving.open(target(u"master"_s), u"s3cr;et'}"_s));
        createProgramTable(saving);
        ASSERT_TRUE(saving.insertRow(u"VendedoresZQV"_s, {{u"CodigoEmpresa"_s, u"0001"_s}, {u"Password"_s, u"a"_s}}));
        SqliteFile server(embedded::databaseFile(folder, u"master"_s), true);
        ASSERT_TRUE(QSqlQuery(server.db()).exec(
            u"insert into VendedoresZQV (CodigoEmpresa, Password) values ('0009', 'other')"_s));
    }
    // Only the granted company's row is visible, not the 0009 row written into the file.
    EXPECT_EQ(savedSettings(early), QStringList{u"0001/a"_s});
    EXPECT_TRUE(early.updateRows(u"VendedoresZQV"_s, {{u"Password"_s, u"b"_s}}, u"CodigoEmpresa = ?"_s, {u"0001"_s}))
        << early.lastError().description.toStdString();
    EXPECT_EQ(savedSettings(early), QStringList{u"0001/b"_s});
}

TEST_F(EmbeddedServerTest, AChangeThroughTheGrantedRowsWaitsWhileAnotherConnectionWritesMaster)
{
    Connection anaMaster;
    ASSERT_TRUE(anaMaster.open(target(u"master"_s), u"s3cr;et'}"_s));
    createProgramTable(anaMaster);
    ASSERT_TRUE(anaMaster.insertRow(u"VendedoresZQV"_s, {{u"CodigoEmpresa"_s, u"0001"_s}, {u"Password"_s, u"a"_s}}));

    // Another connection holds master's write lock for a second.
    std::promise<bool> locked;
    // The thread takes master's write lock and reports through the promise before it sleeps for a
    // second, so the update below starts while the lock is held.
    std::thread writer([&] {
        SqliteFile server(embedded::databaseFile(folder, u"master"_s), true);
        QSqlQuery q(server.db());
        const bool ok = q.exec(u"BEGIN IMMEDIATE"_s);
        locked.set_value(ok);
        if (!ok)
            return;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        q.exec(u"COMMIT"_s);
    });
    // Blocks until the thread holds the lock or has failed to take it.
    const bool held = locked.get_future().get();
    // The time-out of target() is 5 s.
    const bool updated = anaMaster.updateRows(u"VendedoresZQV"_s, {{u"Password"_s, u"b"_s}}, u"CodigoEmpresa = ?"_s,
                                              {u"0001"_s});
    // The thread is joined before any ASSERT can end the test, so it has always finished when the
    // checks run.
    writer.join();
    ASSERT_TRUE(held);
    // The update waited for the lock, under the 5-second time-out, instead of failing at once.
    EXPECT_TRUE(updated) << anaMaster.lastError().description.toStdString();
    EXPECT_EQ(savedSettings(anaMaster), QStringList{u"0001/b"_s});
}

TEST_F(EmbeddedServerTest, TheCommandTimeOutEndsAStatementThatRunsPastIt)
{
    ConnectionSpec oneSecond = target();
    // A one-second command time-out, far shorter than the recursive query below needs.
    oneSecond.commandTimeout = 1;
    Connection conn;
    ASSERT_TRUE(conn.open(oneSecond, u"s3cr;et'}"_s));
    ASSERT_TRUE(conn.execute(u"create table T (x integer)"_s));
    // Some seconds of work for SQLite, many times the time-out.
    const QString longRun = u"with recursive c(x) as (select 1 union all select x + 1 from c where x < 50000000) "_s;

    // The count has to be computed before the first row exists, so the time-out ends the select
    // itself.
    Recordset counted = conn.select(Sql(longRun + u"select count(*) as n from c"_s));
    EXPECT_TRUE(counted.failed());
    EXPECT_EQ(counted.error().number, -2147217871);
    EXPECT_EQ(counted.error().description, u"Timeout expired"_s);
    counted.close();
    // A write that runs past the time-out fails with the same number.
    EXPECT_FALSE(conn.execute(Sql(longRun + u"insert into T select count(*) from c"_s)));
    EXPECT_EQ(conn.lastError().number, -2147217871);

    // Nothing of the write stays, and its lock is gone.
    Connection other;
    ASSERT_TRUE(openAna(other));
    // The other connection writes at once, and the select below shows T holding only this row, so
    // the timed-out insert kept neither its lock nor its row.
    ASSERT_TRUE(other.insertRow(u"T"_s, {{u"x"_s, 1}})) << other.lastError().description.toStdString();

    // The rows of a result are read at the caller's pace, past the time-out.
    Recordset rows = conn.select(Sql(u"select x from T union all select 2 union all select 3"_s));
    QList<int> read;
    for (; !rows.eof(); rows.moveNext()) {
        read << rows.value(u"x"_s).toInt();
        // Three rows with 700 ms pauses take over two seconds without an error: the time-out
        // covers the work on a statement, not the time the caller spends between rows.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    EXPECT_FALSE(rows.failed()) << rows.error().description.toStdString();
    EXPECT_EQ(read, (QList<int>{1, 2, 3}));
    rows.close();

    // A row that takes longer than the time-out to work out, after rows that
    // came at once, ends the result with the time-out's error; the caller's
    // transaction and its write go on.
    ASSERT_TRUE(conn.beginTransaction());
    ASSERT_TRUE(conn.insertRow(u"T"_s, {{u"x"_s, 9}}));
    // Rows 1 and 2 satisfy the cheap v.x < 3 test; for row 3 the count over the recursive c has to
    // run, which goes past the time-out.
    Recordset slowThird = conn.select(Sql(longRun + u"select v.x from (select 1 as x union all select 2 union all "
                                                    u"select 3) as v where v.x < 3 or (select count(*) from c where "
                                                    u"c.x > v.x) >= 0"_s));
    read.clear();
    for (; !slowThird.eof(); slowThird.moveNext())
        read << slowThird.value(0).toInt();
    EXPECT_EQ(read, (QList<int>{1, 2}));
    EXPECT_EQ(slowThird.error().number, -2147217871);
    EXPECT_EQ(slowThird.error().description, u"Timeout expired"_s);
    // The timed-out result failed alone: the transaction that inserted 9 accepts another row and
    // commits both.
    ASSERT_TRUE(conn.insertRow(u"T"_s, {{u"x"_s, 10}})) << conn.lastError().description.toStdString();
    ASSERT_TRUE(conn.commit()) << conn.lastError().description.toStdString();
    Recordset kept = conn.select(Sql(u"select count(*) from T where x in (9, 10)"_s));
    EXPECT_EQ(kept.value(0).toInt(), 2);
}

TEST_F(EmbeddedServerTest, ADatabaseFileThatIsNotAPlainFileOfItsOwnInTheFolderIsRefused)
{
    {
        // Creates an SQLite file outside the server folder, used below as a link target.
        SqliteFile outside(dir.file(u"outside.sqlite"_s), false);
        ASSERT_TRUE(outside.isOpen());
    }
    ASSERT_FALSE(embedded::addDatabase(folder, u"Mestrano0002"_s).isError());
    ASSERT_FALSE(embedded::grantAccess(folder, u"ana"_s, u"Mestrano0002"_s).isError());
    const QString file = embedded::databaseFile(folder, u"Mestrano0002"_s);
    Connection plain;
    ASSERT_TRUE(plain.open(target(u"Mestrano0002"_s), u"s3cr;et'}"_s)) << "a plain file opens (and is remembered)";
    plain.close();

    // QFile::link takes the target first and the new name second; hardLink takes its arguments in
    // the same order.
    const auto link = [](const QString& to, const QString& from) { return QFile::link(to, from); };
    const auto hardLink = [](const QString& to, const QString& from) {
        std::error_code error;
        std::filesystem::create_hard_link(to.toStdString(), from.toStdString(), error);
        return !error;
    };
    const struct {
        const char* what;
        QString to;
        std::function<bool(const QString&, const QString&)> make;
    } cases[] = {
        {"symbolic link to master", embedded::databaseFile(folder, u"master"_s), link},
        {"symbolic link out of the folder", dir.file(u"outside.sqlite"_s), link},
        {"symbolic link to another company", embedded::databaseFile(folder, u"Mestrano0009"_s), link},
        {"hard link to master", embedded::databaseFile(folder, u"master"_s), hardLink},
        {"hard link to another company", embedded::databaseFile(folder, u"Mestrano0009"_s), hardLink},
    };
    // For each case the company file and its -wal and -shm files are removed and the name is
    // replaced by a link; opening the database must then fail with 4060.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(file + suffix);
        ASSERT_TRUE(c.make(c.to, file));
        Connection conn;
        EXPECT_FALSE(conn.open(target(u"Mestrano0002"_s), u"s3cr;et'}"_s));
        EXPECT_FALSE(conn.isOpen());
        EXPECT_EQ(conn.lastError().number, 4060);
    }

    // A second name outside the folder's own files (a backup made with hard
    // links, beside or below the folder) changes nothing.
    for (const QString& backup : {dir.file(u"backup"_s), folder + u"/backup"_s}) {
        SCOPED_TRACE(backup.toStdString());
        for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(file + suffix);
        // The database is created again as a plain file and then given a second hard-linked name
        // in a backup folder, first beside and then inside the server folder; opening still
        // succeeds.
        ASSERT_FALSE(embedded::addDatabase(folder, u"Mestrano0002"_s).isError());
        ASSERT_TRUE(QDir().mkpath(backup));
        QFile::remove(backup + u"/Mestrano0002.sqlite"_s);
        ASSERT_TRUE(hardLink(file, backup + u"/Mestrano0002.sqlite"_s));
        Connection conn;
        EXPECT_TRUE(conn.open(target(u"Mestrano0002"_s), u"s3cr;et'}"_s)) << conn.lastError().description.toStdString();
    }
}

TEST_F(EmbeddedServerTest, AFileSwappedAfterTheCheckIsRefusedAfterTheOpen)
{
    const QString file = embedded::databaseFile(folder, u"Mestrano0001"_s);
    // An open handle passes checkOpenedFile while its name still leads to the same file.
    SqliteFile opened(file, true);
    ASSERT_TRUE(opened.isOpen());
    EXPECT_FALSE(embedded::checkOpenedFile(folder, u"Mestrano0001"_s, opened.db()).isError());

    // The handle now holds a file the name no longer gives.
    const QString moved = dir.file(u"moved.sqlite"_s);
    // The rename leaves the open handle on the old file, and a copy of another database takes over
    // the name.
    ASSERT_TRUE(QFile::rename(file, moved));
    ASSERT_TRUE(QFile::copy(embedded::databaseFile(folder, u"Mestrano0009"_s), file));
    const DbError refused = embedded::checkOpenedFile(folder, u"Mestrano0001"_s, opened.db());
    // The check finds that the handle and the name no longer give the same file and refuses with
    // 4060.
    EXPECT_EQ(refused.number, 4060);
}

TEST_F(EmbeddedServerTest, TheServerFolderAndItsFilesBelongToTheOwnerAlone)
{
    // Any group or other permission bit on the folder or on a database file fails the test.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(folder) & others, QFile::Permissions());
    // The owner keeps full access to the folder, and read and write access to the files.
    EXPECT_TRUE(QFile::permissions(folder).testFlags(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    for (const QString& name : {u"master"_s, u"Mestrano0001"_s, u"Mestrano0009"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QFile::Permissions p = QFile::permissions(embedded::databaseFile(folder, name));
        EXPECT_EQ(p & others, QFile::Permissions());
        EXPECT_TRUE(p.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    }
}

TEST_F(EmbeddedServerTest, AStatementOnARemovedOrReplacedFileFailsNamingTheDatabase)
{
    const QString file = embedded::databaseFile(folder, u"Mestrano0001"_s);
    // The -wal and -shm files go as well, so nothing of the old database stays beside the name.
    const auto removeFile = [&] {
        for (const QString& suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(file + suffix);
    };
    const auto replaceFile = [&] {
        removeFile();
        // A copy of another database under the same name stands for a replaced file.
        ASSERT_TRUE(QFile::copy(embedded::databaseFile(folder, u"Mestrano0009"_s), file));
    };
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {{"removed", removeFile}, {"replaced", replaceFile}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // A fresh table with one row for each case; the block closes this connection before
            // the others open.
            Connection setup;
            ASSERT_TRUE(openAna(setup));
            // The drop's result is ignored, since the table does not exist in the first case.
            setup.execute(u"drop table if exists T"_s);
            ASSERT_TRUE(setup.execute(u"create table T (N integer)"_s));
            ASSERT_TRUE(setup.insertRow(u"T"_s, {{u"N"_s, 1}}));
        }
        Connection conn;
        ASSERT_TRUE(openAna(conn));
        // Rows copied by key inside a transaction skip the file check per
        // row; the commit makes it.
        Connection copier;
        ASSERT_TRUE(openAna(copier));
        ASSERT_TRUE(copier.beginTransaction());
        const auto copyOne = [&] {
            // The callback is given a list of strings and returns the insert to run; key 1 selects
            // the row with N=1.
            return copier.copyRowByKey(u"select * from T where 0"_s, u"T"_s, 1,
                                       [](const QStringList&) -> DbResult<QString> {
                                           return u"insert into T (N) select N from T where N=?"_s;
                                       });
        };
        ASSERT_TRUE(copyOne().ok()) << copier.lastError().description.toStdString();
        c.damage();
        (void)copyOne();
        // The copy made after the damage is not checked; the commit is where the damage is found.
        EXPECT_FALSE(copier.commit());
        // The commit fails with 911.
        EXPECT_EQ(copier.lastError().number, 911);

        // The other open connection fails with 911 on its next statement, whether a write, a
        // select or a begin, and the description names the database.
        EXPECT_FALSE(conn.execute(u"delete from T"_s));
        EXPECT_EQ(conn.lastError().number, 911);
        EXPECT_TRUE(conn.lastError().description.contains(u"Mestrano0001"_s));
        EXPECT_TRUE(conn.select(u"select N from T"_s).failed());
        EXPECT_FALSE(conn.beginTransaction());
        EXPECT_EQ(conn.lastError().number, 911);

        Connection again;
        const bool reopened = openAna(again);
        // A removed file cannot be reopened and gives 911 with the database's name; it is created
        // again so the next case starts with a file. The reopen of a replaced file is not checked.
        if (std::string_view(c.what) == "removed") {
            EXPECT_FALSE(reopened);
            EXPECT_EQ(again.lastError().number, 911);
            EXPECT_TRUE(again.lastError().description.contains(u"Mestrano0001"_s));
            ASSERT_FALSE(embedded::addDatabase(folder, u"Mestrano0001"_s).isError());
        }
    }
}

// Reads the events a second connection sees.
QStringList committedEvents(Connection& reader)
{
    Recordset rs = reader.select(u"select Evento from E order by N"_s);
    QStringList events;
    for (; !rs.eof(); rs.moveNext())
        events << rs.text(u"Evento"_s);
    return events;
}

TEST_F(EmbeddedServerTest, AfterAFailedRollbackOrCommitLaterWritesAreCommitted)
{
    Connection writer;
    Connection reader;
    ASSERT_TRUE(openAna(writer));
    ASSERT_TRUE(openAna(reader));
    // N numbers the events in insertion order, which committedEvents sorts by.
    ASSERT_TRUE(writer.execute(u"create table E (N integer primary key, Evento text)"_s));
    ASSERT_TRUE(writer.execute(u"create table Parent (Id integer primary key)"_s));
    // A deferred foreign key is checked only at commit, which lets the commit below fail after the
    // inserts succeed.
    ASSERT_TRUE(writer.execute(
        u"create table Child (Id integer, ParentId integer references Parent(Id) deferrable initially deferred)"_s));

    // The transaction ended behind Qt's back (as a server ends it after a
    // batch-aborting error): the rollback fails, later writes still count.
    ASSERT_TRUE(writer.beginTransaction());
    ASSERT_TRUE(writer.insertRow(u"E"_s, {{u"Evento"_s, u"ended by the server"_s}}));
    // A raw ROLLBACK ends the transaction without the Connection knowing, so its own rollback then
    // fails.
    ASSERT_TRUE(writer.execute(u"ROLLBACK"_s));
    EXPECT_FALSE(writer.rollback());
    ASSERT_TRUE(writer.insertRow(u"E"_s, {{u"Evento"_s, u"after the failed rollback"_s}}));
    // The event written before the raw rollback is gone, and the next insert was committed on its
    // own.
    EXPECT_EQ(committedEvents(reader), QStringList{u"after the failed rollback"_s});

    // A refused commit leaves SQLite inside the transaction: nothing of it is
    // kept, and the next write is committed at once.
    ASSERT_TRUE(writer.execute(u"PRAGMA foreign_keys = ON"_s));
    ASSERT_TRUE(writer.beginTransaction());
    ASSERT_TRUE(writer.insertRow(u"E"_s, {{u"Evento"_s, u"refused"_s}}));
    // The parent 99 does not exist; with foreign keys switched on above, this surfaces at commit.
    ASSERT_TRUE(writer.insertRow(u"Child"_s, {{u"Id"_s, 1}, {u"ParentId"_s, 99}}));
    // The commit fails on the missing parent.
    EXPECT_FALSE(writer.commit());
    EXPECT_TRUE(writer.lastError().isError());
    EXPECT_FALSE(writer.rollback()) << "nothing is left to roll back";
    ASSERT_TRUE(writer.insertRow(u"E"_s, {{u"Evento"_s, u"after the refused commit"_s}}));
    EXPECT_EQ(committedEvents(reader),
              (QStringList{u"after the failed rollback"_s, u"after the refused commit"_s}));
    Recordset children = reader.select(u"select count(*) as n from Child"_s);
    // The child row from the refused commit was not kept.
    EXPECT_EQ(children.value(u"n"_s).toInt(), 0);
}

TEST_F(EmbeddedServerTest, AVerifiedLoginIsRememberedOnlyWhileItsPasswordStands)
{
    Connection conn;
    ASSERT_TRUE(openAna(conn));
    // Opening an open Connection again succeeds, with the login already verified.
    ASSERT_TRUE(openAna(conn));
    EXPECT_FALSE(conn.open(target(), u"S3CR;ET'}"_s)) << "a remembered login still checks the password";
    EXPECT_EQ(conn.lastError().number, 18456);

    // addLogin on an existing name sets a new password, which changes the stored hash.
    ASSERT_FALSE(embedded::addLogin(folder, u"ana"_s, u"new"_s).isError());
    EXPECT_FALSE(openAna(conn)) << "the old password stops working when the stored hash changes";
    EXPECT_EQ(conn.lastError().number, 18456);
    EXPECT_TRUE(conn.open(target(), u"new"_s));
    EXPECT_TRUE(conn.open(target(u"Mestrano0001"_s, u"ANA"_s), u"new"_s)) << "logins ignore case";

    {
        SqliteFile master(embedded::databaseFile(folder, u"master"_s), true);
        // The grant is removed straight from master, and the next open sees it, remembered login
        // or not.
        ASSERT_TRUE(QSqlQuery(master.db()).exec(u"delete from access where login = 'ana'"_s));
    }
    EXPECT_FALSE(conn.open(target(), u"new"_s)) << "a revoked grant counts at the next open";
    EXPECT_EQ(conn.lastError().number, 4060);
}

TEST_F(EmbeddedServerTest, AGrantTakenWhileConnectionsAreOpenCountsAtTheirNextStatement)
{
    Connection company;
    ASSERT_TRUE(openAna(company));
    ASSERT_TRUE(company.execute(u"create table T (N integer)"_s));
    Connection master;
    ASSERT_TRUE(master.open(target(u"master"_s), u"s3cr;et'}"_s));
    createProgramTable(master);
    ASSERT_TRUE(master.insertRow(u"VendedoresZQV"_s, {{u"CodigoEmpresa"_s, u"0001"_s}, {u"Password"_s, u"pw"_s}}));

    // setGrant edits master as another process would; no connection is reopened.
    setGrant("delete from access where login = ? and database = ?");
    EXPECT_TRUE(company.select(u"select N from T"_s).failed());
    // Once the grant is gone, reads and writes on the company connection both fail with 916.
    EXPECT_EQ(company.lastError().number, 916);
    EXPECT_FALSE(company.insertRow(u"T"_s, {{u"N"_s, 1}}));
    EXPECT_EQ(company.lastError().number, 916);
    // While the grant is missing, the program table shows no rows and an update touches none.
    EXPECT_EQ(savedSettings(master), QStringList());
    int rows = -1;
    EXPECT_TRUE(master.execute(Sql(u"update VendedoresZQV set Password = 'x'"_s), {}, &rows));
    EXPECT_EQ(rows, 0);

    // Given back, it counts as soon.
    setGrant("insert into access (login, database) values (?, ?)");
    // The first statement after the grant returns works again, and the row saved earlier is
    // visible once more.
    EXPECT_TRUE(company.insertRow(u"T"_s, {{u"N"_s, 1}})) << company.lastError().description.toStdString();
    EXPECT_EQ(savedSettings(master), QStringList{u"0001/pw"_s});
}

// A grant taken away while a transaction has written counts at its commit:
// the commit fails with 916 and keeps nothing, the write lock goes with it,
// and the connection does not stay in the transaction for a later save to
// join and lose when it closes.
TEST_F(EmbeddedServerTest, ACommitAfterTheGrantWasTakenKeepsNothingAndLeavesTheTransaction)
{
    Connection company;
    ASSERT_TRUE(openAna(company));
    ASSERT_TRUE(company.execute(u"create table T (N integer)"_s));
    Connection other;
    ASSERT_TRUE(openAna(other));

    ASSERT_TRUE(company.beginTransaction());
    ASSERT_TRUE(company.insertRow(u"T"_s, {{u"N"_s, 1}}));
    setGrant("delete from access where login = ? and database = ?");
    // The commit finds the grant removed and fails with 916.
    EXPECT_FALSE(company.commit());
    EXPECT_EQ(company.lastError().number, 916);
    // The connection is out of the transaction, so the insert of 2 below is committed on its own.
    EXPECT_FALSE(company.inTransaction());

    setGrant("insert into access (login, database) values (?, ?)");
    // The other connection writes at once, so the failed commit released the write lock.
    EXPECT_TRUE(other.insertRow(u"T"_s, {{u"N"_s, 10}})) << other.lastError().description.toStdString();
    EXPECT_TRUE(company.insertRow(u"T"_s, {{u"N"_s, 2}})) << company.lastError().description.toStdString();
    company.close();

    Recordset rs = other.select(u"select N from T order by N"_s);
    QList<int> kept;
    for (; !rs.eof(); rs.moveNext())
        kept << rs.value(u"N"_s).toInt();
    // 1 was not kept, and 2 survived closing the connection, so it was committed rather than
    // joining a leftover transaction.
    EXPECT_EQ(kept, (QList<int>{2, 10}));
}

// Inside a transaction of ours the grant is read at the begin and at the
// commit, not before every statement (master's stamp costs two system calls);
// in autocommit every statement reads it.
TEST_F(EmbeddedServerTest, AThousandRowJobInATransactionReadsTheGrantAFewTimesNotPerRow)
{
    constexpr int rows = 1000;
    Connection conn;
    ASSERT_TRUE(openAna(conn));
    ASSERT_TRUE(conn.execute(u"create table T (N integer)"_s));
    ASSERT_TRUE(conn.execute(u"create table S (N integer)"_s));
    ASSERT_TRUE(conn.insertRow(u"S"_s, {{u"N"_s, 0}}));
    // One bound insert shared by the per-row cases below.
    const Sql insert(u"insert into T (N) values (?)"_s);
    const struct {
        const char* what;
        bool inTransaction;
        std::function<bool(int)> row;
    } cases[] = {
        {"statement per row", true, [&](int n) { return conn.execute(insert, {n}); }},
        {"prepared statement", true,
         [&, statement = std::make_shared<Statement>()](int n) {
             // The statement is prepared on the first row and kept in the shared pointer, so every
             // later call reuses it.
             if (!statement->isPrepared())
                 *statement = conn.prepareStatement(insert);
             return statement->run({n});
         }},
        {"row copied by key", true,
         [&](int) {
             // Each call copies S's single row, selected by key 0, into T.
             return conn
                 .copyRowByKey(u"select * from S where 0"_s, u"T"_s, 0,
                               [](const QStringList&) -> DbResult<QString> {
                                   return u"insert into T (N) select N from S where N=?"_s;
                               })
                 .ok();
         }},
        {"autocommit", false, [&](int n) { return conn.execute(insert, {n}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // masterStampReads counts reads of master's stamp; the difference covers one case.
        const qint64 before = embedded::masterStampReads();
        if (c.inTransaction) {
            ASSERT_TRUE(conn.beginTransaction());
        }
        // 1000 rows inside a transaction, but 10 in autocommit, enough to show one read for each
        // statement.
        for (int n = 1; n <= (c.inTransaction ? rows : 10); ++n)
            ASSERT_TRUE(c.row(n)) << conn.lastError().description.toStdString();
        if (c.inTransaction) {
            ASSERT_TRUE(conn.commit()) << conn.lastError().description.toStdString();
        }
        const qint64 reads = embedded::masterStampReads() - before;
        if (c.inTransaction) {
            // 1000 rows with at most 4 reads means reads happen around begin and commit rather
            // than per row; 10 autocommit statements make at least 10 reads.
            EXPECT_LE(reads, 4);
        } else {
            EXPECT_GE(reads, 10);
        }
    }
}

// A result that outlives the session that ran it (its connection reopened or
// gone) fails alone, with a number (never 0): the session the connection has
// now goes on, its transaction too.
TEST_F(EmbeddedServerTest, AResultThatOutlivesItsSessionFailsAloneWithANumber)
{
    const Sql insert(u"insert into T (V) values (?)"_s);
    // In one case the Connection is destroyed, in the other it is reopened with a new transaction,
    // while a Recordset from the old session still has rows to read.
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "connection gone" : "connection reopened");
        auto conn = std::make_unique<Connection>();
        ASSERT_TRUE(openAna(*conn)) << conn->lastError().description.toStdString();
        ASSERT_TRUE(conn->execute(u"drop table if exists T"_s));
        ASSERT_TRUE(conn->execute(u"create table T (V int)"_s));
        for (const int v : {1, 2, 3})
            ASSERT_TRUE(conn->execute(insert, {v}));
        Recordset rs = conn->select(u"select V from T"_s);
        ASSERT_FALSE(rs.eof());
        if (gone) {
            // Destroying the Connection leaves rs holding a session that no longer exists.
            conn.reset();
        } else {
            // Reopening starts a new session; the transaction and the insert of 4 belong to it.
            ASSERT_TRUE(openAna(*conn));
            ASSERT_TRUE(conn->beginTransaction());
            ASSERT_TRUE(conn->execute(insert, {4}));
        }
        // Its statement went with its session: nothing of it is read again.
        EXPECT_FALSE(rs.value(u"V"_s).isValid());
        EXPECT_FALSE(rs.moveNext());
        EXPECT_TRUE(rs.failed());
        // 3704, the same number a never-opened Connection reports, and never 0.
        EXPECT_EQ(rs.error().number, 3704) << rs.error().description.toStdString();
        if (!gone) {
            // The stale result's failure does not set the connection's own error.
            EXPECT_FALSE(conn->lastError().isError()) << conn->lastError().description.toStdString();
            EXPECT_TRUE(conn->execute(insert, {5})) << conn->lastError().description.toStdString();
            EXPECT_TRUE(conn->commit()) << conn->lastError().description.toStdString();
            Recordset kept = conn->select(u"select count(*) from T"_s);
            // Three old rows plus 4 and 5 make 5, so the new session's transaction kept both of
            // its inserts.
            EXPECT_EQ(kept.value(0).toInt(), 5);
        }
    }
}

TEST(EmbeddedServerHash, Pbkdf2Sha256GivesThePublishedValues)
{
    const struct {
        QByteArray password;
        QByteArray salt;
        int iterations;
        int length;
        QByteArray hex;
    } cases[] = {
        {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, 32, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
    };
    // Each case compares the hex output for a password, salt, iteration count and length; the
    // 40-byte case is longer than one 32-byte SHA-256 output, so two blocks are joined.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iterations);
        EXPECT_EQ(embedded::pbkdf2Sha256(c.password, c.salt, c.iterations, c.length).toHex(), c.hex);
    }
}

TEST(Connection, NeverOpenedOrClosedIsHarmless)
{
    Connection conn;
    EXPECT_FALSE(conn.isOpen());
    // Closing a connection that was never opened, even twice, does nothing.
    conn.close();
    conn.close();
    EXPECT_FALSE(conn.execute(u"select 1"_s));
    // Statements on a closed connection fail with 3704; a select gives an empty Recordset marked
    // as failed.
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
    // The server field joins host and port with a comma, and both time-outs are 2 seconds; the
    // password contains ";" and "=".
    EXPECT_FALSE(conn.open({u"127.0.0.1,1"_s, u"master"_s, u"sa"_s, Authentication::Sql, 2, 2}, u"pa;ss=word"_s));
    // The refusal has to arrive within 20 seconds, which the short time-outs bound.
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_EQ(conn.backend(), Backend::SqlServer);
    EXPECT_NE(conn.lastError().number, 0);
    EXPECT_FALSE(conn.lastError().description.isEmpty());
    // Neither the error text nor the connection string kept by the database handle contains any
    // part of the password.
    EXPECT_FALSE(conn.lastError().description.contains(u"pa;ss"_s));
    EXPECT_FALSE(conn.database().databaseName().contains(u"pa;ss"_s));
    // Host and port appear in braces in the connection string kept by the database handle.
    EXPECT_TRUE(conn.database().databaseName().contains(u"SERVER={127.0.0.1};PORT={1}"_s))
        << conn.database().databaseName().toStdString();
}

} // namespace
