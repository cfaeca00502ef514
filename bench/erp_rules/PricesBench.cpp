// The price members per call on the demo company (its Produtos and Clientes
// grown to 100,000 rows each), next to the floor: one bound select of the
// product's price by code, timed in the same iteration. Counters per call
// (what the embedded server ran): statements, full-scan steps and automatic
// index rows; time_ratio (call / floor).
#include "BenchSupport.h"
#include "erp_rules/PelkErp.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"
#include "platform/demo/DemoServer.h"
#include "toolkit/MainConnection.h"
#include "toolkit/SessionState.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using lv::bench::fail;
using lv::bench::secondsSince;

using Clock = std::chrono::steady_clock;

constexpr int kProducts = 100000;
constexpr int kClients = 100000;

class DemoCompany {
public:
    DemoCompany()
    {
        static int argc = 1;
        static char name[] = "erp_rules_bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QCoreApplication>(argc, argv);
        lv::demo::DemoOptions options;
        options.products = kProducts;
        const QString folder = m_dir.filePath(u"server"_s);
        if (const lv::db::DbError e = lv::demo::buildDemoServer(folder, options); e.isError())
            fail("demo", e.description);
        if (!gConnLocal().open({u"sqlite:"_s + folder, u"Mestrano0001"_s, options.login}, options.password))
            fail("open", gConnLocal().lastError().description);
        // Clients past the demo's own few hundred, as a large company has them.
        const QString clients = u"insert into Clientes (Codigo, Descricao, PrecoStock) with recursive n(i) as "
                                u"(select 1 union all select i + 1 from n where i < ?) select 'B' || i, "
                                u"'Cliente ' || i, 1 + i % 5 from n"_s;
        if (!gConnLocal().execute(lv::db::Sql(clients, clients), {kClients - 303}))
            fail("clients", gConnLocal().lastError().description);
        const lv::db::Recordset client = gConnLocal().select(u"Select Codigo from Clientes where PrecoStock=2"_s);
        if (client.eof())
            fail("client", client.error().description);
        clientCode = client.text(u"Codigo"_s);
        activity = std::make_unique<lv::db::SqliteActivity>(gConnLocal().database());
    }
    ~DemoCompany()
    {
        activity.reset();
        gConnLocal().close();
        static_cast<void>(m_app.release());
    }

    QString clientCode;
    std::unique_ptr<lv::db::SqliteActivity> activity;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QCoreApplication> m_app;
};

DemoCompany& company()
{
    static DemoCompany instance;
    return instance;
}

// user "01" sells by the client's list, "02" by its own list 1.
void pricePerCall(benchmark::State& state, const QString& user, const QString& kind, bool withClient,
                  const QString& floorColumn)
{
    DemoCompany& demo = company();
    Sessao().gstrUtilizador = user;
    const lv::PelkErp pelk;
    const QString client = withClient ? demo.clientCode : QString();
    QSqlQuery floor(gConnLocal().database());
    floor.setForwardOnly(true);
    floor.prepare(u"Select "_s + floorColumn + u" from Produtos where Codigo=?"_s);
    int product = 0;
    double callSeconds = 0;
    double floorSeconds = 0;
    qint64 statements = 0;
    qint64 scanSteps = 0;
    qint64 indexRows = 0;
    const lv::db::SqliteActivity& activity = *demo.activity;
    for (auto _ : state) {
        const QString code = QString::number(1000001 + (product = (product + 7919) % kProducts));
        const qint64 statementsBefore = activity.statements();
        const qint64 scanStepsBefore = activity.fullScanSteps();
        const qint64 indexRowsBefore = activity.automaticIndexes();
        Clock::time_point start = Clock::now();
        qint16 list = 0;
        lv::db::Connection* conn = nullptr;
        benchmark::DoNotOptimize(pelk.GET_PrecosProdutos_cur(kind, client, code, list, conn));
        const double call = secondsSince(start);
        statements += activity.statements() - statementsBefore;
        scanSteps += activity.fullScanSteps() - scanStepsBefore;
        indexRows += activity.automaticIndexes() - indexRowsBefore;

        start = Clock::now();
        floor.addBindValue(code);
        floor.exec();
        if (floor.next())
            benchmark::DoNotOptimize(floor.value(0));
        floor.finish();
        floorSeconds += secondsSince(start);
        callSeconds += call;
        state.SetIterationTime(call);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["statements_per_call"] = double(statements) / n;
    state.counters["scan_steps_per_call"] = double(scanSteps) / n;
    state.counters["autoindex_rows_per_call"] = double(indexRows) / n;
    state.counters["floor_us"] = floorSeconds / n * 1e6;
    state.counters["time_ratio"] = callSeconds / floorSeconds;
}

void BM_PriceByTheUsersOwnList(benchmark::State& state) { pricePerCall(state, u"02"_s, u"C"_s, true, u"PrecoVenda1"_s); }
void BM_PriceByTheClientsList(benchmark::State& state) { pricePerCall(state, u"01"_s, u"C"_s, true, u"PrecoVenda2"_s); }
void BM_PriceOfASupplier(benchmark::State& state) { pricePerCall(state, u"01"_s, u"F"_s, false, u"UltPrecoCompra"_s); }

BENCHMARK(BM_PriceByTheUsersOwnList)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_PriceByTheClientsList)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_PriceOfASupplier)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

} // namespace
