#include "session/dBASE.h"

#include "FailingRead.h"
#include "FileSizeLimit.h"
#include "FixtureServer.h"
#include "TdsListener.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/OwnTables.h"
#include "toolkit/SessionState.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class OwnTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gConnLocal().open(target(), fixture.password()));
        ASSERT_TRUE(check.open(target(), fixture.password()));
    }
    void TearDown() override { gConnLocal().close(); }

    lv::db::ConnectionSpec target() const
    {
        return {fixture.server(), u"Mestrano0001"_s, fixture.login(), lv::db::Authentication::Sql, 15, 15};
    }

    int count(const QString& sql)
    {
        lv::db::Recordset rs = check.select(sql);
        return rs.eof() ? -1 : rs.value(0).toInt();
    }

    QStringList column(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        for (lv::db::Recordset rs = check.select(sql, params); !rs.eof(); rs.moveNext())
            out << rs.value(0).toString();
        return out;
    }

    lv::test::FixtureServer fixture;
    lv::db::Connection check;
};

TEST_F(OwnTables, NewDatabaseGetsEveryTableColumnAndIndex)
{
    dBASE::CriaTabelas();

    int tables = 0;
    for (const lv::session::OwnTable& t : lv::session::ownTables()) {
        const QString name = QString::fromUtf16(t.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(dBASE::ExisteTabela(check, name));
        EXPECT_TRUE(dBASE::ExisteCampo(check, name, u"NumRegisto"_s));
        for (const lv::session::OwnColumn& c : t.columns)
            EXPECT_TRUE(dBASE::ExisteCampo(check, name, QString::fromUtf16(c.name))) << QString::fromUtf16(c.name).toStdString();
        ++tables;
    }
    EXPECT_EQ(tables, 13);
    EXPECT_TRUE(dBASE::ExisteCampo(check, u"LUMIVART_Equivalencias"_s, u"CodigoNacional"_s));
    EXPECT_FALSE(dBASE::ExisteCampo(check, u"LUMIVART_Equivalencias"_s, u"C4"_s));
    EXPECT_FALSE(dBASE::ExisteTabela(check, u"LUMIVART_Nada"_s));

    EXPECT_EQ(column(u"select tbl_name from sqlite_master where type = 'index' and name like '%IDX_%' order by tbl_name"_s),
              (QStringList{u"LUMIVART_Equivalencias"_s, u"LUMIVART_MovProdutoEnviado"_s,
                           u"LUMIVART_MovProdutoEnviadoN4"_s, u"LUMIVART_TransaProdutos"_s}));
    EXPECT_EQ(count(u"select count(*) from LUMIVART_Config"_s), 0);
}

TEST_F(OwnTables, EquivalenceCopyKeepsTheFirstRowPerInternalCode)
{
    const int source = count(u"select count(*) from KelEquivalenPro"_s);
    const int distinct = count(u"select count(distinct CodigoInterno) from KelEquivalenPro"_s);
    ASSERT_LT(distinct, source) << "the fixture holds a duplicate internal code";
    const dBASE::EquivalenceCopy copy = dBASE::CriaTabelas();
    EXPECT_FALSE(copy.failure.has_value()) << "a repeated internal code is no failure: "
                                           << copy.failure->description.toStdString();
    EXPECT_EQ(copy.skippedCount, 0) << "nor is it named";
    EXPECT_EQ(count(u"select count(*) from LUMIVART_Equivalencias"_s), distinct);
    // The Null national code went in as an empty text.
    EXPECT_EQ(count(u"select count(*) from LUMIVART_Equivalencias where CodigoNacional is null"_s), 0);
    EXPECT_EQ(count(u"select count(*) from KelEquivalenPro where CodigoNacional is null"_s), 1);
    EXPECT_EQ(count(u"select count(*) from LUMIVART_Equivalencias e join KelEquivalenPro k "
                    u"on k.CodigoInterno = e.CodigoInterno and k.CodigoNacional is null "
                    u"where e.CodigoNacional = ''"_s),
              1);
}

TEST_F(OwnTables, SecondRunOnlyMendsNullPorts)
{
    dBASE::CriaTabelas();
    ASSERT_TRUE(check.insertRow(u"LUMIVART_Config"_s, {{u"FTP_Servidor"_s, u"ftp.exemplo.pt"_s},
                                                      {u"FTP_Porta"_s, QVariant()},
                                                      {u"DiasComparacao"_s, 9}}));
    ASSERT_TRUE(check.execute(u"delete from LUMIVART_Equivalencias where NumRegisto = 1"_s));
    const int equivalences = count(u"select count(*) from LUMIVART_Equivalencias"_s);

    dBASE::CriaTabelas();
    EXPECT_EQ(count(u"select FTP_Porta from LUMIVART_Config"_s), 0);
    EXPECT_EQ(count(u"select DiasComparacao from LUMIVART_Config"_s), 9);
    EXPECT_EQ(count(u"select count(*) from LUMIVART_Config"_s), 1);
    EXPECT_EQ(count(u"select count(*) from LUMIVART_Equivalencias"_s), equivalences) << "the copy runs once";
}

TEST_F(OwnTables, MissingDaysColumnIsAddedWithFourOnce)
{
    ASSERT_TRUE(dBASE::CriaTabela(check, u"LUMIVART_Config"_s));
    ASSERT_TRUE(dBASE::CriaCampo(check, u"LUMIVART_Config"_s, u"FTP_Porta"_s, u" smallint null"_s));
    ASSERT_TRUE(check.insertRow(u"LUMIVART_Config"_s, {{u"FTP_Porta"_s, 21}}));
    ASSERT_TRUE(check.insertRow(u"LUMIVART_Config"_s, {{u"FTP_Porta"_s, 2121}}));

    dBASE::CriaTabelas();
    EXPECT_EQ(column(u"select DiasComparacao from LUMIVART_Config order by NumRegisto"_s),
              (QStringList{u"4"_s, u"4"_s}));
    EXPECT_EQ(column(u"select FTP_Porta from LUMIVART_Config order by NumRegisto"_s),
              (QStringList{u"21"_s, u"2121"_s}));

    ASSERT_TRUE(check.execute(u"update LUMIVART_Config set DiasComparacao = 7"_s));
    dBASE::CriaTabelas();
    EXPECT_EQ(column(u"select DiasComparacao from LUMIVART_Config"_s), (QStringList{u"7"_s, u"7"_s}));
}

TEST_F(OwnTables, MissingOlderTableCopiesNothingAndIsNotRetried)
{
    ASSERT_TRUE(check.execute(u"alter table KelEquivalenPro rename to KelGuardada"_s));
    EXPECT_FALSE(dBASE::CriaTabelas().failure.has_value()) << "a missing older table is no failure";
    EXPECT_TRUE(dBASE::ExisteTabela(check, u"LUMIVART_Equivalencias"_s));
    EXPECT_EQ(count(u"select count(*) from LUMIVART_Equivalencias"_s), 0);

    ASSERT_TRUE(check.execute(u"alter table KelGuardada rename to KelEquivalenPro"_s));
    dBASE::CriaTabelas();
    EXPECT_EQ(count(u"select count(*) from LUMIVART_Equivalencias"_s), 0);
}

TEST_F(OwnTables, InterruptedFirstRunIsCompletedByTheNextLogin)
{
    // An object in the way of the unique index breaks the one-time step off.
    ASSERT_TRUE(check.execute(u"create table Obstaculo (x int)"_s));
    ASSERT_TRUE(check.execute(u"create index [LUMIVART_Equivalencias__IDX_CodigoInterno] on Obstaculo (x)"_s));
    dBASE::CriaTabelas();
    EXPECT_FALSE(dBASE::ExisteTabela(check, u"LUMIVART_Equivalencias"_s));

    ASSERT_TRUE(check.execute(u"drop table Obstaculo"_s));
    dBASE::CriaTabelas();
    EXPECT_TRUE(dBASE::ExisteTabela(check, u"LUMIVART_Equivalencias"_s));
    EXPECT_GT(count(u"select count(*) from LUMIVART_Equivalencias"_s), 0);
}

TEST_F(OwnTables, ACopyWhoseReadFailsMakesNothingAndTheNextLoginCopiesAgain)
{
    const int distinct = count(u"select count(distinct CodigoInterno) from KelEquivalenPro"_s);
    const QStringList codes = column(u"select CodigoInterno from KelEquivalenPro order by CodigoInterno"_s);
    ASSERT_GE(codes.size(), 4);
    const struct {
        const char* what;
        bool indexed;
    } cases[] = {
        // Unindexed, the copy's order makes SQLite sort every row before the
        // first comes out: the read fails at its opening.
        {"at its opening", false},
        // Read through an index in the copy's order, the rows before the
        // fourth come out before the failure.
        {"part way", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList statements = lv::test::readFailingAtRow(u"KelEquivalenPro"_s, u"CodigoInterno"_s, codes[3]);
        if (c.indexed)
            statements << u"create index IX_CutShort on KelEquivalenPro__rows (CodigoInterno)"_s;
        for (const QString& statement : statements)
            ASSERT_TRUE(check.execute(statement)) << check.lastError().description.toStdString();
        const std::optional<lv::db::DbError> failed = dBASE::CriaTabelas().failure;
        ASSERT_TRUE(failed.has_value());
        EXPECT_TRUE(failed->description.contains(u"integer overflow"_s)) << failed->description.toStdString();
        EXPECT_FALSE(dBASE::ExisteTabela(check, u"LUMIVART_Equivalencias"_s))
            << "no table with none or part of the codes";
        EXPECT_TRUE(dBASE::ExisteTabela(check, u"LUMIVART_Log"_s)) << "the other tables are made";

        ASSERT_TRUE(check.execute(u"drop view KelEquivalenPro"_s));
        ASSERT_TRUE(check.execute(u"alter table KelEquivalenPro__rows rename to KelEquivalenPro"_s));
        if (c.indexed) {
            ASSERT_TRUE(check.execute(u"drop index IX_CutShort"_s));
        }
        EXPECT_FALSE(dBASE::CriaTabelas().failure.has_value());
        EXPECT_EQ(count(u"select count(*) from LUMIVART_Equivalencias"_s), distinct);
        ASSERT_TRUE(check.execute(u"drop table LUMIVART_Equivalencias"_s));
    }
}

// A row the new table can never hold is passed over and named, once, in the
// event log; the other rows are copied and the next login is silent. A code
// longer than its column only by blanks is copied cut, as SQL Server keeps it:
// the embedded server, which keeps any length, refuses and cuts as it does.
TEST_F(OwnTables, ARowTheTableCannotHoldIsPassedOverAndNamedAndTheOthersAreCopied)
{
    const QStringList codes = column(u"select CodigoInterno from KelEquivalenPro order by CodigoInterno"_s);
    ASSERT_GE(codes.size(), 3);
    ASSERT_EQ(codes[0], codes[1]) << "the first code is the repeated one";
    const int distinct = count(u"select count(distinct CodigoInterno) from KelEquivalenPro"_s);
    const QString blanks = u" "_s.repeated(20);
    // Rows that come right after the first code's two in the copy's order.
    const struct {
        const char* what;
        QString interno;
        QString nacional;
        QString named;  // the column the log names; empty: copied
        // What the new table keeps of the row, when it is copied.
        QString storedInterno;
        QString storedNacional;
    } cases[] = {
        {"an internal code of 17 characters", codes[0] + u"X"_s.repeated(17 - codes[0].size()), u"5000001"_s,
         u"CodigoInterno"_s, {}, {}},
        {"a national code of 16 characters", codes[0] + u"X"_s, u"5"_s.repeated(16), u"CodigoNacional"_s, {}, {}},
        {"an internal code of 15 characters and a blank", codes[0] + u"X"_s.repeated(14 - codes[0].size()) + u"Y "_s,
         u"5000001"_s, {}, codes[0] + u"X"_s.repeated(14 - codes[0].size()) + u"Y"_s, u"5000001"_s},
        {"codes padded with blanks to 20", (codes[0] + u"Z"_s + blanks).left(20), (u"5000002"_s + blanks).left(20), {},
         (codes[0] + u"Z"_s + blanks).left(15), (u"5000002"_s + blanks).left(15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(check.insertRow(u"KelEquivalenPro"_s, {{u"CodigoInterno"_s, c.interno},
                                                          {u"CodigoNacional"_s, c.nacional}}));
        const qsizetype logged = column(u"select count(*) from LUMIVART_Log"_s).value(0).toInt();
        const dBASE::EquivalenceCopy copy = dBASE::CriaTabelas();
        EXPECT_FALSE(copy.failure.has_value()) << copy.failure->description.toStdString();
        const QStringList log = column(u"select Evento from LUMIVART_Log order by NumRegisto"_s).mid(logged);
        if (c.named.isEmpty()) {
            EXPECT_EQ(copy.skippedCount, 0);
            EXPECT_TRUE(log.isEmpty()) << log.join(u'|').toStdString();
            EXPECT_EQ(count(u"select count(*) from LUMIVART_Equivalencias"_s), distinct + 1);
            EXPECT_EQ(column(u"select CodigoInterno || '|' || CodigoNacional from LUMIVART_Equivalencias "
                             u"where CodigoInterno like ?"_s,
                             {codes[0] + u"_%"_s}),
                      QStringList{c.storedInterno + u'|' + c.storedNacional});
        } else {
            ASSERT_EQ(copy.skippedCount, 1);
            ASSERT_EQ(copy.skipped.size(), 1);
            EXPECT_EQ(copy.skipped[0].codigoInterno, c.interno);
            EXPECT_EQ(copy.skipped[0].column, c.named);
            EXPECT_EQ(copy.skipped[0].why.number, 8152);
            EXPECT_EQ(count(u"select count(*) from LUMIVART_Equivalencias"_s), distinct) << "every other code";
            ASSERT_EQ(log.size(), 1) << "named once";
            EXPECT_TRUE(log[0].contains(u"\""_s + c.interno + u'"')) << log[0].toStdString();
            EXPECT_TRUE(log[0].contains(c.named + u" aceita no máximo 15 caracteres"_s)) << log[0].toStdString();
        }

        // The next login leaves the table and the log as they are.
        const qsizetype before = column(u"select count(*) from LUMIVART_Log"_s).value(0).toInt();
        const dBASE::EquivalenceCopy next = dBASE::CriaTabelas();
        EXPECT_FALSE(next.failure.has_value());
        EXPECT_EQ(next.skippedCount, 0);
        EXPECT_EQ(column(u"select count(*) from LUMIVART_Log"_s).value(0).toInt(), before);

        ASSERT_TRUE(check.execute(u"delete from KelEquivalenPro where CodigoInterno = ?"_s, {c.interno}));
        ASSERT_TRUE(check.execute(u"drop table LUMIVART_Equivalencias"_s));
    }
}

// Another writer holds the database past the time-out: the table cannot be
// made, which is told (it is no table that exists already), and the next
// login copies every code.
TEST_F(OwnTables, ATableTheLockKeepsFromBeingMadeIsToldAndTheNextLoginCopiesAll)
{
    dBASE::CriaTabelas();
    ASSERT_TRUE(check.execute(u"drop table LUMIVART_Equivalencias"_s));
    const int distinct = count(u"select count(distinct CodigoInterno) from KelEquivalenPro"_s);
    gConnLocal().close();
    lv::db::ConnectionSpec quick = target();
    quick.commandTimeout = 1;
    ASSERT_TRUE(gConnLocal().open(quick, fixture.password()));

    ASSERT_TRUE(check.beginWriteTransaction());
    const std::optional<lv::db::DbError> failed = dBASE::CriaTabelas().failure;
    ASSERT_TRUE(failed.has_value()) << "a table never made passes for one that exists";
    ASSERT_TRUE(check.rollback());
    EXPECT_FALSE(dBASE::ExisteTabela(check, u"LUMIVART_Equivalencias"_s));

    const dBASE::EquivalenceCopy again = dBASE::CriaTabelas();
    EXPECT_FALSE(again.failure.has_value()) << again.failure->description.toStdString();
    EXPECT_EQ(count(u"select count(*) from LUMIVART_Equivalencias"_s), distinct);
}

// The embedded server rolls the whole copy back itself when the disk fills
// (here at its commit): the failure is answered as a failed read's, and the
// next login copies every code.
TEST_F(OwnTables, ACopyTheServerRollsBackIsAnsweredAndTheNextLoginCopiesItWhole)
{
    dBASE::CriaTabelas();
    ASSERT_TRUE(check.execute(u"drop table LUMIVART_Equivalencias"_s));
    // Enough codes of 15 characters that the copy writes well past the limit
    // below (the shared-memory file takes 32 KiB of it).
    ASSERT_TRUE(check.execute(u"insert into KelEquivalenPro (CodigoInterno, CodigoNacional) "
                              u"with recursive n(x) as (select 1 union all select x + 1 from n where x < 1500) "
                              u"select printf('Z%014d', x), printf('%015d', x) from n"_s))
        << check.lastError().description.toStdString();
    const int distinct = count(u"select count(distinct CodigoInterno) from KelEquivalenPro"_s);
    // The last connection to close empties the write-ahead log: the copy is
    // the only write that grows a file in the child.
    check.close();
    gConnLocal().close();

    const std::optional<QString> answer = lv::test::inChildWithFileLimit(40 * 1024, [&]() -> QString {
        if (!gConnLocal().open(target(), fixture.password()))
            return u"not opened: "_s + gConnLocal().lastError().description;
        const std::optional<lv::db::DbError> failed = dBASE::CriaTabelas().failure;
        return failed ? u"failed: "_s + failed->description : u"copied"_s;
    });
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->startsWith(u"failed: "_s)) << answer->toStdString();

    ASSERT_TRUE(check.open(target(), fixture.password()));
    EXPECT_FALSE(dBASE::ExisteTabela(check, u"LUMIVART_Equivalencias"_s)) << "nothing of the copy was kept";
    ASSERT_TRUE(gConnLocal().open(target(), fixture.password()));
    const std::optional<lv::db::DbError> again = dBASE::CriaTabelas().failure;
    EXPECT_FALSE(again.has_value()) << again->description.toStdString();
    EXPECT_EQ(count(u"select count(*) from LUMIVART_Equivalencias"_s), distinct);
}

TEST_F(OwnTables, TheClassificationTableHoldsWhatTheFormWritesAndAnExistingOneIsKept)
{
    dBASE::CriaTabelas();
    const QString types = u"FT/FS/VD/NC/GR/GD/ES/SS/QB/"_s.repeated(40);
    ASSERT_TRUE(check.insertRow(u"LUMIVART_ClientesPer"_s, {{u"Codigo"_s, u"000001"_s},
                                                           {u"TipoCli"_s, u"Armazenista"_s},
                                                           {u"TipoMov"_s, types},
                                                           {u"Per"_s, u"12.3456"_s}}));
    EXPECT_EQ(column(u"select TipoMov from LUMIVART_ClientesPer"_s), QStringList{types});
    EXPECT_EQ(column(u"select Per from LUMIVART_ClientesPer"_s), QStringList{u"12.3456"_s});

    // A table made before, with a column of its own kind and a row.
    ASSERT_TRUE(check.execute(u"drop table LUMIVART_ClientesPer"_s));
    ASSERT_TRUE(check.execute(u"create table LUMIVART_ClientesPer (Codigo varchar (6), Per int)"_s));
    ASSERT_TRUE(check.execute(u"insert into LUMIVART_ClientesPer values ('000002', 5)"_s));
    dBASE::CriaTabelas();
    EXPECT_EQ(column(u"select Codigo || '=' || Per from LUMIVART_ClientesPer"_s), QStringList{u"000002=5"_s});
    EXPECT_EQ(column(u"select type from pragma_table_info('LUMIVART_ClientesPer') where name = 'Per'"_s),
              QStringList{u"INT"_s});
    EXPECT_TRUE(dBASE::ExisteCampo(check, u"LUMIVART_ClientesPer"_s, u"TipoMov"_s)) << "a missing column is added";
}

TEST_F(OwnTables, ClosedConnectionAnswersFalse)
{
    lv::db::Connection closed;
    EXPECT_FALSE(dBASE::ExisteTabela(closed, u"KelEquivalenPro"_s));
    EXPECT_FALSE(dBASE::ExisteCampo(closed, u"KelEquivalenPro"_s, u"CodigoInterno"_s));
    EXPECT_FALSE(dBASE::CriaTabela(closed, u"LUMIVART_Log"_s));
    gConnLocal().close();
    dBASE::CriaTabelas();
    EXPECT_FALSE(dBASE::ExisteTabela(check, u"LUMIVART_Log"_s));
    EXPECT_TRUE(dBASE::ExisteTabela(check, u"KelEquivalenPro"_s));
}

// The main connection on the listener's company.
bool openMainOn(const lv::test::TdsListener& listener)
{
    return gConnLocal().open(
        {lv::test::listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s, lv::db::Authentication::Sql, 5, 5},
        u"pw"_s);
}

// The own tables made on a listener that refuses so every statement holding
// `text`: the copy's failure, and the requests the listener saw.
struct RefusedRun {
    bool opened = false;
    std::optional<lv::db::DbError> failure;
    QList<lv::test::TdsRequest> requests;
};
RefusedRun runRefusing(const QString& text, const lv::test::TdsRefusal& refusal)
{
    lv::test::TdsListener listener([](const lv::test::TdsRequest&) { return std::optional<lv::test::TdsResult>(); });
    listener.setRefusal([&](const lv::test::TdsRequest& r) -> std::optional<lv::test::TdsRefusal> {
        if (r.statement.contains(text))
            return refusal;
        return std::nullopt;
    });
    RefusedRun run;
    run.opened = openMainOn(listener);
    if (run.opened)
        run.failure = dBASE::CriaTabelas().failure;
    gConnLocal().close();
    listener.stop();
    run.requests = listener.requests();
    return run;
}

// The server ends the equivalence table's transaction on its DDL error and
// then refuses every rollback, as a real one did at login: the main
// connection goes on working for the rest of the load.
TEST(OwnTablesOnSqlServer, ATransactionTheServerEndedLeavesTheMainConnectionWorking)
{
    lv::test::TdsListener listener([](const lv::test::TdsRequest&) { return std::optional<lv::test::TdsResult>(); });
    listener.setRefusal([](const lv::test::TdsRequest& r) -> std::optional<lv::test::TdsRefusal> {
        if (r.statement.contains(u"create table LUMIVART_Equivalencias"_s))
            return lv::test::TdsRefusal{
                2714, u"There is already an object named 'LUMIVART_Equivalencias' in the database."_s, true};
        return std::nullopt;
    });
    ASSERT_TRUE(openMainOn(listener));
    // The lookup before it saw no table (as a test server's did not for an
    // ordinary login): the refusal tells that the table exists.
    const dBASE::EquivalenceCopy copy = dBASE::CriaTabelas();
    EXPECT_FALSE(copy.failure.has_value()) << copy.failure->description.toStdString();
    EXPECT_TRUE(gConnLocal().isOpen());
    EXPECT_TRUE(gConnLocal().execute(lv::db::Sql(u"select * from paramgeral With (NoLock) "_s)))
        << gConnLocal().lastError().description.toStdString();
    gConnLocal().close();
    listener.stop();
    bool read = false;
    for (const lv::test::TdsRequest& r : listener.requests())
        read = read || r.statement.startsWith(u"select * from paramgeral"_s);
    EXPECT_TRUE(read);
}

// The table's creation refused: because it exists, or because the login may
// not make tables (as every other table of the run), nothing is said; any
// other refusal is the copy's failure, told and tried again at the next login.
TEST(OwnTablesOnSqlServer, OnlyATableThatExistsOrARightTheLoginLacksMakesNoFailureOfTheCreate)
{
    const struct {
        const char* what;
        lv::test::TdsRefusal refusal;
        bool told;
    } cases[] = {
        {"the table exists", {2714, u"There is already an object named 'LUMIVART_Equivalencias' in the database."_s}, false},
        {"no right to create", {262, u"CREATE TABLE permission denied in database 'Mestrano0001'."_s}, false},
        {"a full filegroup",
         {1105, u"Could not allocate space for object 'dbo.LUMIVART_Equivalencias' in database 'Mestrano0001' because "
                u"the 'PRIMARY' filegroup is full."_s},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RefusedRun run = runRefusing(u"create table LUMIVART_Equivalencias"_s, c.refusal);
        ASSERT_TRUE(run.opened);
        EXPECT_EQ(run.failure.has_value(), c.told);
        if (run.failure) {
            EXPECT_EQ(run.failure->number, c.refusal.number);
        }
    }
}

// On SQL Server only "Invalid object name" (208) for the older table keeps
// the new empty table; any other failure of its read rolls the table back.
TEST(OwnTablesOnSqlServer, OnlyAMissingOlderTableCommitsAnEmptyEquivalenceTable)
{
    const struct {
        const char* what;
        lv::test::TdsRefusal refusal;
        bool committed;
    } cases[] = {
        {"missing", {208, u"Invalid object name 'KelEquivalenPro'."_s}, true},
        {"a damaged page",
         {824, u"SQL Server detected a logical consistency-based I/O error: incorrect checksum."_s},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RefusedRun run = runRefusing(u"from KelEquivalenPro"_s, c.refusal);
        ASSERT_TRUE(run.opened);
        EXPECT_EQ(run.failure.has_value(), !c.committed);
        if (run.failure) {
            EXPECT_EQ(run.failure->number, c.refusal.number);
        }
        // How the table's transaction ended (the driver's own rollback request
        // as it leaves manual commit may follow).
        QString end;
        bool created = false;
        for (const lv::test::TdsRequest& r : run.requests) {
            created = created || r.statement.contains(u"create table LUMIVART_Equivalencias"_s);
            if (created && end.isEmpty() && r.statement.startsWith(u"TM_"_s))
                end = r.statement;
        }
        EXPECT_EQ(end, c.committed ? u"TM_COMMIT_XACT"_s : u"TM_ROLLBACK_XACT"_s);
    }
}

// The older table is an ERP view whose columns are wider than the new
// table's, in the N kinds. The listener refuses as SQL Server does: a repeated
// internal code by the unique index (2601), a code longer than its column
// (8152). A row the table cannot hold is passed over, named in the event log
// (as "?" where the code page lacks a character) and the others committed; a
// copy the server ends (a deadlock victim) or a refused commit keeps nothing
// and is answered.
TEST(OwnTablesOnSqlServer, ARowTheTableCannotHoldIsPassedOverAndTheCopyItselfFailsWhole)
{
    using lv::test::TdsColumn;
    using lv::test::TdsRefusal;
    const QList<TdsColumn> columns{{.name = u"NumRegisto"_s, .type = TdsColumn::Type::Int},
                                   {.name = u"CodigoInterno"_s, .type = TdsColumn::Type::NVarchar, .width = 30},
                                   {.name = u"CodigoNacional"_s, .type = TdsColumn::Type::NVarchar, .width = 30}};
    const QString tooLong = u"A2"_s + u"0"_s.repeated(15);
    const struct {
        const char* what;
        QString second;
        QString secondNacional;
        // How the server meets the insert of the second code, besides the
        // refusals any server makes.
        std::optional<TdsRefusal> secondInsert;
        bool commitRefused;
        int error;         // the copy's own failure; 0: none
        QString named;     // the event-log entry's end, for a row passed over
        bool secondSent;   // the second row's insert reached the server
        bool thirdSent;
    } cases[] = {
        {"a repeated internal code", u"A1"_s, u"5000002"_s, std::nullopt, false, 0, {}, true, true},
        {"an internal code longer than its column", tooLong, u"5000002"_s, std::nullopt, false, 0,
         u"CodigoInterno \"%1\": Os dados seriam truncados: CodigoInterno aceita no máximo 15 caracteres. "_s.arg(
             tooLong),
         false, true},
        // Refused before it is sent (the database's code page is 1252).
        {"a character outside the code page", u"A2"_s, u"50\u03A902"_s, std::nullopt, false, 0,
         u"CodigoNacional \"50?02\" de CodigoInterno \"A2\": O carácter \"?\" (U+03A9) não existe na página de "
         u"código da base de dados (1252): o texto não foi enviado. "_s,
         false, true},
        {"a deadlock victim", u"A2"_s, u"5000002"_s,
         TdsRefusal{1205,
                    u"Transaction (Process ID 57) was deadlocked on lock resources with another process and has been "
                    u"chosen as the deadlock victim. Rerun the transaction."_s,
                    true},
         false, 1205, {}, true, false},
        {"a refused commit", u"A2"_s, u"5000002"_s, std::nullopt, true, 9002, {}, true, true},
        // A refusal that may not meet the next login: the copy is tried again whole.
        {"a right refused", u"A2"_s, u"5000002"_s,
         TdsRefusal{229, u"The INSERT permission was denied on the object 'LUMIVART_Equivalencias', database "
                         u"'Mestrano0001', schema 'dbo'."_s},
         false, 229, {}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<lv::test::TdsRow> rows{{1, u"A1"_s, u"5000001"_s},
                                           {2, c.second, c.secondNacional},
                                           {3, u"A3"_s, u"5000003"_s}};
        lv::test::TdsListener listener([&](const lv::test::TdsRequest& r) -> std::optional<lv::test::TdsResult> {
            if (r.statement.contains(u"from KelEquivalenPro"_s))
                return lv::test::typedResult(columns, rows);
            return std::nullopt;
        });
        QStringList stored;  // the listener's own threads only, until it stops
        listener.setRefusal([&](const lv::test::TdsRequest& r) -> std::optional<TdsRefusal> {
            if (r.statement == u"TM_COMMIT_XACT"_s && c.commitRefused)
                return TdsRefusal{9002, u"The transaction log for database 'Mestrano0001' is full due to 'LOG_BACKUP'."_s,
                                  true};
            if (!r.statement.startsWith(u"insert into [LUMIVART_Equivalencias]"_s) || r.values.isEmpty())
                return std::nullopt;
            const QString code = r.values[0];
            if (stored.contains(code))
                return TdsRefusal{2601, u"Cannot insert duplicate key row in object 'dbo.LUMIVART_Equivalencias' with "
                                        u"unique index 'IDX_CodigoInterno'. The duplicate key value is (%1)."_s.arg(code)};
            if (code.size() > 15)
                return TdsRefusal{8152, u"String or binary data would be truncated."_s};
            if (code == c.second && c.secondInsert)
                return c.secondInsert;
            stored << code;
            return std::nullopt;
        });
        ASSERT_TRUE(openMainOn(listener));
        const dBASE::EquivalenceCopy copy = dBASE::CriaTabelas();
        EXPECT_EQ(copy.failure.has_value(), c.error != 0);
        if (copy.failure) {
            EXPECT_EQ(copy.failure->number, c.error) << copy.failure->description.toStdString();
        }
        EXPECT_EQ(copy.skippedCount, c.named.isEmpty() ? 0 : 1);
        gConnLocal().close();
        listener.stop();

        // The table's transaction ended with the commit the server took, or without one.
        bool created = false;
        bool committed = false;
        QStringList sent;
        QStringList logged;
        for (const lv::test::TdsRequest& r : listener.requests()) {
            created = created || r.statement.contains(u"create table LUMIVART_Equivalencias"_s);
            committed = committed || (created && r.statement == u"TM_COMMIT_XACT"_s && !c.commitRefused);
            if (r.statement.startsWith(u"insert into [LUMIVART_Equivalencias]"_s) && !r.values.isEmpty())
                sent << r.values[0];
            if (created && r.statement.startsWith(u"Insert Into LUMIVART_Log"_s) && r.values.size() == 2)
                logged << r.values[1];
        }
        EXPECT_EQ(committed, c.error == 0);
        EXPECT_EQ(sent.contains(u"A3"_s), c.thirdSent);
        EXPECT_EQ(sent.contains(c.second), c.secondSent);
        if (c.named.isEmpty()) {
            EXPECT_TRUE(logged.isEmpty()) << logged.join(u'|').toStdString();
        } else {
            ASSERT_EQ(logged.size(), 1);
            EXPECT_EQ(logged[0], u"Equivalência não copiada de KelEquivalenPro para LUMIVART_Equivalencias: "_s + c.named);
        }
    }
}

// An older table of char(20) codes: every code comes padded with blanks, and
// goes in cut to the new column's width, as SQL Server keeps it.
TEST(OwnTablesOnSqlServer, CodesPaddedPastTheirColumnAreCopiedCutToItsWidth)
{
    using lv::test::TdsColumn;
    const QList<TdsColumn> columns{{.name = u"NumRegisto"_s, .type = TdsColumn::Type::Int},
                                   {.name = u"CodigoInterno"_s, .type = TdsColumn::Type::Char, .width = 20},
                                   {.name = u"CodigoNacional"_s, .type = TdsColumn::Type::Char, .width = 20}};
    const QList<lv::test::TdsRow> rows{{1, u"A1"_s, u"5000001"_s}, {2, u"A2"_s, QVariant()}, {3, u"A3"_s, u"5000003"_s}};
    lv::test::TdsListener listener([&](const lv::test::TdsRequest& r) -> std::optional<lv::test::TdsResult> {
        if (r.statement.contains(u"from KelEquivalenPro"_s))
            return lv::test::typedResult(columns, rows);
        return std::nullopt;
    });
    ASSERT_TRUE(openMainOn(listener));
    const dBASE::EquivalenceCopy copy = dBASE::CriaTabelas();
    EXPECT_FALSE(copy.failure.has_value()) << copy.failure->description.toStdString();
    EXPECT_EQ(copy.skippedCount, 0);
    gConnLocal().close();
    listener.stop();
    QStringList sent;
    for (const lv::test::TdsRequest& r : listener.requests()) {
        if (r.statement.startsWith(u"insert into [LUMIVART_Equivalencias]"_s))
            sent << r.values.join(u'|');
    }
    const QString pad = u" "_s.repeated(13);
    EXPECT_EQ(sent, (QStringList{u"A1"_s + pad + u"|5000001"_s + u" "_s.repeated(8), u"A2"_s + pad + u"|"_s,
                                 u"A3"_s + pad + u"|5000003"_s + u" "_s.repeated(8)}));
}

} // namespace
