// A small store (a short text into one row of a small table) on the embedded
// server, in a company of 100 tables and in one of 5,000, timed in the same
// iteration: its cost must not grow with the number of tables. Beside it, on
// the company of 100 tables, the statements such a store used to send, bare
// through QSqlQuery: the row id of the first row the condition gives, then the
// update by it (and for a file, the column's kind before them).
// Counters: us_100 and us_5000 (µs per store), ratio_5000_100, bare_us,
// vs_bare (a store at 100 tables / the bare statements) and
// statements_per_store (counted once, outside the timing).
#include "BenchSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using lv::bench::fail;
using lv::bench::kLogin;
using lv::bench::kPassword;
using lv::bench::secondsSince;

constexpr std::array kTableCounts{100, 5000};

const lv::db::RowColumn kStoredRow{u"Ficheiros"_s, u"Texto"_s, u"Nome=?"_s, {u"b"_s}};
const QString kShortText = u"Observações do cliente: entregar de manhã."_s;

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
            const QString table = u"Tabela%1"_s.arg(t, 4, 10, QLatin1Char('0'));
            mustRun(c, u"create table "_s + table
                           + u" (NumRegisto integer primary key, Codigo varchar (20), Descricao varchar (60), "
                             u"Valor money, Data datetime)"_s);
            mustRun(c, u"create index "_s + table + u"Codigo on "_s + table + u" (Codigo)"_s);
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
bool bareStore(lv::db::Connection& c)
{
    qint64 rowid = 0;
    {
        QSqlQuery pin(c.database());
        if (!bareStatement(pin, u"select rowid from [Ficheiros] where Nome=? order by rowid limit 1"_s,
                           kStoredRow.conditionParams)
            || !pin.next())
            return false;
        rowid = pin.value(0).toLongLong();
    }
    QSqlQuery update(c.database());
    return bareStatement(update, u"update [Ficheiros] set [Texto]=? where rowid=?"_s, {kShortText, rowid})
           && update.numRowsAffected() == 1;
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

template <class Store, class Bare>
void timeStores(benchmark::State& state, Store store, Bare bare)
{
    StoreCompanies& companies = StoreCompanies::get();
    std::array<double, kTableCounts.size()> storeSeconds{};
    double bareSeconds = 0;
    double statements = 0;
    {
        const lv::db::SqliteActivity counted(companies.company(0).database());
        if (!store(companies.company(0))) {
            state.SkipWithError(qPrintable(companies.company(0).lastError().description));
            return;
        }
        statements = double(counted.statements());
    }
    for (auto _ : state) {
        bool stored = true;
        for (std::size_t i = 0; i < kTableCounts.size() && stored; ++i) {
            const auto start = std::chrono::steady_clock::now();
            stored = store(companies.company(i));
            storeSeconds[i] += secondsSince(start);
            if (!stored)
                state.SkipWithError(qPrintable(companies.company(i).lastError().description));
        }
        const auto start = std::chrono::steady_clock::now();
        const bool bareStored = stored && bare(companies.company(0));
        bareSeconds += secondsSince(start);
        if (stored && !bareStored)
            state.SkipWithError("the bare statements failed");
        if (!bareStored)
            break;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["us_100"] = storeSeconds[0] / n * 1e6;
    state.counters["us_5000"] = storeSeconds[1] / n * 1e6;
    state.counters["ratio_5000_100"] = storeSeconds[1] / storeSeconds[0];
    state.counters["bare_us"] = bareSeconds / n * 1e6;
    state.counters["vs_bare"] = storeSeconds[0] / bareSeconds;
    state.counters["statements_per_store"] = statements;
}

void BM_SmallStore(benchmark::State& state)
{
    timeStores(
        state, [](lv::db::Connection& c) { return c.storeInFirstRow(kStoredRow, kShortText).ok(); },
        [](lv::db::Connection& c) { return bareStore(c); });
}

void BM_SmallFileStore(benchmark::State& state)
{
    const QString file = StoreCompanies::get().textFile();
    timeStores(
        state, [&](lv::db::Connection& c) { return c.fileToBlob(file, kStoredRow).ok(); },
        [&](lv::db::Connection& c) { return bareFileStore(c, file); });
}

} // namespace

BENCHMARK(BM_SmallStore)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallFileStore)->Unit(benchmark::kMicrosecond);
