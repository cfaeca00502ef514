// A small store (a short text into one row of a small table) and a small read
// in place (that text into a file) on the embedded server, in a company of 100
// tables and in one of 5,000, timed in the same iteration: their cost must not
// grow with the number of tables. Each in autocommit and inside a transaction
// (in_transaction). Beside them, on the company of 100 tables, the statements
// they used to send, bare through QSqlQuery: for a store the row id of the
// first row the condition gives, then the update by it (and for a file, the
// column's kind before them); for a read the column's kind, the row id's name
// read from the table list, the row id, the value's type and length, then the
// value read in place. A rotating store stores into 20 tables in turn, one
// store into each per job, beside the previous release's two statements for each.
// Counters: us_100 and us_5000 (µs per job), ratio_5000_100, bare_us,
// vs_bare (a job at 100 tables / the bare statements), the same in the
// thread's CPU time (cpu_us_100, cpu_us_5000, cpu_bare_us, cpu_vs_bare: a
// read's file is synced to disk, which the wall time mostly is), and
// statements_per_job and parsed_per_job (counted once, outside the timing,
// after a first job).
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"

#include "platform/CodePage.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using lv::bench::fail;
using lv::bench::kLogin;
using lv::bench::kPassword;
using lv::bench::secondsSince;

constexpr std::array kTableCounts{100, 5000};

const lv::db::RowColumn kStoredRow{u"Ficheiros"_s, u"Texto"_s, u"Nome=?"_s, {u"b"_s}};
const QString kShortText = u"Observações do cliente: entregar de manhã."_s;
// The tables a rotating store goes round, each with one row to store into.
constexpr int kRotatedTables = 20;

QString otherTable(int t)
{
    return u"Tabela%1"_s.arg(t, 4, 10, QLatin1Char('0'));
}

// A store of the rotating case, and the statements the previous release sent for it.
struct RotatedStore {
    lv::db::RowColumn row;
    QString barePin;
    QString bareUpdate;
};

const std::vector<RotatedStore>& rotatedStores()
{
    static const std::vector<RotatedStore> stores = [] {
        std::vector<RotatedStore> all;
        for (int t = 1; t <= kRotatedTables; ++t) {
            const QString table = otherTable(t);
            all.push_back({{table, u"Descricao"_s, u"Codigo=?"_s, {u"a"_s}},
                           u"select rowid from ["_s + table + u"] where Codigo=? order by rowid limit 1"_s,
                           u"update ["_s + table + u"] set [Descricao]=? where rowid=?"_s});
        }
        return all;
    }();
    return stores;
}

void mustRun(lv::db::Connection& c, const QString& sql, const QVariantList& values = {})
{
    if (!c.execute(lv::db::Sql(sql, sql), values))
        fail("setup", sql + u": "_s + c.lastError().description);
}

// An embedded server with one company per table count, each holding the small
// table stored into and as many other tables (with an index each) as make up
// its count; a connection open to each, and a short text file.
class StoreCompanies {
public:
    static StoreCompanies& get()
    {
        static StoreCompanies companies;
        return companies;
    }

    lv::db::Connection& company(std::size_t i) { return *m_companies[i]; }
    QString textFile() const { return m_dir.filePath(u"curto.txt"_s); }
    QString readFile() const { return m_dir.filePath(u"lido.txt"_s); }

private:
    StoreCompanies()
    {
        m_app = lv::bench::applicationIfNone();
        const QString folder = m_dir.filePath(u"server"_s);
        check(lv::db::embedded::createServer(folder));
        check(lv::db::embedded::addLogin(folder, kLogin, kPassword));
        for (std::size_t i = 0; i < kTableCounts.size(); ++i) {
            const QString database = u"Empresa%1"_s.arg(kTableCounts[i]);
            check(lv::db::embedded::addDatabase(folder, database));
            check(lv::db::embedded::grantAccess(folder, kLogin, database));
            m_companies[i] = std::make_unique<lv::db::Connection>();
            lv::db::Connection& c = *m_companies[i];
            if (!c.open({u"sqlite:"_s + folder, database, kLogin, lv::db::Authentication::Sql, 120, 60}, kPassword))
                fail("open", c.lastError().description);
            fill(c, kTableCounts[i]);
        }
        QFile text(textFile());
        if (!text.open(QIODevice::WriteOnly) || text.write(kShortText.toLatin1()) != kShortText.size())
            fail("text file", text.errorString());
    }

    static void fill(lv::db::Connection& c, int tables)
    {
        if (!c.beginTransaction())
            fail("begin", c.lastError().description);
        mustRun(c, u"create table Ficheiros (NumRegisto integer primary key, Nome varchar (20), Texto text, "
                   u"Conteudo image)"_s);
        for (const QString& name : {u"a"_s, u"b"_s, u"c"_s})
            mustRun(c, u"insert into Ficheiros (Nome, Texto) values (?, 'velho')"_s, {name});
        for (int t = 1; t < tables; ++t) {
            const QString table = otherTable(t);
            mustRun(c, u"create table "_s + table
                           + u" (NumRegisto integer primary key, Codigo varchar (20), Descricao varchar (60), "
                             u"Valor money, Data datetime)"_s);
            mustRun(c, u"create index "_s + table + u"Codigo on "_s + table + u" (Codigo)"_s);
            if (t <= kRotatedTables)
                mustRun(c, u"insert into "_s + table + u" (Codigo, Descricao) values ('a', 'velho')"_s);
        }
        if (!c.commit())
            fail("commit", c.lastError().description);
    }

    static void check(const lv::db::DbError& e)
    {
        if (e.isError())
            fail("setup", e.description);
    }

    std::unique_ptr<QCoreApplication> m_app;
    QTemporaryDir m_dir;
    std::array<std::unique_ptr<lv::db::Connection>, kTableCounts.size()> m_companies;
};

// One statement as the previous release sent it: prepared, values bound, run.
bool bareStatement(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec();
}

// The previous release's store: the first row's row id, then the update by it.
bool bareStore(lv::db::Connection& c, const QString& pinText, const QVariantList& condition,
               const QString& updateText)
{
    qint64 rowid = 0;
    {
        QSqlQuery pin(c.database());
        if (!bareStatement(pin, pinText, condition) || !pin.next())
            return false;
        rowid = pin.value(0).toLongLong();
    }
    QSqlQuery update(c.database());
    return bareStatement(update, updateText, {kShortText, rowid}) && update.numRowsAffected() == 1;
}

bool bareStore(lv::db::Connection& c)
{
    return bareStore(c, u"select rowid from [Ficheiros] where Nome=? order by rowid limit 1"_s,
                     kStoredRow.conditionParams, u"update [Ficheiros] set [Texto]=? where rowid=?"_s);
}

// And for a file: the column's kind first, and the file read.
bool bareFileStore(lv::db::Connection& c, const QString& file)
{
    {
        QSqlQuery kind(c.database());
        if (!bareStatement(kind, u"select type, 0 from pragma_table_info(?) where name=? collate nocase"_s,
                           {kStoredRow.table, kStoredRow.column})
            || !kind.next())
            return false;
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.readAll().isEmpty())
        return false;
    return bareStore(c);
}

// The first row of a bare statement's answer; none when it failed or gave none.
std::optional<QSqlRecord> bareRow(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    if (!bareStatement(q, sql, values) || !q.next())
        return std::nullopt;
    return q.record();
}

// The read in place as it was sent before: the column's kind, the row id's
// name, the row id of the first row the condition gives, the value's type and
// length by it, then the value read in place into a file that replaces the old.
bool bareReadInPlace(lv::db::Connection& c, const QString& file)
{
    const QSqlDatabase db = c.database();
    const QString& table = kStoredRow.table;
    const QString& column = kStoredRow.column;
    if (!bareRow(db, u"select type, 0 from pragma_table_info(?) where name=? collate nocase"_s, {table, column})
        || !bareRow(db,
                    u"select t.wr, c.name from (select wr from pragma_table_list(?) order by schema='temp' desc "
                    u"limit 1) t left join pragma_table_info(?) c on lower(c.name) in ('rowid','oid','_rowid_')"_s,
                    {table, table}))
        return false;
    const std::optional<QSqlRecord> pin =
        bareRow(db, u"select rowid from [Ficheiros] where Nome=? order by rowid limit 1"_s, kStoredRow.conditionParams);
    if (!pin)
        return false;
    const qint64 rowid = pin->value(0).toLongLong();
    if (!bareRow(db, u"select typeof([Texto]), length([Texto]) from [Ficheiros] where rowid=?"_s, {rowid}))
        return false;
    lv::db::SqliteBlob blob(db, u"main"_s, table, column, rowid, false);
    QSaveFile out(file);
    if (!blob.error().isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    QStringDecoder utf8(QStringConverter::Utf8);
    for (qint64 offset = 0; offset < blob.size();) {
        const QByteArray piece = blob.read(offset, lv::db::kBlobChunk);
        const QByteArray bytes = lv::codepage::toBytes(utf8.decode(piece));
        if (piece.isEmpty() || out.write(bytes) != bytes.size())
            return false;
        offset += piece.size();
    }
    return out.commit();
}

// Runs each job in autocommit, or with every company inside a transaction
// while the benchmark runs (range 0: 0 or 1).
template <class Job, class Bare>
void timeJobs(benchmark::State& state, Job job, Bare bare)
{
    StoreCompanies& companies = StoreCompanies::get();
    const bool inTransaction = state.range(0) != 0;
    for (std::size_t i = 0; i < kTableCounts.size() && inTransaction; ++i) {
        if (!companies.company(i).beginTransaction())
            fail("begin", companies.company(i).lastError().description);
    }
    // Wall and CPU seconds of the jobs at each table count, and of the bare statements.
    std::array<std::array<double, 2>, kTableCounts.size() + 1> seconds{};
    const auto timed = [&](std::size_t slot, auto&& run) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = lv::bench::threadCpuSeconds();
        const bool ran = run();
        seconds[slot][1] += lv::bench::threadCpuSeconds() - cpuStart;
        seconds[slot][0] += secondsSince(start);
        return ran;
    };
    constexpr std::size_t kBare = kTableCounts.size();
    double statements = 0;
    double parsed = 0;
    bool done = job(companies.company(0));
    if (done) {
        const lv::db::SqliteActivity counted(companies.company(0).database());
        done = job(companies.company(0));
        statements = double(counted.statements());
        parsed = double(counted.parsed());
    }
    if (!done)
        state.SkipWithError(qPrintable(companies.company(0).lastError().description));
    for (auto _ : state) {
        if (!done)
            break;
        for (std::size_t i = 0; i < kTableCounts.size() && done; ++i) {
            done = timed(i, [&] { return job(companies.company(i)); });
            if (!done)
                state.SkipWithError(qPrintable(companies.company(i).lastError().description));
        }
        const bool bareDone = done && timed(kBare, [&] { return bare(companies.company(0)); });
        if (done && !bareDone)
            state.SkipWithError("the bare statements failed");
        done = bareDone;
    }
    for (std::size_t i = 0; i < kTableCounts.size() && inTransaction; ++i) {
        if (!companies.company(i).commit())
            fail("commit", companies.company(i).lastError().description);
    }
    const auto n = static_cast<double>(state.iterations());
    for (const auto& [clock, kind] : {std::pair{"", 0}, std::pair{"cpu_", 1}}) {
        const std::string prefix = clock;
        state.counters[prefix + "us_100"] = seconds[0][kind] / n * 1e6;
        state.counters[prefix + "us_5000"] = seconds[1][kind] / n * 1e6;
        state.counters[prefix + "bare_us"] = seconds[kBare][kind] / n * 1e6;
        state.counters[prefix + "vs_bare"] = seconds[0][kind] / seconds[kBare][kind];
    }
    state.counters["ratio_5000_100"] = seconds[1][0] / seconds[0][0];
    state.counters["statements_per_job"] = statements;
    state.counters["parsed_per_job"] = parsed;
}

void BM_SmallStore(benchmark::State& state)
{
    timeJobs(
        state, [](lv::db::Connection& c) { return c.storeInFirstRow(kStoredRow, kShortText).ok(); },
        [](lv::db::Connection& c) { return bareStore(c); });
}

// Named, so that a profiler can count the stores alone.
bool storeRound(lv::db::Connection& c)
{
    for (const RotatedStore& s : rotatedStores()) {
        if (!c.storeInFirstRow(s.row, kShortText).ok())
            return false;
    }
    return true;
}

void BM_SmallStoreRotating(benchmark::State& state)
{
    timeJobs(state, storeRound, [](lv::db::Connection& c) {
        for (const RotatedStore& s : rotatedStores()) {
            if (!bareStore(c, s.barePin, s.row.conditionParams, s.bareUpdate))
                return false;
        }
        return true;
    });
}

void BM_SmallFileStore(benchmark::State& state)
{
    const QString file = StoreCompanies::get().textFile();
    timeJobs(
        state, [&](lv::db::Connection& c) { return c.fileToBlob(file, kStoredRow).ok(); },
        [&](lv::db::Connection& c) { return bareFileStore(c, file); });
}

void BM_SmallReadInPlace(benchmark::State& state)
{
    const QString file = StoreCompanies::get().readFile();
    timeJobs(
        state, [&](lv::db::Connection& c) { return c.blobToFile(kStoredRow, file).ok(); },
        [&](lv::db::Connection& c) { return bareReadInPlace(c, file); });
}

} // namespace

BENCHMARK(BM_SmallStore)->ArgName("in_transaction")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallStoreRotating)->ArgName("in_transaction")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallFileStore)->ArgName("in_transaction")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallReadInPlace)->ArgName("in_transaction")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
