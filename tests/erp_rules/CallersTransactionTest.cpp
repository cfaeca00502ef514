// Jobs that write many statements inside a transaction their caller has open
// on the same connection: they join it, so the caller's rollback undoes them
// and its commit keeps them, on both back ends.
#include "DbUtilitiesTestSupport.h"
#include "pelk/Pelk.h"

#include "FailingDiskReads.h"
#include "FileSizeLimit.h"
#include "RecordingBar.h"
#include "TdsListener.h"
#include "TempDir.h"
#include "erp_rules/PelkErp.h"
#include "platform/db/EmbeddedServer.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace lv::test {
namespace {

// A file past the threshold of the stores in pieces.
QString writeLargeFile(const TempDir& dir)
{
    // The file lives in the test's temporary folder, so each test gets a fresh one.
    QFile f(dir.file(u"grande.txt"_s));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // This is 1536 × 1024 = 1,572,864 bytes, the Ficheiros length that written() reports once
    // FicheiroDiskToSql's work is committed.
    f.write(QByteArray(1536 * 1024, 'x'));
    return f.fileName();
}

// One member under test. Its name labels every trace and follow-up, so a failure says which member
// caused it.
struct Member {
    const char* name;
    // Runs the member on the caller's connection (the main connection for
    // the members that use it) and answers what it answered.
    std::function<bool(db::Connection& caller, db::Connection& source, const QString& file)> run;
};

// Every test iterates all four entries. Each lambda uses only the arguments its member needs; the
// last two take no connection at all.
const Member kMembers[] = {
    {"Transfere_Tabelas",
     [](db::Connection& caller, db::Connection& source, const QString&) {
         RecordingBar bar;
         // The empty second argument and the throw-away progress bar leave the copy of Artigos
         // from source into caller to the member's own choices. Setup puts two rows in Artigos, so
         // the commit pass brings the count to 4.
         return gPelk().Transfere_Tabelas(u"Artigos"_s, {}, source, caller, bar);
     }},
    {"LimpaCamposNulos",
     [](db::Connection& caller, db::Connection&, const QString&) {
         (void)gPelk().LimpaCamposNulos(caller, u"Fichas"_s, 0);
         // LimpaCamposNulos's answer is discarded, so this entry counts as answering true. Its
         // effect is seen in written() as the two null Nome values becoming ''.
         return true;
     }},
    {"FicheiroDiskToSql",
     [](db::Connection&, db::Connection&, const QString& file) {
         // Stores the large file into Ficheiros.Texto of record 1, replacing 'antes'.
         return gPelk().FicheiroDiskToSql({}, file, u"Ficheiros"_s, u"Texto"_s, 1);
     }},
    {"UtilConfig_Div_Guarda_bln",
     [](db::Connection&, db::Connection&, const QString&) {
         // Saves 10 under key Largura for user U1 and form frmX, which written() counts as one
         // UtilConfig_Div row.
         return gPelk().UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"Largura"_s, QVariant(qint32(10)));
     }},
};

// Fixture for the embedded server. The base class provides the main connection and helpers; this
// class adds a second connection and a temporary folder.
class CallersTransaction : public DbUtilitiesTest {
protected:
    void SetUp() override
    {
        // Must run before open and run are used below.
        DbUtilitiesTest::SetUp();
        // source is the second connection the copy member reads from.
        ASSERT_TRUE(open(source));
        // Starting state as written() sees it: Artigos 2, Fichas 0 (both names null), Ficheiros 5
        // (the length of 'antes'), UtilConfig 0.
        run(QStringList{
            u"create table Artigos (NumRegisto integer primary key autoincrement, Codigo varchar (10))"_s,
            u"insert into Artigos (Codigo) values ('A'), ('B')"_s,
            u"create table Fichas (NumRegisto integer primary key autoincrement, Nome varchar (10))"_s,
            u"insert into Fichas (Nome) values (null), (null)"_s,
            u"create table Ficheiros (NumRegisto integer primary key autoincrement, Texto text)"_s,
            u"insert into Ficheiros (Texto) values ('antes')"_s,
            u"create table UtilConfig_Div (NumRegisto integer primary key autoincrement, Utilizador varchar (10), "
            u"NomeForm varchar (50), Chave varchar (50), Conteudo varchar (255), TipoConteudo varchar (20), "
            u"DataSys datetime)"_s,
        });
    }

    // What the members wrote, seen from another connection.
    QStringList written()
    {
        // A separate connection, so the counts show only what was committed.
        db::Connection other;
        EXPECT_TRUE(open(other));
        // One "Table N" string per table, so comparing two lists reveals a change in any table. If
        // a query returns no row, value(0) is invalid and reads as 0.
        return {
            u"Artigos %1"_s.arg(column(u"select count(*) from Artigos"_s, &other).value(0).toInt()),
            u"Fichas %1"_s.arg(column(u"select count(*) from Fichas where Nome = ''"_s, &other).value(0).toInt()),
            u"Ficheiros %1"_s.arg(column(u"select length(Texto) from Ficheiros"_s, &other).value(0).toInt()),
            u"UtilConfig %1"_s.arg(
                column(u"select count(*) from UtilConfig_Div where Chave = 'Largura'"_s, &other).value(0).toInt()),
        };
    }

    // Shared by every test in the fixture; opened in SetUp.
    db::Connection source;
    TempDir dir;
};

// The caller is the main connection: its copy of Artigos gets the source's
// rows, its Fichas are cleaned, its file stored, its value saved.
TEST_F(CallersTransaction, EachMemberJoinsTheCallersTransactionOnTheEmbeddedServer)
{
    // The file is written once and reused by every pass of the FicheiroDiskToSql member.
    const QString file = writeLargeFile(dir);
    // Taken before any member runs, for the final check that something was kept.
    const QStringList before = written();
    for (const Member& m : kMembers) {
        // Rollback comes first, so each member's rolled-back run starts from state no earlier
        // commit of its own has changed.
        for (const bool commit : {false, true}) {
            SCOPED_TRACE(std::string(m.name) + (commit ? ", caller commits" : ", caller rolls back"));
            // Each pass compares against the state left by the pass before it, not against the
            // setup.
            const QStringList start = written();
            ASSERT_TRUE(gConnLocal().beginTransaction());
            bool answer = false;
            // A raised error becomes a reported failure with its text, so the loop goes on to the
            // remaining members.
            try {
                answer = m.run(gConnLocal(), source, file);
            } catch (const RaisedError& e) {
                ADD_FAILURE() << e.description().toStdString();
            }
            EXPECT_TRUE(answer);
            // Fails if the member committed or rolled back on its own.
            EXPECT_TRUE(gConnLocal().inTransaction()) << "the member ended the caller's transaction";
            // Ends the caller's transaction the way this pass chose.
            ASSERT_TRUE(commit ? gConnLocal().commit() : gConnLocal().rollback());
            const QStringList after = written();
            // Every member changes at least one entry when committed, so an unchanged list means
            // its writes were lost.
            if (commit)
                EXPECT_NE(after, start) << "what the member wrote was kept";
            else
                EXPECT_EQ(after, start) << "nothing the member wrote was kept";
        }
    }
    // Worked end state: Artigos 2 + 2 = 4, Fichas 0 → 2, Ficheiros 5 → 1,572,864, UtilConfig 0 →
    // 1.
    EXPECT_EQ(written(), (QStringList{u"Artigos 4"_s, u"Fichas 2"_s, u"Ficheiros 1572864"_s, u"UtilConfig 1"_s}));
    EXPECT_NE(written(), before);
}

// SQLite ends the whole transaction when a write inside it runs past the
// command time-out or meets a full disk, and goes on in autocommit. Whatever
// the caller does next in it is refused (a member's savepoint too), nothing
// of it is kept, the commit fails saying the server ended it, the rollback
// succeeds, and the connection then goes on in autocommit.
TEST_F(CallersTransaction, ATransactionTheEmbeddedServerEndedIsNeverHalfKept)
{
    // Used only by the FicheiroDiskToSql follow-up.
    const QString file = writeLargeFile(dir);
    // Registo holds the caller's own inserts, so their fate can be checked apart from the
    // members'.
    run(u"create table Registo (V text)"_s);
    const QStringList start = written();
    qint64 largest = 0;
    // Hidden files are included, so side files of the database also count towards the largest
    // size.
    for (const QFileInfo& f : QDir(fixture.folder()).entryInfoList(QDir::Files | QDir::Hidden))
        largest = std::max(largest, f.size());
    // A write past every file's size fails as on a full disk; the failing
    // write below goes well past it.
    const qint64 limit = largest + 2 * 1024 * 1024;
    // The number of 1 MiB blobs the failing write inserts. For example, a limit of 5 MiB gives 5 +
    // 8 = 13 blobs, so 13 MiB is written against a 5 MiB limit.
    const qint64 blobs = limit / (1024 * 1024) + 8;

    // Two ways to make the embedded server end a transaction, each paired with the time-out and
    // file limit it needs.
    const struct {
        const char* what;
        // The time-out case uses 1 where the other case uses 15, so a long query is cut off.
        int commandTimeout;
        // 1 << 50 bytes puts no practical limit on the time-out case; the full-disk case uses the
        // computed limit.
        qint64 fileLimit;
        // The time-out write counts to 50,000,000 so that it runs past a time-out of 1.
        QString write;
    } failures[] = {
        {"time-out", 1, qint64(1) << 50,
         u"insert into Registo (V) with recursive c(x) as (select 1 union all select x + 1 from c where x < 50000000) "
         u"select count(*) from c"_s},
        {"full disk", 15, limit,
         u"insert into Registo (V) with recursive c(x) as (select 1 union all select x + 1 from c where x < %1) "
         u"select randomblob(1048576) from c"_s.arg(blobs)},
    };
    // What the caller does right after the failed write.
    enum class Then { Statement, Member, Commit, Rollback };
    struct FollowUp {
        std::string what;
        Then then;
        const Member* member;
    };
    // Three fixed follow-ups plus one per member make seven, so each of the two failures runs
    // seven times.
    std::vector<FollowUp> followUps{{"next statement", Then::Statement, nullptr},
                                    {"commit", Then::Commit, nullptr},
                                    {"rollback", Then::Rollback, nullptr}};
    for (const Member& m : kMembers)
        followUps.push_back({std::string("member ") + m.name, Then::Member, &m});

    const db::Sql insert(u"insert into Registo (V) values (?)"_s, u"insert into Registo (V) values (?)"_s);
    for (const auto& f : failures) {
        for (const FollowUp& then : followUps) {
            SCOPED_TRACE(std::string(f.what) + ", " + then.what);
            // The lambda's text is compared whole with expected. An empty answer, or an early
            // return carrying an error description, fails that comparison.
            const std::optional<QString> answer = inChildWithFileLimit(f.fileLimit, [&]() -> QString {
                // The main connection is reopened here with this failure's command time-out,
                // instead of using the fixture's settings.
                db::Connection& caller = gConnLocal();
                if (!caller.open({fixture.server(), u"Mestrano0001"_s, fixture.login(), db::Authentication::Sql,
                                  f.commandTimeout, 15},
                                 fixture.password()))
                    return caller.lastError().description;
                // Opens the caller's transaction and gives it one write ('A') that the failure
                // must discard.
                if (!caller.beginTransaction() || !caller.execute(insert, {u"A"_s}))
                    return caller.lastError().description;
                // Answers as 1 or 0.
                QStringList seen;
                // The failing write is expected to answer 0.
                seen << u"write=%1"_s.arg(caller.execute(db::Sql(f.write, f.write)));
                switch (then.then) {
                case Then::Statement:
                    // The server has already ended the transaction, so this insert is expected to
                    // be refused. The rollback is still expected to answer 1.
                    seen << u"next=%1"_s.arg(caller.execute(insert, {u"B"_s}));
                    seen << u"rollback=%1"_s.arg(caller.rollback());
                    break;
                case Then::Member:
                    // The member's answer and any raised error are ignored. Only what it left in
                    // the database is checked, by written() below.
                    try {
                        (void)then.member->run(caller, source, file);
                    } catch (const RaisedError&) {
                    }
                    seen << u"rollback=%1"_s.arg(caller.rollback());
                    break;
                case Then::Commit:
                    seen << u"commit=%1"_s.arg(caller.commit());
                    // Records whether the commit's error text names the server as having ended the
                    // transaction.
                    seen << u"ended=%1"_s.arg(caller.lastError().description.contains(u"servidor terminou"_s));
                    break;
                case Then::Rollback:
                    seen << u"rollback=%1"_s.arg(caller.rollback());
                    break;
                }
                // Expected 0: after the failure the connection is back in autocommit.
                seen << u"transaction=%1"_s.arg(caller.inTransaction());
                // This insert goes in under autocommit, so it is the one row Registo should keep.
                seen << u"after=%1"_s.arg(caller.execute(insert, {u"depois"_s}));
                return seen.join(u' ');
            });
            // For example, the commit follow-up expects "write=0 commit=0 ended=1 transaction=0
            // after=1".
            QString expected = u"write=0 "_s;
            switch (then.then) {
            case Then::Statement:
                expected += u"next=0 rollback=1"_s;
                break;
            case Then::Member:
            case Then::Rollback:
                expected += u"rollback=1"_s;
                break;
            case Then::Commit:
                expected += u"commit=0 ended=1"_s;
                break;
            }
            expected += u" transaction=0 after=1"_s;
            EXPECT_EQ(answer, expected);
            // Only 'depois' remains: 'A', and 'B' where it was tried, went with the ended
            // transaction.
            EXPECT_EQ(column(u"select V from Registo"_s), QVariantList{u"depois"_s});
            EXPECT_EQ(written(), start) << "a member's work was kept";
            // Empties Registo so the next pass starts from no rows.
            run(u"delete from Registo"_s);
        }
    }
}

// A read error met while a select's rows are stepped, or while a long value
// is read in place, ends SQLite's transaction as a failed write does: the
// caller's next write is refused, a member's save answers False, the commit
// fails, and nothing of the transaction is kept. A copy from the caller's
// connection whose count met it reads nothing more: its rows outside the
// transaction are not the caller's.
TEST_F(CallersTransaction, AReadErrorPartWayThroughAResultEndsTheCallersTransactionOnTheEmbeddedServer)
{
    // Many pages, written by another connection: the caller reads them from the disk.
    run(QStringList{
        u"create table Registo (V text)"_s,
        u"create table Grande (NumRegisto integer primary key autoincrement, V text)"_s,
        u"insert into Grande (V) with recursive c(x) as (select 1 union all select x + 1 from c where x < 2000) "
        u"select printf('%0500d', x) from c"_s,
        u"create table Anexos (NumRegisto integer primary key autoincrement, Dados blob)"_s,
        u"insert into Anexos (Dados) values (randomblob(1572864))"_s,
    });
    // No read may leave this file behind; the check comes after each pass.
    const QString out = dir.file(u"anexo.bin"_s);
    const struct {
        const char* what;
        // Meets the read error (armed on the way) and answers whether it failed.
        std::function<bool(db::Connection&, FailingDiskReads&)> read;
    } reads[] = {
        {"a select's rows",
         [](db::Connection& caller, FailingDiskReads& disk) {
             // The first row is read before failures are armed, so the error lands part way
             // through the result.
             db::Recordset rs = caller.select(db::Sql(u"select V from Grande"_s, u"select V from Grande"_s));
             EXPECT_FALSE(rs.eof()) << rs.error().description.toStdString();
             // Armed only after the first row, which the eof check confirmed.
             disk.failAfter(2);
             // Starts at 1 to count the row already positioned.
             int rows = 1;
             while (rs.moveNext())
                 ++rows;
             // Grande holds 2000 rows, so a full count would mean the error never came.
             EXPECT_LT(rows, 2000) << "the read error came part way";
             // Whether the recordset records the failure.
             return rs.failed();
         }},
        {"a long value read in place",
         [&out](db::Connection&, FailingDiskReads& disk) {
             // A larger allowance than for the select, so the read starts before failing.
             disk.failAfter(20);
             try {
                 // Answering False and raising an error both count as the read failing.
                 return !gPelk().FicheiroSqlToDisk({}, out, u"Anexos"_s, u"Dados"_s, 0);
             } catch (const RaisedError&) {
                 return true;
             }
         }},
        {"a count before a copy from the caller's connection",
         [this](db::Connection& caller, FailingDiskReads& disk) {
             // A target database separate from the caller's, so rows copied there can be counted.
             db::Connection other;
             EXPECT_TRUE(openEmpty(other)) << other.lastError().description.toStdString();
             const QString create = u"create table Grande (V text)"_s;
             // The copy needs the target table to exist.
             EXPECT_TRUE(other.execute(db::Sql(create, create)));
             // Arming now makes the first reads of the copy, such as its count, meet the error.
             disk.failAfter(2);
             RecordingBar bar;
             bool copied = false;
             try {
                 copied = gPelk().Transfere_Tabelas(u"Grande"_s, {}, caller, other, bar);
             } catch (const RaisedError&) {
             }
             // The target must stay empty even though Grande has rows outside the caller's
             // transaction.
             EXPECT_EQ(column(u"select count(*) from Grande"_s, &other), QVariantList{0}) << "rows were copied";
             return !copied;
         }},
    };
    const db::Sql insert(u"insert into Registo (V) values (?)"_s, u"insert into Registo (V) values (?)"_s);
    for (const auto& r : reads) {
        SCOPED_TRACE(r.what);
        const QStringList start = written();
        // Arms read failures on the database file of Mestrano0001 in the fixture folder.
        FailingDiskReads disk(db::embedded::databaseFile(fixture.folder(), u"Mestrano0001"_s));
        db::Connection& caller = gConnLocal();
        // The main connection is reopened for each pass.
        ASSERT_TRUE(open(caller)) << caller.lastError().description.toStdString();
        ASSERT_TRUE(caller.beginTransaction());
        // Gives the transaction a write ('A') that must not survive.
        ASSERT_TRUE(caller.execute(insert, {u"A"_s}));

        EXPECT_TRUE(r.read(caller, disk));
        EXPECT_TRUE(disk.failed()) << "the read error was met";
        EXPECT_FALSE(caller.execute(insert, {u"B"_s}));
        // A member's save on the main connection is refused like a plain write.
        EXPECT_FALSE(gPelk().UtilConfig_Div_Guarda_bln(u"U1"_s, u"frmX"_s, u"Largura"_s, QVariant(qint32(10))));
        // Unlike a failed write (the previous test), the connection still reports an open
        // transaction after a read error.
        EXPECT_TRUE(caller.inTransaction()) << "the caller's transaction is still the caller's to end";
        // Ending that transaction by commit must fail.
        EXPECT_FALSE(caller.commit());
        EXPECT_TRUE(caller.lastError().description.contains(u"servidor terminou"_s))
            << caller.lastError().description.toStdString();

        // Empty: 'A' was discarded with the transaction.
        EXPECT_EQ(column(u"select V from Registo"_s), QVariantList{});
        EXPECT_EQ(written(), start);
        // FicheiroSqlToDisk's failed read must not leave a partial file.
        EXPECT_FALSE(QFile::exists(out));
        // After the failed commit the connection writes in autocommit again.
        EXPECT_TRUE(caller.execute(insert, {u"depois"_s})) << caller.lastError().description.toStdString();
        EXPECT_EQ(column(u"select V from Registo"_s), QVariantList{u"depois"_s});
        // Empties Registo so the next pass starts from no rows.
        run(u"delete from Registo"_s);
    }
}

// On SQL Server the member's statements go into the caller's transaction:
// no begin or commit of its own, only a savepoint.
TEST(CallersTransactionOnSqlServer, EachMemberLeavesTheCommitToTheCaller)
{
    TempDir dir;
    const QString file = writeLargeFile(dir);
    FixtureServer fixture;
    db::Connection source;
    // A real server connection holding the source rows for the copy member; the caller talks to
    // the listener below.
    ASSERT_TRUE(source.open({fixture.server(), u"Mestrano0001"_s, fixture.login(), db::Authentication::Sql, 15, 15},
                            fixture.password()));
    // Recreates Artigos with two rows on each run.
    for (const QString& s : {u"drop table if exists Artigos"_s, u"create table Artigos (NumRegisto integer primary key autoincrement, Codigo varchar "
                             u"(10))"_s,
                             u"insert into Artigos (Codigo) values ('A'), ('B')"_s})
        ASSERT_TRUE(source.execute(db::Sql(s, s)));

    // Case-insensitive substring match on the statement text.
    const auto names = [](const TdsRequest& r, const QString& text) {
        return r.statement.contains(text, Qt::CaseInsensitive);
    };
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        // Answers only the statements the members are known to send, with canned results just
        // large enough for each member to reach its writes. Any other statement gets no canned
        // result.
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (names(r, u"select * from [Artigos]"_s))
                return TdsResult{u"NumRegisto"_s, "1", TdsResult::Kind::Varchar, {{u"Codigo"_s, ""}}};
            // The row count asked for by the copy member.
            if (names(r, u"TotReg"_s))
                return TdsResult{u"TotReg"_s, "2"};
            if (names(r, u"sp_columns"_s))
                return TdsResult{u"COLUMN_NAME"_s, "Nome", TdsResult::Kind::Varchar,
                                 {{u"TYPE_NAME"_s, "varchar"}, {u"PRECISION"_s, "10"}, {u"SCALE"_s, ""},
                                  {u"NULLABLE"_s, "1"}}, false, {"NumRegisto"}};
            if (names(r, u"Select [NumRegisto] from [Fichas]"_s))
                return TdsResult{u"NumRegisto"_s, "1", TdsResult::Kind::Varchar, {}, false, {"2"}};
            if (names(r, u"INFORMATION_SCHEMA.COLUMNS"_s))
                return TdsResult{u"DATA_TYPE"_s, "varchar", TdsResult::Kind::Varchar,
                                 {{u"CHARACTER_MAXIMUM_LENGTH"_s, "-1"}}};
            if (names(r, u"Select TOP (1) 1 from [Ficheiros]"_s))
                return TdsResult{u"x"_s, "1"};
            if (names(r, u"sys.indexes"_s))
                return TdsResult{u"name"_s, "NumRegisto", TdsResult::Kind::Varchar,
                                 {{u"Tipo"_s, "0"}, {u"index_id"_s, "1"}, {u"is_nullable"_s, "0"}}};
            if (r.statement.startsWith(u"select top (1) [NumRegisto]"_s))
                return TdsResult{u"NumRegisto"_s, "1"};
            if (names(r, u"MDataSys"_s))
                return TdsResult{u"MDataSys"_s, "2026-12-15T10:00:00"};
            // Each update reports one affected row, so members that check their update count go
            // on.
            if (r.statement.startsWith(u"update"_s, Qt::CaseInsensitive))
                return TdsResult{};  // one row
            return std::nullopt;
        });
        db::Connection& caller = gConnLocal();
        // The credentials are passed straight to the listener.
        ASSERT_TRUE(caller.open({listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s, db::Authentication::Sql,
                                 15, 15},
                                u"pw"_s))
            << caller.lastError().description.toStdString();
        ASSERT_TRUE(caller.beginTransaction());
        bool answer = false;
        try {
            answer = m.run(caller, source, file);
        } catch (const RaisedError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
        EXPECT_TRUE(answer);
        // The caller's own rollback; nothing the member sent must have committed.
        EXPECT_TRUE(caller.rollback());
        // Closing and stopping before reading the requests makes the log complete.
        caller.close();
        listener.stop();

        QStringList transactions;
        int writes = 0;
        // Statements starting with TM_ are the driver's transaction requests. Inserts, updates and
        // merges are counted as writes.
        for (const TdsRequest& r : listener.requests()) {
            if (r.statement.startsWith(u"TM_"_s))
                transactions << r.statement;
            const QString s = r.statement.toLower();
            if (s.startsWith(u"insert"_s) || s.startsWith(u"update"_s) || s.startsWith(u"merge"_s))
                ++writes;
        }
        // The caller's begin, then its rollback (the driver asks for one more
        // on its way back to autocommit).
        ASSERT_FALSE(transactions.isEmpty());
        // The caller's begin must come before any other transaction request.
        EXPECT_EQ(transactions.first(), u"TM_BEGIN_XACT"_s);
        EXPECT_EQ(transactions.count(u"TM_BEGIN_XACT"_s), 1) << transactions.join(u' ').toStdString();
        // Any commit would mean the member closed the caller's transaction on its own.
        EXPECT_EQ(transactions.count(u"TM_COMMIT_XACT"_s), 0) << transactions.join(u' ').toStdString();
        // Shows the member did its work inside the caller's transaction rather than giving up
        // early.
        EXPECT_GT(writes, 0) << "the member wrote inside the caller's transaction";
    }
}

} // namespace
} // namespace lv::test
