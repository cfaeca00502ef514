// A file stored into a binary column by FicheiroDiskToSql and by FileToBlob,
// against the floor: the file read whole and written by one bound update of
// the same row, on the embedded server, measured in the same iteration. And
// the memory of a large store: resident before, at its peak and after.
#include "BenchSupport.h"
#include "erp_rules/PelkErp.h"
#include "pelk/Pelk.h"
#include "platform/FreshMemory.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "toolkit/QDiv.h"
#include "toolkit/SessionState.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using lv::bench::kDatabase;
using lv::bench::secondsSince;

using Clock = std::chrono::steady_clock;

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "setup failed: %s: %s\n", what, qPrintable(gConnLocal().lastError().description));
        std::exit(1);
    }
}

// An embedded server with the main connection open on a table of files.
class FileTableServer {
public:
    static FileTableServer& get()
    {
        static FileTableServer server;
        return server;
    }

    // A file of so many bytes, made once.
    QString file(qint64 size)
    {
        const QString path = m_dir.filePath(u"in-%1.bin"_s.arg(size));
        if (!QFile::exists(path)) {
            QFile f(path);
            check(f.open(QIODevice::WriteOnly), "file");
            // In pieces, so that making it leaves nothing large in memory.
            QByteArray bytes(1 << 20, Qt::Uninitialized);
            for (qint64 start = 0; start < size; start += bytes.size()) {
                bytes.truncate(int(std::min<qint64>(1 << 20, size - start)));
                for (qint64 i = 0; i < bytes.size(); ++i)
                    bytes[i] = char(((start + i) * 31 + (start + i) / 251) & 0xFF);
                check(f.write(bytes) == bytes.size(), "file");
            }
        }
        return path;
    }

private:
    FileTableServer()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "erp_rules_bench";
            static char* argv[] = {name, nullptr};
            m_app = std::make_unique<QCoreApplication>(argc, argv);
        }
        const QString folder = m_dir.filePath(u"server"_s);
        check(!lv::db::embedded::createServer(folder).isError(), "server");
        check(!lv::db::embedded::addDatabase(folder, kDatabase).isError(), "database");
        check(!lv::db::embedded::addLogin(folder, u"lumivart"_s, u"demo"_s).isError(), "login");
        check(!lv::db::embedded::grantAccess(folder, u"lumivart"_s, kDatabase).isError(), "grant");
        check(gConnLocal().open({u"sqlite:"_s + folder, kDatabase, u"lumivart"_s, lv::db::Authentication::Sql, 120, 60},
                                u"demo"_s),
              "open");
        check(gConnLocal().execute(u"create table Ficheiros (NumRegisto integer primary key, Nome varchar (10), "
                                   u"Dados image)"_s),
              "table");
        check(gConnLocal().execute(u"insert into Ficheiros (NumRegisto, Nome) values (1, 'um'), (2, 'dois')"_s),
              "rows");
    }

    std::unique_ptr<QCoreApplication> m_app;
    QTemporaryDir m_dir;
};

// The floor: the file's bytes, read whole, in one bound update of the row.
void boundWrite(benchmark::State& state, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("file");
        return;
    }
    const QByteArray bytes = f.readAll();
    int rows = 0;
    if (!gConnLocal().execute(u"update Ficheiros set Dados=? where NumRegisto=2"_s, {bytes}, &rows) || rows != 1)
        state.SkipWithError("bound write");
}

template <class Store>
void againstBoundWrite(benchmark::State& state, Store store)
{
    FileTableServer& server = FileTableServer::get();
    const QString path = server.file(state.range(0));
    double floorSeconds = 0;
    double oursSeconds = 0;
    for (auto _ : state) {
        // Both start from an empty column: SQLite skips pages whose bytes
        // do not change, so a value written over itself would cost nothing.
        if (!gConnLocal().execute(u"update Ficheiros set Dados=null"_s))
            state.SkipWithError("reset");
        Clock::time_point start = Clock::now();
        boundWrite(state, path);
        const double floor = secondsSince(start);
        if (!gConnLocal().execute(u"update Ficheiros set Dados=null"_s))
            state.SkipWithError("reset");
        start = Clock::now();
        store(path);
        const double ours = secondsSince(start);
        state.SetIterationTime(ours);
        floorSeconds += floor;
        oursSeconds += ours;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorSeconds / n * 1000;
    state.counters["ours_ms"] = oursSeconds / n * 1000;
    state.counters["time_ratio"] = oursSeconds / floorSeconds;
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_FicheiroDiskToSql(benchmark::State& state)
{
    againstBoundWrite(state, [&](const QString& path) {
        if (!gPelk().FicheiroDiskToSql({}, path, u"Ficheiros"_s, u"Dados"_s, 1))
            state.SkipWithError("FicheiroDiskToSql");
    });
}

void BM_FileToBlob(benchmark::State& state)
{
    const lv::db::RowColumn field{u"Ficheiros"_s, u"Dados"_s, u"NumRegisto=?"_s, {1}};
    againstBoundWrite(state, [&](const QString& path) { gQDiv().FileToBlob(path, gConnLocal(), field); });
}

double megabytes(std::size_t bytes)
{
    return double(bytes) / 1e6;
}

// The resident memory of the process before a FicheiroDiskToSql of a file of
// range(0) MiB, at its peak and after it; the floor is the memory before.
// Run one size per process (--benchmark_filter=.../200) for a clean peak.
void BM_ResidentAroundAFileStore(benchmark::State& state)
{
    FileTableServer& server = FileTableServer::get();
    const qint64 size = state.range(0) << 20;
    const QString path = server.file(size);
    double before = 0;
    double peak = 0;
    double after = 0;
    for (auto _ : state) {
        if (!gConnLocal().execute(u"update Ficheiros set Dados=null"_s))
            state.SkipWithError("reset");
        before = megabytes(lv::memory::residentBytes());
        lv::memory::resetPeakResident();
        if (!gPelk().FicheiroDiskToSql({}, path, u"Ficheiros"_s, u"Dados"_s, 1))
            state.SkipWithError("FicheiroDiskToSql");
        peak = megabytes(lv::memory::peakResidentBytes());
        after = megabytes(lv::memory::residentBytes());
    }
    state.counters["before_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["after_MB"] = after;
    state.counters["after_vs_before"] = after / before;
    state.counters["peak_vs_file"] = peak / megabytes(std::size_t(size));
    state.counters["growth_vs_file"] = (peak - before) / megabytes(std::size_t(size));
}

} // namespace

BENCHMARK(BM_ResidentAroundAFileStore)->Arg(50)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FicheiroDiskToSql)->Arg(5 << 20)->Arg(50 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileToBlob)->Arg(5 << 20)->Arg(50 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);
