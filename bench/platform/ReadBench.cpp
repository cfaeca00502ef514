// Reading a result of 100,000 rows of 7 cells through the recordset, every
// cell asked once, against Qt's bare loop over the same select in the same
// iteration (time_ratio). The embedded server; the reader of every window.
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kReadRows = 100000;
constexpr int kReadCells = 7;
const QString kReadSelect = u"select NumRegisto, Codigo, Descricao, Preco, Data, Quantidade, Nota from Linhas"_s;

class ReadServer {
public:
    static ReadServer& get()
    {
        static ReadServer server;
        return server;
    }
    lv::db::Connection& connection() { return m_connection; }

private:
    ReadServer()
    {
        m_app = lv::bench::applicationIfNone();
        const QString folder = m_dir.path();
        for (const lv::db::DbError& e :
             {lv::db::embedded::createServer(folder), lv::db::embedded::addDatabase(folder, lv::bench::kDatabase),
              lv::db::embedded::addLogin(folder, lv::bench::kLogin, lv::bench::kPassword),
              lv::db::embedded::grantAccess(folder, lv::bench::kLogin, lv::bench::kDatabase)}) {
            if (e.isError())
                lv::bench::fail("server", e.description);
        }
        if (!m_connection.open({u"sqlite:"_s + folder, lv::bench::kDatabase, lv::bench::kLogin,
                                lv::db::Authentication::Sql, 120, 60},
                               lv::bench::kPassword))
            lv::bench::fail("open", m_connection.lastError().description);
        const QString create = u"create table Linhas (NumRegisto integer primary key, Codigo varchar(20), "
                               u"Descricao varchar(60), Preco numeric(18,4), Data datetime, Quantidade int, "
                               u"Nota varchar(100))"_s;
        const QString fill = u"insert into Linhas (Codigo, Descricao, Preco, Data, Quantidade, Nota) "
                             u"with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                             u"select 'P' || i, 'Artigo de teste número ' || i, i * 1.25, '2026-03-01 10:30:00', "
                             u"i % 17, case when i % 3 = 0 then null else 'Nota ' || i end from n"_s;
        if (!m_connection.execute(lv::db::Sql(create, create))
            || !m_connection.execute(lv::db::Sql(fill, fill), {kReadRows}))
            lv::bench::fail("table", m_connection.lastError().description);
    }

    std::unique_ptr<QCoreApplication> m_app;
    QTemporaryDir m_dir;
    lv::db::Connection m_connection;
};

// Apart, so that a profiler can tell the two loops apart.
[[gnu::noinline]] std::size_t bareLoop(lv::db::Connection& connection)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    query.exec(kReadSelect);
    std::size_t n = 0;
    while (query.next()) {
        for (int i = 0; i < kReadCells; ++i)
            n += query.value(i).isValid() ? 1 : 0;
    }
    return n;
}

[[gnu::noinline]] std::size_t recordsetLoop(lv::db::Connection& connection)
{
    lv::db::Recordset rs = connection.select(lv::db::Sql(kReadSelect, kReadSelect));
    std::size_t n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        for (int i = 0; i < kReadCells; ++i)
            n += rs.value(i).isValid() ? 1 : 0;
    }
    return n;
}

void BM_ReadAResult(benchmark::State& state)
{
    lv::db::Connection& connection = ReadServer::get().connection();
    double bareSeconds = 0;
    double readSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bareLoop(connection));
        const double bare = lv::bench::secondsSince(start);
        start = std::chrono::steady_clock::now();
        if (recordsetLoop(connection) != std::size_t{kReadRows} * kReadCells)
            state.SkipWithError("not every cell was read");
        const double read = lv::bench::secondsSince(start);
        state.SetIterationTime(read);
        bareSeconds += bare;
        readSeconds += read;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareSeconds / n * 1000;
    state.counters["read_ms"] = readSeconds / n * 1000;
    state.counters["time_ratio"] = readSeconds / bareSeconds;
}

} // namespace

BENCHMARK(BM_ReadAResult)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
