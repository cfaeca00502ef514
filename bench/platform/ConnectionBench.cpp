// Opening and closing a company connection on the embedded server, as every
// window does, next to opening the same SQLite file bare. The first open of a
// login hashes its password; later opens of the same login are remembered.
// Also one statement on each, and the per-statement check of master.
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using lv::bench::kDatabase;
using lv::bench::kLogin;
using lv::bench::kPassword;

class Server {
public:
    static Server& get()
    {
        static Server server;
        return server;
    }

    lv::db::ConnectionSpec target(const QString& login = kLogin) const
    {
        return {u"sqlite:"_s + m_dir.path(), kDatabase, login, lv::db::Authentication::Sql, 120, 60};
    }
    QString folder() const { return m_dir.path(); }

    // A new salt and hash: the next open is a first open again.
    void renewLogin() const { check(lv::db::embedded::addLogin(folder(), kLogin, kPassword)); }

private:
    Server()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "platform_bench";
            static char* argv[] = {name, nullptr};
            m_app = std::make_unique<QCoreApplication>(argc, argv);
        }
        check(lv::db::embedded::createServer(folder()));
        check(lv::db::embedded::addDatabase(folder(), kDatabase));
        renewLogin();
        check(lv::db::embedded::grantAccess(folder(), kLogin, kDatabase));
    }

    static void check(const lv::db::DbError& e)
    {
        if (e.isError()) {
            std::fprintf(stderr, "setup failed: %s\n", qPrintable(e.description));
            std::exit(1);
        }
    }

    std::unique_ptr<QCoreApplication> m_app;
    QTemporaryDir m_dir;
};

void openOrStop(benchmark::State& state, lv::db::Connection& c, const lv::db::ConnectionSpec& target,
                const QString& password, bool mustOpen)
{
    if (c.open(target, password) != mustOpen)
        state.SkipWithError(qPrintable(c.lastError().description));
    c.close();
}

void BM_FirstOpen(benchmark::State& state)
{
    const Server& server = Server::get();
    for (auto _ : state) {
        state.PauseTiming();
        server.renewLogin();
        state.ResumeTiming();
        lv::db::Connection c;
        openOrStop(state, c, server.target(), kPassword, true);
    }
}

void BM_LaterOpen(benchmark::State& state)
{
    const Server& server = Server::get();
    lv::db::Connection warm;
    openOrStop(state, warm, server.target(), kPassword, true);
    for (auto _ : state) {
        lv::db::Connection c;
        openOrStop(state, c, server.target(), kPassword, true);
    }
}

// Both refusals must cost the same: the answer time does not tell whether a login exists.
void BM_WrongPassword(benchmark::State& state)
{
    const Server& server = Server::get();
    for (auto _ : state) {
        lv::db::Connection c;
        openOrStop(state, c, server.target(), u"wrong"_s, false);
    }
}

void BM_UnknownLogin(benchmark::State& state)
{
    const Server& server = Server::get();
    for (auto _ : state) {
        lv::db::Connection c;
        openOrStop(state, c, server.target(u"nobody"_s), kPassword, false);
    }
}

void BM_BareSqliteOpen(benchmark::State& state)
{
    const Server& server = Server::get();
    const QString file = lv::db::embedded::databaseFile(server.folder(), kDatabase);
    for (auto _ : state) {
        const QString name = lv::db::uniqueConnectionName("bench");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            db.setDatabaseName(lv::db::sqliteUri(file, true));
            db.setConnectOptions(lv::db::sqliteOptions(120000));
            if (!db.open())
                state.SkipWithError("bare open failed");
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

// One statement on an open company connection (each checks whether master
// changed, for grants taken meanwhile), the same statement on a bare SQLite
// connection, and that check alone.
void BM_CompanyStatement(benchmark::State& state)
{
    const Server& server = Server::get();
    lv::db::Connection c;
    if (!c.open(server.target(), kPassword)) {
        state.SkipWithError(qPrintable(c.lastError().description));
        return;
    }
    for (auto _ : state) {
        lv::db::Recordset rs = c.select(u"select 1 as n"_s);
        if (rs.failed() || rs.eof())
            state.SkipWithError("statement failed");
    }
}

void BM_BareSqliteStatement(benchmark::State& state)
{
    const Server& server = Server::get();
    const QString name = lv::db::uniqueConnectionName("bench");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(lv::db::sqliteUri(lv::db::embedded::databaseFile(server.folder(), kDatabase), true));
        db.setConnectOptions(lv::db::sqliteOptions(120000));
        if (!db.open())
            state.SkipWithError("bare open failed");
        for (auto _ : state) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.prepare(u"select 1 as n"_s) || !q.exec() || !q.next())
                state.SkipWithError("statement failed");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void BM_MasterChangeCheck(benchmark::State& state)
{
    const Server& server = Server::get();
    const lv::db::embedded::MasterWatch watch(server.folder());
    for (auto _ : state)
        benchmark::DoNotOptimize(watch.stamp());
}

} // namespace

BENCHMARK(BM_CompanyStatement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSqliteStatement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MasterChangeCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstOpen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LaterOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrongPassword)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_UnknownLogin)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BareSqliteOpen)->Unit(benchmark::kMillisecond);
