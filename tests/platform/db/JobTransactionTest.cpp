#include "platform/db/JobTransaction.h"

#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"

#include "TdsListener.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

enum class Caller { None, Commits, RollsBack };

// An embedded server in folder whose login "ana" (password "pw") may open
// Mestrano0001, where conn is open on it (target) with a table T (V).
void openNewServer(const QString& folder, ConnectionSpec& target, Connection& conn)
{
    ASSERT_FALSE(embedded::createServer(folder).isError());
    ASSERT_FALSE(embedded::addLogin(folder, u"ana"_s, u"pw"_s).isError());
    ASSERT_FALSE(embedded::addDatabase(folder, u"Mestrano0001"_s).isError());
    ASSERT_FALSE(embedded::grantAccess(folder, u"ana"_s, u"Mestrano0001"_s).isError());
    target = {u"sqlite:"_s + folder, u"Mestrano0001"_s, u"ana"_s, Authentication::Sql, 5, 5};
    ASSERT_TRUE(conn.open(target, u"pw"_s)) << conn.lastError().description.toStdString();
    ASSERT_TRUE(conn.execute(Sql(u"create table T (V varchar(5))"_s)));
}

// T's values in order, as a second connection to target sees them.
QStringList keptRows(const ConnectionSpec& target)
{
    Connection other;
    if (!other.open(target, u"pw"_s)) {
        ADD_FAILURE() << other.lastError().description.toStdString();
        return {u"<no connection>"_s};
    }
    Recordset rows = other.select(Sql(u"select V from T order by V"_s));
    QStringList kept;
    for (; !rows.eof(); rows.moveNext())
        kept << rows.text(u"V"_s);
    EXPECT_FALSE(rows.failed());
    return kept;
}

// What is kept of a caller's row "A" and a job's row "B", seen from a second
// connection once both have ended.
TEST(JobTransaction, AJobJoinsTheCallersTransactionAndUndoesOnlyItself)
{
    const struct {
        const char* what;
        Caller caller;
        bool jobCommits;
        QStringList kept;
    } cases[] = {
        {"own, committed", Caller::None, true, {u"B"_s}},
        {"own, rolled back", Caller::None, false, {}},
        {"joined, caller commits", Caller::Commits, true, {u"A"_s, u"B"_s}},
        {"joined, caller rolls back", Caller::RollsBack, true, {}},
        {"joined job undone, caller commits", Caller::Commits, false, {u"A"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lv::test::TempDir dir;
        ConnectionSpec target;
        Connection conn;
        ASSERT_NO_FATAL_FAILURE(openNewServer(dir.file(u"server"_s), target, conn));
        const Sql insert(u"insert into T (V) values (?)"_s);

        if (c.caller != Caller::None) {
            ASSERT_TRUE(conn.beginTransaction());
            ASSERT_TRUE(conn.execute(insert, {u"A"_s}));
        }
        {
            JobTransaction job(conn, true);
            ASSERT_TRUE(job.begun()) << conn.lastError().description.toStdString();
            EXPECT_EQ(job.joined(), c.caller != Caller::None);
            ASSERT_TRUE(conn.execute(insert, {u"B"_s}));
            EXPECT_TRUE(c.jobCommits ? job.commit() : job.rollback()) << conn.lastError().description.toStdString();
        }
        if (c.caller != Caller::None) {
            EXPECT_TRUE(conn.inTransaction()) << "the job left the caller's transaction open";
            EXPECT_TRUE(c.caller == Caller::Commits ? conn.commit() : conn.rollback());
        }
        EXPECT_FALSE(conn.inTransaction());

        EXPECT_EQ(keptRows(target), c.kept);
    }
}

// On SQL Server a joined job marks a savepoint and leaves the commit to the caller.
TEST(JobTransaction, OnSqlServerAJoinedJobSendsASavepointAndNoCommit)
{
    for (const bool jobCommits : {true, false}) {
        SCOPED_TRACE(jobCommits ? "job commits" : "job rolls back");
        lv::test::TdsListener listener([](const lv::test::TdsRequest&) { return std::optional<lv::test::TdsResult>(); });
        Connection conn;
        ASSERT_TRUE(conn.open({lv::test::listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s,
                               Authentication::Sql, 5, 5},
                              u"pw"_s))
            << conn.lastError().description.toStdString();
        ASSERT_TRUE(conn.beginTransaction());
        {
            JobTransaction job(conn);
            ASSERT_TRUE(job.begun()) << conn.lastError().description.toStdString();
            ASSERT_TRUE(conn.execute(Sql(u"insert into T (V) values (?)"_s), {u"B"_s}));
            EXPECT_TRUE(jobCommits ? job.commit() : job.rollback());
        }
        EXPECT_TRUE(conn.rollback());
        conn.close();
        listener.stop();
        QStringList sent;
        for (const lv::test::TdsRequest& r : listener.requests()) {
            if (!r.statement.isEmpty())
                sent << r.statement;
        }
        QStringList expected{u"TM_BEGIN_XACT"_s, u"SAVE TRANSACTION lv_job1"_s, u"insert into T (V) values (@P1)"_s};
        if (!jobCommits)
            expected << u"ROLLBACK TRANSACTION lv_job1"_s;
        expected << u"TM_ROLLBACK_XACT"_s;
        EXPECT_EQ(sent.mid(sent.indexOf(u"TM_BEGIN_XACT"_s), expected.size()), expected);
    }
}

// A joined job whose statement the server answered by ending the caller's
// transaction (a deadlock victim) keeps nothing: its commit says so, as the
// embedded server's refused release does.
TEST(JobTransaction, AJoinedJobWhoseTransactionTheServerEndedDoesNotCommit)
{
    lv::test::TdsListener listener([](const lv::test::TdsRequest&) { return std::optional<lv::test::TdsResult>(); });
    listener.setRefusal([](const lv::test::TdsRequest& r) -> std::optional<lv::test::TdsRefusal> {
        if (r.statement.startsWith(u"insert"_s))
            return lv::test::TdsRefusal{1205, u"Transaction was deadlocked and has been chosen as the victim."_s, true};
        return std::nullopt;
    });
    Connection conn;
    ASSERT_TRUE(conn.open({lv::test::listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s, Authentication::Sql,
                           5, 5},
                          u"pw"_s))
        << conn.lastError().description.toStdString();
    ASSERT_TRUE(conn.beginTransaction());
    {
        JobTransaction job(conn);
        ASSERT_TRUE(job.begun()) << conn.lastError().description.toStdString();
        EXPECT_FALSE(conn.execute(Sql(u"insert into T (V) values (?)"_s), {u"B"_s}));
        EXPECT_FALSE(job.commit());
    }
    EXPECT_FALSE(conn.commit());
}

// Caller, outer job, inner job that commits, outer job that rolls back: the
// outer job's undo takes the inner job's work with its own, on both servers
// (SQL Server goes back to the newest savepoint of a name).
void runNestedJobs(Connection& conn)
{
    const Sql insert(u"insert into T (V) values (?)"_s);
    ASSERT_TRUE(conn.beginTransaction()) << conn.lastError().description.toStdString();
    ASSERT_TRUE(conn.execute(insert, {u"A"_s}));
    {
        JobTransaction outer(conn);
        ASSERT_TRUE(outer.begun()) << conn.lastError().description.toStdString();
        ASSERT_TRUE(conn.execute(insert, {u"B"_s}));
        {
            JobTransaction inner(conn);
            ASSERT_TRUE(inner.begun()) << conn.lastError().description.toStdString();
            ASSERT_TRUE(conn.execute(insert, {u"C"_s}));
            EXPECT_TRUE(inner.commit()) << conn.lastError().description.toStdString();
        }
        ASSERT_TRUE(conn.execute(insert, {u"D"_s}));
        EXPECT_TRUE(outer.rollback()) << conn.lastError().description.toStdString();
    }
    // A later job starts again from the first level.
    {
        JobTransaction next(conn);
        ASSERT_TRUE(next.begun()) << conn.lastError().description.toStdString();
        EXPECT_TRUE(next.rollback());
    }
    EXPECT_TRUE(conn.commit()) << conn.lastError().description.toStdString();
}

TEST(JobTransaction, AnOuterJobThatFailsUndoesTheInnerJobsItHeldOnBothServers)
{
    {
        SCOPED_TRACE("embedded server");
        lv::test::TempDir dir;
        ConnectionSpec target;
        Connection conn;
        ASSERT_NO_FATAL_FAILURE(openNewServer(dir.file(u"server"_s), target, conn));
        runNestedJobs(conn);
        EXPECT_EQ(keptRows(target), QStringList{u"A"_s});
    }
    {
        SCOPED_TRACE("SQL Server");
        lv::test::TdsListener listener([](const lv::test::TdsRequest&) { return std::optional<lv::test::TdsResult>(); });
        Connection conn;
        ASSERT_TRUE(conn.open({lv::test::listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s,
                               Authentication::Sql, 5, 5},
                              u"pw"_s))
            << conn.lastError().description.toStdString();
        runNestedJobs(conn);
        conn.close();
        listener.stop();
        QStringList sent;
        for (const lv::test::TdsRequest& r : listener.requests()) {
            if (r.statement.startsWith(u"insert"_s))
                sent << u"insert "_s + r.values.value(0);
            else if (!r.statement.isEmpty())
                sent << r.statement;
        }
        const QStringList expected{u"TM_BEGIN_XACT"_s,
                                   u"insert A"_s,
                                   u"SAVE TRANSACTION lv_job1"_s,
                                   u"insert B"_s,
                                   u"SAVE TRANSACTION lv_job2"_s,
                                   u"insert C"_s,
                                   u"insert D"_s,
                                   u"ROLLBACK TRANSACTION lv_job1"_s,
                                   u"SAVE TRANSACTION lv_job1"_s,
                                   u"ROLLBACK TRANSACTION lv_job1"_s,
                                   u"TM_COMMIT_XACT"_s};
        EXPECT_EQ(sent.mid(sent.indexOf(u"TM_BEGIN_XACT"_s), expected.size()), expected);
    }
}

} // namespace
