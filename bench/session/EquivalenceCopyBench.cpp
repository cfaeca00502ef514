// The one-time equivalence copy of a large older table on the embedded
// server: its time, and the memory the process holds at its peak over what it
// held before, against the size of the codes it copies.
#include "BenchSupport.h"
#include "platform/FreshMemory.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "session/dBASE.h"
#include "toolkit/SessionState.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using lv::bench::kDatabase;
using lv::bench::kLogin;
using lv::bench::kPassword;

void checkCopySetUp(bool ok, const char* what)
{
    if (!ok)
        lv::bench::fail(what, gConnLocal().lastError().description);
}

double inMegabytes(std::size_t bytes)
{
    return double(bytes) / 1e6;
}

// An embedded server whose company holds an older equivalence table of
// `rows` rows, two codes of 15 characters each, with the main connection open.
class CopyServer {
public:
    explicit CopyServer(qint64 rows)
    {
        const QString folder = m_dir.filePath(u"server"_s);
        checkCopySetUp(!lv::db::embedded::createServer(folder).isError(), "server");
        checkCopySetUp(!lv::db::embedded::addDatabase(folder, kDatabase).isError(), "database");
        checkCopySetUp(!lv::db::embedded::addLogin(folder, kLogin, kPassword).isError(), "login");
        checkCopySetUp(!lv::db::embedded::grantAccess(folder, kLogin, kDatabase).isError(), "grant");
        checkCopySetUp(gConnLocal().open({u"sqlite:"_s + folder, kDatabase, kLogin, lv::db::Authentication::Sql, 0, 60},
                                kPassword),
              "open");
        checkCopySetUp(gConnLocal().execute(u"create table KelEquivalenPro (NumRegisto integer primary key, "
                                   u"CodigoInterno varchar (15), CodigoNacional varchar (15))"_s),
              "table");
        // The count is bound: printf's "%014d" would read as a place of arg().
        checkCopySetUp(gConnLocal().execute(u"insert into KelEquivalenPro (CodigoInterno, CodigoNacional) "
                                            u"with recursive n(x) as (select 1 union all select x + 1 from n "
                                            u"where x < ?) select printf('I%014d', x), printf('%015d', x) from n"_s,
                                            {rows}),
                       "rows");
        // Every other own table is made before the copy is measured.
        (void)dBASE::CriaTabelas();
    }
    ~CopyServer() { gConnLocal().close(); }

private:
    std::unique_ptr<QCoreApplication> m_app = lv::bench::applicationIfNone();
    QTemporaryDir m_dir;
};

// Run one size per process (--benchmark_filter=.../1000000) for a clean peak.
void BM_EquivalenceCopy(benchmark::State& state)
{
    const qint64 rows = state.range(0);
    CopyServer server(rows);
    double before = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        checkCopySetUp(gConnLocal().execute(u"drop table LUMIVART_Equivalencias"_s), "drop");
        before = inMegabytes(lv::memory::residentBytes());
        lv::memory::resetPeakResident();
        state.ResumeTiming();
        dBASE::CriaTabelas();
        state.PauseTiming();
        peak = inMegabytes(lv::memory::peakResidentBytes());
        // A copy that failed would pass for a fast one.
        lv::db::Recordset copied = gConnLocal().select(u"select count(*) from LUMIVART_Equivalencias"_s);
        const qint64 count = copied.eof() ? -1 : copied.value(0).toLongLong();
        copied.close();
        if (count != rows) {
            std::fprintf(stderr, "copied %lld of %lld rows\n", count, rows);
            state.SkipWithError("not every row was copied");
            break;
        }
        state.ResumeTiming();
    }
    const double codes = inMegabytes(std::size_t(rows) * 30);
    state.counters["rows"] = double(rows);
    state.counters["codes_MB"] = codes;
    state.counters["before_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["growth_MB"] = peak - before;
    state.counters["growth_vs_codes"] = (peak - before) / codes;
}

} // namespace

BENCHMARK(BM_EquivalenceCopy)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
