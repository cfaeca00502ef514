#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "TdsListener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

using lv::test::TdsListener;
using lv::test::TdsRefusal;
using lv::test::TdsRequest;

// Any answer at all makes the listener accept the login and run statements.
TdsListener::Answer noRows()
{
    return [](const TdsRequest&) { return std::optional<lv::test::TdsResult>(); };
}

ConnectionSpec onListener(const TdsListener& listener, const QString& server = {})
{
    const QString address = server.isEmpty() ? u"127.0.0.1"_s : server;
    return {address + u',' + QString::number(listener.port()), u"Mestrano0001"_s, u"lumivart"_s, Authentication::Sql, 5,
            5};
}

bool arrived(const TdsListener& listener, const QString& statement)
{
    for (const TdsRequest& r : listener.requests()) {
        if (r.statement.startsWith(statement))
            return true;
    }
    return false;
}

// The server hangs up on the first request that starts with `statement`.
void hangUpOnFirst(TdsListener& listener, const QString& statement)
{
    auto dropped = std::make_shared<std::atomic<bool>>(false);
    listener.setRefusal([statement, dropped](const TdsRequest& r) -> std::optional<TdsRefusal> {
        if (r.statement.startsWith(statement) && !dropped->exchange(true))
            return TdsRefusal{0, {}, false, true};
        return std::nullopt;
    });
}

// The server ends the open transaction itself (a DDL error, a deadlock
// victim, also one chosen part way through a result): what the caller sends
// after it must not run in autocommit and be kept. The rest of the
// transaction is refused before it is sent, the commit fails, the rollback
// succeeds, and the connection goes on in autocommit.
TEST(SqlServerRecovery, ATransactionTheServerEndedIsNeverHalfKept)
{
    const TdsRefusal deadlock{1205, u"Transaction (Process ID 52) was deadlocked on lock resources with another "
                                    u"process and has been chosen as the deadlock victim. Rerun the transaction."_s,
                              true};
    const struct {
        const char* what;
        QString refused;
        TdsRefusal refusal;
        bool commit;
        // Given: the refused statement is a select whose result ends with the
        // refusal after these rows.
        QStringList rowsBefore{};
    } cases[] = {
        {"DDL error, commit", u"create table"_s,
         {2714, u"There is already an object named 'Lv_Config' in the database."_s, true}, true},
        {"DDL error, rollback", u"create table"_s,
         {2714, u"There is already an object named 'Lv_Config' in the database."_s, true}, false},
        {"deadlock victim, commit", u"update armazens"_s, deadlock, true},
        {"deadlock victim part way through a result, commit", u"select Artigo"_s, deadlock, true, {u"A1"_s, u"A2"_s}},
        {"deadlock victim part way through a result, rollback", u"select Artigo"_s, deadlock, false,
         {u"A1"_s, u"A2"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool partWay = !c.rowsBefore.isEmpty();
        TdsListener listener([&c, partWay](const TdsRequest& r) -> std::optional<lv::test::TdsResult> {
            if (!partWay || !r.statement.startsWith(c.refused))
                return std::nullopt;
            lv::test::TdsResult result;
            result.columns = {{u"Artigo"_s}};
            for (const QString& row : c.rowsBefore)
                result.rows << lv::test::TdsRow{row};
            result.failsAfterRows = c.refusal;
            return result;
        });
        listener.setRefusal([&c, partWay](const TdsRequest& r) -> std::optional<TdsRefusal> {
            if (!partWay && r.statement.startsWith(c.refused))
                return c.refusal;
            return std::nullopt;
        });
        Connection conn;
        ASSERT_TRUE(conn.open(onListener(listener), u"pw;1"_s)) << conn.lastError().description.toStdString();
        ASSERT_TRUE(conn.beginTransaction()) << conn.lastError().description.toStdString();
        ASSERT_TRUE(conn.execute(Sql(u"insert into LogGeral (Evento) values (?)"_s), {u"11"_s}));
        if (partWay) {
            Recordset rs = conn.select(Sql(u"select Artigo from Artigos"_s));
            QStringList read;
            for (; !rs.eof(); rs.moveNext())
                read << rs.text(u"Artigo"_s);
            EXPECT_EQ(read, c.rowsBefore);
            EXPECT_EQ(rs.error().number, c.refusal.number) << rs.error().description.toStdString();
        } else if (c.refused.startsWith(u"create"_s)) {
            EXPECT_FALSE(conn.execute(Sql(u"create table Lv_Config (N int)"_s)));
        } else {
            EXPECT_FALSE(conn.execute(Sql(u"update armazens set Descricao=? where armazem=?"_s), {u"x"_s, u"1"_s}));
        }
        EXPECT_EQ(conn.lastError().number, c.refusal.number) << "the caller hears the server's own error";
        EXPECT_FALSE(conn.execute(Sql(u"insert into LogGeral (Evento) values (?)"_s), {u"12"_s}));
        EXPECT_EQ(conn.lastError().description.left(40), u"O servidor terminou a transação em curso"_s);
        EXPECT_EQ(c.commit ? conn.commit() : conn.rollback(), !c.commit);
        if (c.commit) {
            EXPECT_EQ(conn.lastError().description.left(40), u"O servidor terminou a transação em curso"_s);
        }

        EXPECT_TRUE(conn.isOpen());
        EXPECT_TRUE(conn.execute(Sql(u"insert into LogGeral (Evento) values (?)"_s), {u"depois"_s}))
            << conn.lastError().description.toStdString();
        EXPECT_EQ(conn.target().database, u"Mestrano0001"_s);
        conn.close();
        listener.stop();
        ASSERT_TRUE(listener.login().has_value());
        EXPECT_EQ(listener.login()->password, u"pw;1"_s);

        QStringList inserted;
        qsizetype insertAt = -1;
        qsizetype lastBegin = -1;
        const QList<TdsRequest>& requests = listener.requests();
        for (qsizetype i = 0; i < requests.size(); ++i) {
            if (requests[i].statement.startsWith(u"insert into LogGeral"_s)) {
                inserted << requests[i].values.value(0);
                insertAt = i;
            }
            if (requests[i].statement == u"TM_BEGIN_XACT"_s)
                lastBegin = i;
        }
        EXPECT_EQ(inserted, (QStringList{u"11"_s, u"depois"_s})) << "the insert after the end never arrived";
        EXPECT_LT(lastBegin, insertAt) << "the later insert ran in autocommit";
    }
}

// A bound text goes as varchar in the database's code page: a character
// outside it would break the request halfway and the connection with it.
TEST(SqlServerRecovery, ATextOutsideTheCodePageIsRefusedBeforeSendingAndTheNextStatementArrives)
{
    const struct {
        QString text;
        QString named;
    } cases[] = {
        {u"Loja 中央"_s, u"\"中\" (U+4E2D)"_s},
        {u"Ωmega"_s, u"\"Ω\" (U+03A9)"_s},
        {u"ok 😀"_s, u"\"😀\" (U+1F600)"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TdsListener listener(noRows());
        Connection conn;
        ASSERT_TRUE(conn.open(onListener(listener), u"pw"_s)) << conn.lastError().description.toStdString();
        EXPECT_FALSE(conn.execute(Sql(u"update armazens set Descricao=? where armazem=?"_s), {c.text, u"1"_s}));
        EXPECT_TRUE(conn.lastError().description.contains(c.named)) << conn.lastError().description.toStdString();
        // "£", "€" and "ç" are in the code page and go through.
        EXPECT_TRUE(conn.execute(Sql(u"update armazens set Descricao=? where armazem=?"_s), {u"£€ç"_s, u"2"_s}))
            << conn.lastError().description.toStdString();
        // A statement prepared once and run many times checks each run's values.
        Statement update = conn.prepareStatement(Sql(u"update armazens set Descricao=? where armazem=?"_s));
        EXPECT_FALSE(update.run({c.text, u"3"_s}));
        EXPECT_TRUE(update.error().description.contains(c.named)) << update.error().description.toStdString();
        EXPECT_TRUE(update.run({u"çà"_s, u"4"_s})) << update.error().description.toStdString();
        conn.close();
        listener.stop();
        QStringList sent;
        for (const TdsRequest& r : listener.requests()) {
            if (r.statement.startsWith(u"update"_s))
                sent << r.values.value(0);
        }
        EXPECT_EQ(sent, (QStringList{u"£€ç"_s, u"çà"_s}));
    }
}

TEST(SqlServerRecovery, AConnectionTheServerDroppedIsReopenedForTheNextStatement)
{
    TdsListener listener(noRows());
    hangUpOnFirst(listener, u"select Perdido"_s);
    Connection conn;
    ASSERT_TRUE(conn.open(onListener(listener), u"pw"_s)) << conn.lastError().description.toStdString();
    Recordset lost = conn.select(Sql(u"select Perdido from paramgeral"_s));
    EXPECT_TRUE(lost.failed());
    EXPECT_NE(conn.lastError().number, 0);
    EXPECT_TRUE(conn.execute(Sql(u"update paramgeral set Perdido=?"_s), {u"1"_s}))
        << conn.lastError().description.toStdString();
    conn.close();
    listener.stop();
    EXPECT_TRUE(arrived(listener, u"update paramgeral"_s));
}

// A transaction the reopen lost is not half kept: the rest of it fails
// until the caller ends it, and then the connection is usable again.
TEST(SqlServerRecovery, StatementsOfATransactionLostWithTheConnectionFailUntilItEnds)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        TdsListener listener(noRows());
        hangUpOnFirst(listener, u"select Perdido"_s);
        Connection conn;
        ASSERT_TRUE(conn.open(onListener(listener), u"pw"_s)) << conn.lastError().description.toStdString();
        ASSERT_TRUE(conn.beginTransaction());
        ASSERT_TRUE(conn.execute(Sql(u"insert into LogGeral (Evento) values (?)"_s), {u"A"_s}));
        EXPECT_FALSE(conn.execute(Sql(u"select Perdido from paramgeral"_s)));
        EXPECT_FALSE(conn.execute(Sql(u"insert into LogGeral (Evento) values (?)"_s), {u"B"_s}));
        EXPECT_EQ(conn.lastError().description.left(41), u"A ligação ao servidor foi reaberta e a tr"_s);
        EXPECT_EQ(commit ? conn.commit() : conn.rollback(), !commit);
        EXPECT_TRUE(conn.execute(Sql(u"insert into LogGeral (Evento) values (?)"_s), {u"C"_s}))
            << conn.lastError().description.toStdString();
        conn.close();
        listener.stop();
        QStringList inserted;
        for (const TdsRequest& r : listener.requests()) {
            if (r.statement.startsWith(u"insert into LogGeral"_s))
                inserted << r.values.value(0);
        }
        EXPECT_EQ(inserted, (QStringList{u"A"_s, u"C"_s}));
    }
}

// With an instance the port still decides where the driver goes.
TEST(SqlServerRecovery, TheLocalMachineIsReachedUnderItsUsualNames)
{
    for (const QString& name : {u"(local)"_s, u"(LOCAL)"_s, u"."_s, u"(local)\\LUMI"_s}) {
        SCOPED_TRACE(name.toStdString());
        TdsListener listener(noRows());
        Connection conn;
        EXPECT_TRUE(conn.open(onListener(listener, name), u"pw"_s)) << conn.lastError().description.toStdString();
        EXPECT_EQ(conn.target().server, name + u',' + QString::number(listener.port()));
        conn.close();
        EXPECT_TRUE(listener.stop());
    }
}

// A statement the server does not answer within the command time-out fails as
// on the embedded server, whichever way it was sent or when its rows stop
// coming, and the next one runs.
TEST(SqlServerRecovery, AStatementPastTheCommandTimeOutReportsTimeoutExpired)
{
    const struct {
        const char* what;
        std::function<bool(Connection&)> run;
    } cases[] = {
        {"execute", [](Connection& c) { return c.execute(Sql(u"waitfor delay '00:00:30'"_s)); }},
        {"select",
         [](Connection& c) {
             const Recordset rs = c.select(Sql(u"waitfor delay '00:00:30'; select 1"_s));
             return rs.isOpen() && !rs.failed();
         }},
        {"prepared statement",
         [](Connection& c) {
             Statement s = c.prepareStatement(Sql(u"waitfor delay ?"_s));
             const bool ran = s.run({u"00:00:30"_s});
             EXPECT_EQ(s.error().number, kErrTimeout);
             return ran;
         }},
        {"rows, then nothing",
         [](Connection& c) {
             Recordset rs = c.select(Sql(u"select Artigo from Artigos"_s));
             int rows = 0;
             for (; !rs.eof(); rs.moveNext())
                 ++rows;
             EXPECT_EQ(rows, 2);
             EXPECT_EQ(rs.error().number, kErrTimeout) << rs.error().description.toStdString();
             return !rs.failed();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsListener listener([](const TdsRequest& r) -> std::optional<lv::test::TdsResult> {
            if (!r.statement.startsWith(u"select Artigo"_s))
                return std::nullopt;
            lv::test::TdsResult stalls{u"Artigo"_s, "A1"};
            stalls.laterRows = {"A2"};
            stalls.stallsAfterRows = true;
            return stalls;
        });
        listener.setRefusal([](const TdsRequest& r) -> std::optional<TdsRefusal> {
            if (r.statement.startsWith(u"waitfor"_s))
                return TdsRefusal{0, {}, false, false, true};
            return std::nullopt;
        });
        ConnectionSpec target = onListener(listener);
        target.commandTimeout = 1;
        Connection conn;
        ASSERT_TRUE(conn.open(target, u"pw"_s)) << conn.lastError().description.toStdString();
        EXPECT_FALSE(c.run(conn));
        EXPECT_EQ(conn.lastError().number, kErrTimeout) << conn.lastError().description.toStdString();
        EXPECT_EQ(conn.lastError().description, u"Timeout expired"_s);
        EXPECT_TRUE(conn.execute(Sql(u"update paramgeral set Depois=?"_s), {u"1"_s}))
            << conn.lastError().description.toStdString();
        conn.close();
        listener.stop();
        EXPECT_TRUE(arrived(listener, u"update paramgeral"_s));
    }
}

} // namespace
