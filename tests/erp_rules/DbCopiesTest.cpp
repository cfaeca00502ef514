/*
 * Tests two copy routines of gPelk(). ReplicaRegistoNormal copies one row into the same table or
 * into another table and answers the new row's number. Transfere_Tabelas copies a table's selected
 * rows from one connection to another and reports progress on a RecordingBar. Each fixture builds
 * its tables in SetUp. The tests then read the results back, count statements and commits with
 * SqliteActivity, or catch the RaisedError that a failure throws. In the failure tests, the rows a
 * failed call leaves behind are checked as closely as the rows a good call writes.
 */
#include "DbUtilitiesTestSupport.h"
#include "RecordingBar.h"

#include "erp_rules/PelkErp.h"
#include "pelk/Pelk.h"
#include "platform/db/SqliteFile.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace lv::test {
namespace {

// Arquivo has Artigos' columns in reverse order, so a copy into it shows whether columns are
// matched by name or by position.
class RowCopy : public DbUtilitiesTest {
protected:
    void SetUp() override
    {
        DbUtilitiesTest::SetUp();
        // Registo starts with nine rows. A wrong answer taken from the trigger's insert would then
        // read 10 instead of Artigos' next number, 3.
        run(QStringList{
            u"create table Artigos (NumRegisto integer primary key autoincrement, Codigo varchar (10), "
            u"Nome varchar (20), Hash varchar (10), Local varchar (10), Stock money)"_s,
            u"insert into Artigos (Codigo, Nome, Hash, Local, Stock) values "
            u"('A', 'Alfa', 'h1', 'l1', 5), ('B', 'Beta', 'h2', 'l2', 7)"_s,
            u"create table Arquivo (NumRegisto integer primary key autoincrement, Stock money, Local varchar (10), "
            u"Hash varchar (10), Nome varchar (20), Codigo varchar (10))"_s,
            u"insert into Arquivo (Codigo) values ('x'), ('y'), ('z')"_s,
            u"create table PCampos (ID integer primary key autoincrement, Nome varchar (10))"_s,
            u"insert into PCampos (Nome) values ('p1'), ('p2')"_s,
            // A trigger's own insert must not answer for the copied row.
            u"create table Registo (NumRegisto integer primary key autoincrement, Nota varchar (10))"_s,
            u"insert into Registo (Nota) values ('1'), ('2'), ('3'), ('4'), ('5'), ('6'), ('7'), ('8'), ('9')"_s,
            u"create trigger ArtigosNovos after insert on Artigos begin "
            u"insert into Registo (Nota) values (new.Codigo); end"_s,
        });
    }
};

TEST_F(RowCopy, CopiesOneRowAndAnswersTheNewRowsNumber)
{
    // An empty destination means the row is copied into its own table, and the call writes that
    // table's name back into destination.
    QString destination;
    db::Connection* conn = &company;
    // "stock" is given in lower case as the column to leave out, and the copied row's Stock comes
    // out null, so the name is matched regardless of case.
    EXPECT_EQ(gPelk().ReplicaRegistoNormal(u"Artigos"_s, 2, u"stock"_s, destination, conn), 3);
    EXPECT_EQ(destination, u"Artigos"_s);
    EXPECT_EQ(rows(u"select * from Artigos where NumRegisto=3"_s), QStringList{u"3|B|Beta|h2|l2|<null>"_s});
    // The copy fires the Artigos trigger once: nine rows plus one.
    EXPECT_EQ(column(u"select count(*) from Registo"_s).value(0).toInt(), 10);

    destination = u"Arquivo"_s;
    // Arquivo already holds three rows, so the copy of row 1 is number 4, with each value placed
    // under its own column name.
    EXPECT_EQ(gPelk().ReplicaRegistoNormal(u"Artigos"_s, 1, {}, destination, conn), 4);
    EXPECT_EQ(rows(u"select * from Arquivo where NumRegisto=4"_s), QStringList{u"4|5|l1|h1|Alfa|A"_s});

    // PCAMPOS is keyed by ID; no connection means the main one, written back.
    db::Connection* none = nullptr;
    QString same;
    // The table name is given as PCAMPOS while the table was created as PCampos; the copy of ID 1
    // gets ID 3 after the two existing rows.
    EXPECT_EQ(gPelk().ReplicaRegistoNormal(u"PCAMPOS"_s, 1, {}, same, none), 3);
    // The connection pointer is taken by reference, so the call can replace the null with the main
    // connection.
    EXPECT_EQ(none, &gConnLocal());
    EXPECT_EQ(rows(u"select * from PCampos order by ID"_s), (QStringList{u"1|p1"_s, u"2|p2"_s, u"3|p1"_s}));
}

// A missing row, a missing destination and a destination name that is not a plain identifier each
// raise; the counts that follow show that no row was added or deleted.
TEST_F(RowCopy, FailuresReachTheCallerAndInsertNothing)
{
    db::Connection* conn = &company;
    QString destination;
    EXPECT_THROW((void)gPelk().ReplicaRegistoNormal(u"Artigos"_s, 99, {}, destination, conn), RaisedError);
    destination = u"Nada"_s;
    EXPECT_THROW((void)gPelk().ReplicaRegistoNormal(u"Artigos"_s, 1, {}, destination, conn), RaisedError);
    destination = u"Arquivo; delete from Artigos"_s;
    EXPECT_THROW((void)gPelk().ReplicaRegistoNormal(u"Artigos"_s, 1, {}, destination, conn), RaisedError);
    EXPECT_EQ(column(u"select count(*) from Artigos"_s).value(0).toInt(), 2);
    EXPECT_EQ(column(u"select count(*) from Arquivo"_s).value(0).toInt(), 3);
}

// A new row's number past int cannot be answered: the copy raises and leaves
// no row, in autocommit and inside a caller's transaction, whose own work the
// caller's commit still keeps. What is kept is read from another connection.
TEST_F(RowCopy, ACopyWhoseNumberCannotBeReadLeavesNoRow)
{
    // A separate connection sees only committed rows, so it shows what the caller's commit
    // actually kept.
    db::Connection reader;
    ASSERT_TRUE(open(reader));
    // With seq at 2147483647, the next number would be 2147483648, one past the largest qint32.
    // With 2147483640, the next number is 2147483641, which fits.
    const struct {
        const char* what;
        bool callerTransaction;
        qint64 lastNumber;  // Arquivo's last row number given
        QStringList kept;   // Arquivo's rows past the first three
    } cases[] = {
        {"past int, autocommit", false, 2147483647, {}},
        {"past int, caller's transaction", true, 2147483647, {}},
        {"read, autocommit", false, 2147483640, {u"2147483641|7|l2|h2|Beta|B"_s}},
        {"read, caller's transaction", true, 2147483640, {u"2147483641|7|l2|h2|Beta|B"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case first removes the previous case's copy and its 'antes' row, so every case
        // starts from the same tables.
        run(QStringList{u"delete from Arquivo where NumRegisto > 3"_s, u"delete from Registo where Nota = 'antes'"_s});
        // sqlite_sequence holds Arquivo's last autoincrement number, so setting it decides the
        // number the copy receives.
        run(u"update sqlite_sequence set seq = ? where name = 'Arquivo'"_s, {c.lastNumber});
        if (c.callerTransaction) {
            ASSERT_TRUE(company.beginTransaction());
            // This insert is the caller's own work inside its transaction; it must survive the
            // copy's failure and be kept by the commit below.
            run(u"insert into Registo (Nota) values ('antes')"_s);
        }
        db::Connection* conn = &company;
        QString destination = u"Arquivo"_s;
        try {
            EXPECT_EQ(gPelk().ReplicaRegistoNormal(u"Artigos"_s, 2, {}, destination, conn), 2147483641);
            // In the past-int cases, reaching this line means the copy answered instead of
            // raising.
            EXPECT_FALSE(c.kept.isEmpty()) << "no error raised";
        } catch (const RaisedError& e) {
            EXPECT_TRUE(c.kept.isEmpty()) << e.description().toStdString();
            EXPECT_EQ(e.description(), u"Não foi possível ler o número do novo registo."_s);
        }
        // Whether it fails or succeeds, the copy neither ends the caller's transaction nor leaves
        // one of its own open.
        EXPECT_EQ(company.inTransaction(), c.callerTransaction);
        if (c.callerTransaction) {
            EXPECT_TRUE(company.commit()) << company.lastError().description.toStdString();
        }
        EXPECT_EQ(rows(u"select * from Arquivo where NumRegisto > 3"_s, &reader), c.kept);
        // The 'antes' row exists only in the transaction cases, and it is counted there after the
        // commit.
        EXPECT_EQ(column(u"select count(*) from Registo where Nota = 'antes'"_s, &reader).value(0).toInt(),
                  c.callerTransaction ? 1 : 0);
    }
}

// Callers copy rows one call at a time: a row costs the check of the schema
// and its copy in a transaction of their own (its begin and commit) and no
// catalogue read, and the copy kept between calls still lists every column
// after the tables change.
TEST_F(RowCopy, RowsCopiedOneAtATimeCostFourStatementsAndFollowTableChanges)
{
    // Three copies at four statements each give 12; three commits mean one transaction for each
    // call.
    db::Connection* conn = &company;
    QString destination = u"Arquivo"_s;
    {
        const db::SqliteActivity activity(company.database());
        for (const qint32 row : {1, 2, 1})
            (void)gPelk().ReplicaRegistoNormal(u"Artigos"_s, row, {}, destination, conn);
        EXPECT_EQ(activity.statements(), 12);
        EXPECT_EQ(activity.commits(), 3);
    }
    // Both tables gain Preco after the first copies, so the copy kept from those calls has to list
    // the new column.
    run(QStringList{u"alter table Artigos add column Preco money"_s, u"alter table Arquivo add column Preco money"_s,
                    u"update Artigos set Preco = 9 where NumRegisto = 2"_s});
    // Arquivo held three rows plus the three copies above, so this copy is number 7, and its last
    // value, 9, shows that Preco was copied.
    EXPECT_EQ(gPelk().ReplicaRegistoNormal(u"Artigos"_s, 2, {}, destination, conn), 7);
    EXPECT_EQ(rows(u"select * from Arquivo where NumRegisto = 7"_s), QStringList{u"7|7|l2|h2|Beta|B|9"_s});

    // A row that is not there is still an error after the first copies.
    EXPECT_THROW((void)gPelk().ReplicaRegistoNormal(u"Artigos"_s, 99, {}, destination, conn), RaisedError);
    // Still seven rows: the failed call added none.
    EXPECT_EQ(column(u"select count(*) from Arquivo"_s).value(0).toInt(), 7);
}

// What one call builds is kept for the next: calls that change the
// destination or the column left out between rows each get their own copy.
TEST_F(RowCopy, AlternatingDestinationsAndLeftOutColumnsEachGetTheirOwnCopy)
{
    db::Connection* conn = &company;
    // Copia lists the columns in Artigos' order and starts empty, so its copies are numbered 1 and
    // 2. Arquivo's copies continue from 4.
    run(u"create table Copia (NumRegisto integer primary key autoincrement, Codigo varchar (10), "
        u"Nome varchar (20), Hash varchar (10), Local varchar (10), Stock money)"_s);
    const struct {
        QString destination;
        QString leftOut;
        qint32 row;
        QString table;
        QString copied;
    } cases[] = {
        {u"Arquivo"_s, {}, 1, u"Arquivo"_s, u"4|5|l1|h1|Alfa|A"_s},
        {u"Arquivo"_s, u"Nome"_s, 2, u"Arquivo"_s, u"5|7|l2|h2|<null>|B"_s},
        {u"Copia"_s, u"Nome"_s, 1, u"Copia"_s, u"1|A|<null>|h1|l1|5"_s},
        {u"Arquivo"_s, {}, 2, u"Arquivo"_s, u"6|7|l2|h2|Beta|B"_s},
        {u"Copia"_s, {}, 2, u"Copia"_s, u"2|B|Beta|h2|l2|7"_s},
        {u"Arquivo"_s, u"Nome"_s, 1, u"Arquivo"_s, u"7|5|l1|h1|<null>|A"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.destination + u' ' + c.leftOut).toStdString());
        QString destination = c.destination;
        // The answered number selects the copied row, so a wrong number fails the comparison as
        // surely as a wrong value would.
        const qint32 number = gPelk().ReplicaRegistoNormal(u"Artigos"_s, c.row, c.leftOut, destination, conn);
        EXPECT_EQ(rows(u"select * from "_s + c.table + u" where NumRegisto = "_s + QString::number(number)),
                  QStringList{c.copied});
    }
}

// The source holds four rows, one with a null Stock. The destination lives on a second connection,
// and its one 'antes' row makes the copies start at number 2.
class TableCopy : public DbUtilitiesTest {
protected:
    void SetUp() override
    {
        DbUtilitiesTest::SetUp();
        run(QStringList{
            u"create table Artigos (NumRegisto integer primary key autoincrement, Codigo varchar (10), "
            u"Nome varchar (20), Stock money)"_s,
            u"insert into Artigos (Codigo, Nome, Stock) values ('A', 'Alfa', 5), ('B', 'Beta', null), "
            u"('C', 'Gama', 1.5), ('D', 'Delta', 2)"_s,
        });
        ASSERT_TRUE(openEmpty(other, u"Destino"_s));
        // The destination numbers its own rows and lists its columns in its own order.
        for (const QString& s : {u"create table Artigos (NumRegisto integer primary key autoincrement, "
                                 u"Stock money, Codigo varchar (10), Nome varchar (20))"_s,
                                 u"insert into Artigos (Codigo) values ('antes')"_s})
            ASSERT_TRUE(other.execute(db::Sql(s, s)));
    }

    // Connection to the destination database, opened empty in SetUp and kept for the whole test.
    db::Connection other;
};

TEST_F(TableCopy, CopiesTheSelectedRowsAndCountsTheWholeTableOnTheBar)
{
    RecordingBar bar;
    // The fragment is appended to the source select with its bound value, so only A, B and D are
    // copied, in code order, and they become rows 2 to 4.
    EXPECT_TRUE(gPelk().Transfere_Tabelas(u"Artigos"_s, {u" where Codigo<>? order by Codigo"_s, {u"C"_s}}, company,
                                             other, bar));
    EXPECT_EQ(rows(u"select NumRegisto, Codigo, Nome, Stock from Artigos order by NumRegisto"_s, &other),
              (QStringList{u"1|antes|<null>|<null>"_s, u"2|A|Alfa|5"_s, u"3|B|Beta|<null>"_s, u"4|D|Delta|2"_s}));
    // The maximum is 5, the whole table's four rows plus one, even though only three rows were
    // selected. The values run from 0 once per copied row and end back at 0.
    EXPECT_EQ(bar.maximum, 5);
    EXPECT_EQ(bar.values, (QList<int>{0, 1, 2, 3, 0}));
}

TEST_F(TableCopy, AColumnTheSourceLacksStopsTheCopy)
{
    // The destination gains a column the source does not have.
    ASSERT_TRUE(other.execute(db::Sql(u"alter table Artigos add Extra varchar (5)"_s,
                                      u"alter table Artigos add Extra varchar (5)"_s)));
    RecordingBar bar;
    EXPECT_THROW((void)gPelk().Transfere_Tabelas(u"Artigos"_s, {}, company, other, bar), RaisedError);
    // Only 'antes' remains: the failure came before any row was written.
    EXPECT_EQ(column(u"select count(*) from Artigos"_s, &other).value(0).toInt(), 1);
    // The first source row is counted on the bar before it is found short.
    EXPECT_EQ(bar.values, (QList<int>{0, 1}));
    // A source table that does not exist also raises.
    EXPECT_THROW((void)gPelk().Transfere_Tabelas(u"Nada"_s, {}, company, other, bar), RaisedError);
}

// NumRegisto plus C1 to C501 gives the destination 502 columns.
TEST_F(TableCopy, ADestinationOfMoreThan501ColumnsFailsBeforeAnyRow)
{
    QString create = u"create table Largo (NumRegisto integer primary key autoincrement"_s;
    for (int i = 1; i <= 501; ++i)
        create += u", C%1 int"_s.arg(i);
    create += u')';
    ASSERT_TRUE(other.execute(db::Sql(create, create)));
    // The source has one row, so a copy that started would have had something to write.
    run(u"create table Largo (NumRegisto integer primary key autoincrement, C1 int)"_s);
    run(u"insert into Largo (C1) values (1)"_s);
    RecordingBar bar;
    EXPECT_THROW((void)gPelk().Transfere_Tabelas(u"Largo"_s, {}, company, other, bar), RaisedError);
    EXPECT_EQ(column(u"select count(*) from Largo"_s, &other).value(0).toInt(), 0);
    EXPECT_TRUE(bar.values.isEmpty());
}

// Rows numbered 1 to n in Artigos of the source, codes "R1" ... "Rn".
void fillSource(db::Connection& company, int n)
{
    // The recursive select yields i from 1 to the bound n, and each i gives one row coded 'R' ||
    // i.
    const QString fill = u"insert into Artigos (Codigo, Nome, Stock) with recursive n(i) as (select 1 union all "
                         u"select i + 1 from n where i < ?) select 'R' || i, 'Nome ' || i, i from n"_s;
    // The delete leaves Artigos' autoincrement counter where it was; the destination numbers its
    // rows on its own either way.
    ASSERT_TRUE(company.execute(db::Sql(u"delete from Artigos"_s, u"delete from Artigos"_s)));
    ASSERT_TRUE(company.execute(db::Sql(fill, fill), {n}));
}

TEST_F(TableCopy, ALargeCopyCommitsInBatchesNotOncePerRow)
{
    constexpr int n = 12000;
    fillSource(company, n);
    RecordingBar bar;
    {
        const db::SqliteActivity written(other.database());
        EXPECT_TRUE(gPelk().Transfere_Tabelas(u"Artigos"_s, {}, company, other, bar));
        // Twelve thousand rows written in at most three commits means the rows are committed in
        // batches.
        EXPECT_LE(written.commits(), 3);
        // About one statement per row, plus a small fixed number for setup and the commits.
        EXPECT_LE(written.statements(), n + 10);
    }
    // n copied rows plus 'antes'.
    EXPECT_EQ(column(u"select count(*) from Artigos"_s, &other).value(0).toInt(), n + 1);
    // The destination's rows 2 and n + 1 hold the first and last source rows, so the rows kept
    // their order and every value arrived.
    EXPECT_EQ(rows(u"select Codigo, Nome, Stock from Artigos where NumRegisto in (2, "_s + QString::number(n + 1)
                       + u") order by NumRegisto"_s,
                   &other),
              (QStringList{u"R1|Nome 1|1"_s, u"R%1|Nome %1|%1"_s.arg(n)}));
    EXPECT_EQ(bar.maximum, n + 1);
    // One 0 at the start, one value for each row from 1 to n, then the closing 0.
    ASSERT_EQ(bar.values.size(), n + 2);
    EXPECT_EQ(bar.values.value(n), n);
    EXPECT_EQ(bar.values.last(), 0);
}

// A row the destination refuses ends the copy; the rows before it stay,
// also when the refusal ends the whole transaction (as a server may).
TEST_F(TableCopy, ARefusedRowEndsTheCopyAndTheRowsBeforeItStay)
{
    constexpr int n = 8000;
    fillSource(company, n);
    // ABORT, ROLLBACK and FAIL are the three ways a trigger can refuse. ROLLBACK also ends the
    // whole transaction.
    for (const char* refusal : {"ABORT", "ROLLBACK", "FAIL"}) {
        SCOPED_TRACE(refusal);
        for (const QString& s :
             {u"delete from Artigos where NumRegisto > 1"_s, u"drop trigger if exists Recusa"_s,
              u"create trigger Recusa before insert on Artigos when new.Codigo = 'R7001' begin select raise(%1, "
              u"'recusado'); end"_s.arg(QString::fromLatin1(refusal))})
            ASSERT_TRUE(other.execute(db::Sql(s, s))) << other.lastError().description.toStdString();
        RecordingBar bar;
        try {
            (void)gPelk().Transfere_Tabelas(u"Artigos"_s, {u" order by NumRegisto"_s, {}}, company, other, bar);
            ADD_FAILURE() << "the refused row raised nothing";
        } catch (const RaisedError& e) {
            // The database's own number (a trigger's refusal) and text.
            EXPECT_EQ(e.number(), 1811);
            EXPECT_TRUE(e.description().contains(u"recusado"_s)) << e.description().toStdString();
        }
        // 'antes' plus the 7000 rows before the refused one.
        EXPECT_EQ(column(u"select count(*) from Artigos"_s, &other).value(0).toInt(), 7001);
        EXPECT_EQ(rows(u"select Codigo from Artigos order by NumRegisto desc limit 1"_s, &other),
                  QStringList{u"R7000"_s});
        // The connection goes on working in autocommit.
        ASSERT_TRUE(other.execute(db::Sql(u"insert into Artigos (Codigo) values ('depois')"_s,
                                          u"insert into Artigos (Codigo) values ('depois')"_s)));
        // Even after the trigger's ROLLBACK, the connection is left in autocommit and not inside a
        // transaction.
        EXPECT_TRUE(db::inAutocommit(other.database()));
    }
}

// Between two connections of the embedded server the copy's steps are
// bounded by each connection's command time-out, as their statements are: a
// row insert or a read of the source that runs past it ends the copy with the
// time-out's error, and the slow row's work is not kept.
TEST_F(TableCopy, ACopyStepThatRunsPastTheCommandTimeOutEndsTheCopy)
{
    // Counting to fifty million gives a statement that runs long enough to pass a one-second
    // command time-out.
    const QString slowly = u"with recursive c(x) as (select 1 union all select x + 1 from c where x < 50000000) "
                           u"select count(*) from c"_s;
    ASSERT_TRUE(other.execute(db::Sql(u"create table Lento (N integer)"_s, u"create table Lento (N integer)"_s)));
    // Only the row coded 'C' fires the slow insert into Lento, so only that row's insert is slow.
    const QString trigger = u"create trigger Demora after insert on Artigos when new.Codigo = 'C' begin "
                            u"insert into Lento (N) "_s
                            + slowly + u"; end"_s;
    ASSERT_TRUE(other.execute(db::Sql(trigger, trigger)));
    // In the source-read case, the bound -50000000 plus the slow count of 50000000 makes the
    // condition NumRegisto > 0. Every row is selected, but only after the slow count runs on the
    // source.
    const struct {
        const char* what;
        bool slowSource;
        db::SqlFragment selection;
    } cases[] = {
        {"row insert", false, {u" order by NumRegisto"_s, {}}},
        {"source read", true, {u" where NumRegisto > (select ? + 0 from ("_s + slowly + u"))"_s, {-50000000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::Connection from;
        db::Connection to;
        // Only the connection whose step is meant to be slow gets the one-second time-out; the
        // other gets 120 seconds.
        const auto targetOf = [&](const QString& database, bool oneSecond) {
            return db::ConnectionSpec{fixture.server(), database, fixture.login(), db::Authentication::Sql,
                                      oneSecond ? 1 : 120, 15};
        };
        ASSERT_TRUE(from.open(targetOf(u"Mestrano0001"_s, c.slowSource), fixture.password()));
        ASSERT_TRUE(to.open(targetOf(u"Destino"_s, !c.slowSource), fixture.password()));
        RecordingBar bar;
        try {
            (void)gPelk().Transfere_Tabelas(u"Artigos"_s, c.selection, from, to, bar);
            ADD_FAILURE() << "the copy ran past the time-out";
        } catch (const RaisedError& e) {
            EXPECT_EQ(e.number(), -2147217871);
            EXPECT_EQ(e.description(), u"Timeout expired"_s);
        }
        // Lento is read through the fixture's own connection to the destination; an empty Lento
        // means the slow row's trigger work was not kept.
        EXPECT_EQ(column(u"select count(*) from Lento"_s, &other).value(0).toInt(), 0);
        // The cleanup keeps 'antes' for the next case, and it also shows that the timed-out
        // connection still runs statements.
        EXPECT_TRUE(to.execute(db::Sql(u"delete from Artigos where Codigo <> 'antes'"_s,
                                       u"delete from Artigos where Codigo <> 'antes'"_s)))
            << "the destination goes on working";
    }
}

} // namespace
} // namespace lv::test
