// The row jobs on the embedded server at 10k, 100k and 1M rows, each against
// the set-based statement a competent hand would write for the same result,
// timed in the same iteration:
//   Transfere_Tabelas        one INSERT ... SELECT (the source attached)
//   LimpaCamposNulos         one UPDATE ... WHERE c IS NULL per column, on a
//                            table whose row number is its key (shape 0),
//                            one whose row number has no index (1) and one
//                            without a row number (2)
//   ReplicaRegistoNormal     one INSERT ... SELECT of the same rows; the loop
//                            runs in one transaction of the caller. Also
//                            against a hand-written loop of the same copy,
//                            prepared once and run per row (vs_row_floor)
// Counters: floor_ms, vs_floor (our time / floor time), and the statements,
// commits and full-scan steps per row one job costs the server.
#include "BenchSupport.h"
#include "erp_rules/MenuProgress.h"
#include "erp_rules/PelkErp.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using lv::bench::kLogin;
using lv::bench::kPassword;

const QString kColumns = u"Codigo, Nome, Stock, Preco, Data"_s;

void check(bool ok, const QString& what)
{
    if (!ok) {
        std::fprintf(stderr, "setup failed: %s\n", qPrintable(what));
        std::exit(1);
    }
}

void check(const lv::db::DbError& e)
{
    check(!e.isError(), e.description);
}

// An embedded server with the databases Origem and Destino.
class SourceAndTargetServer {
public:
    static SourceAndTargetServer& get()
    {
        static SourceAndTargetServer server;
        return server;
    }

    void open(lv::db::Connection& c, const QString& database) const
    {
        check(c.open({u"sqlite:"_s + m_dir.path(), database, kLogin, lv::db::Authentication::Sql, 0, 60}, kPassword),
              c.lastError().description);
    }
    QString file(const QString& database) const { return lv::db::embedded::databaseFile(m_dir.path(), database); }

private:
    SourceAndTargetServer()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "erp_rules_bench";
            static char* argv[] = {name, nullptr};
            m_app = std::make_unique<QCoreApplication>(argc, argv);
        }
        check(lv::db::embedded::createServer(m_dir.path()));
        check(lv::db::embedded::addLogin(m_dir.path(), kLogin, kPassword));
        for (const QString& database : {u"Origem"_s, u"Destino"_s}) {
            check(lv::db::embedded::addDatabase(m_dir.path(), database));
            check(lv::db::embedded::grantAccess(m_dir.path(), kLogin, database));
        }
    }

    std::unique_ptr<QCoreApplication> m_app;
    QTemporaryDir m_dir;
};

void run(lv::db::Connection& c, const QString& sql, const QVariantList& values = {})
{
    check(c.execute(lv::db::Sql(sql, sql), values), sql + u": "_s + c.lastError().description);
}

QString articlesTable(const QString& name)
{
    return u"create table if not exists "_s + name
           + u" (NumRegisto integer primary key autoincrement, Codigo varchar (20), Nome varchar (60), "
             u"Stock money, Preco numeric (18,3), Data datetime)"_s;
}

// Artigos with n rows, made once per size.
void fillArticles(lv::db::Connection& c, int n)
{
    run(c, articlesTable(u"Artigos"_s));
    lv::db::Recordset rs = c.select(lv::db::Sql(u"select count(*) from Artigos"_s, u"select count(*) from Artigos"_s));
    if (rs.value(0).toInt() == n)
        return;
    rs.close();
    // Made again, so the rows are numbered from 1.
    run(c, u"drop table Artigos"_s);
    run(c, articlesTable(u"Artigos"_s));
    run(c, u"insert into Artigos (Codigo, Nome, Stock, Preco, Data) with recursive n(i) as (select 1 union all "
           u"select i + 1 from n where i < ?) select 'A' || i, 'Artigo número ' || i, i % 1000, i * 0.125, "
           u"'2026-01-01 10:00:00' from n"_s,
        {n});
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// What the jobs cost the server, counted on the connection they write through.
struct Work {
    qint64 statements = 0;
    qint64 commits = 0;
    qint64 fullScanSteps = 0;
    void add(const lv::db::SqliteActivity& a)
    {
        statements += a.statements();
        commits += a.commits();
        fullScanSteps += a.fullScanSteps();
    }
};

void report(benchmark::State& state, double floorSeconds, double ourSeconds, const Work& work)
{
    const auto n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floorSeconds / n * 1000;
    state.counters["vs_floor"] = ourSeconds / floorSeconds;
    state.counters["statements_per_job"] = double(work.statements) / n;
    state.counters["commits_per_job"] = double(work.commits) / n;
    state.counters["scan_steps_per_row"] = double(work.fullScanSteps) / n / double(state.range(0));
    state.counters["rows"] = double(state.range(0));
}

struct Bar {
    int value() const { return current; }
    void setValue(int v) { current = v; }
    void setMaximum(int m) { maximum = m; }
    int current = 0;
    int maximum = 0;
};

void BM_Transfere_Tabelas(benchmark::State& state)
{
    const int n = int(state.range(0));
    const SourceAndTargetServer& server = SourceAndTargetServer::get();
    lv::db::Connection source;
    lv::db::Connection destination;
    server.open(source, u"Origem"_s);
    server.open(destination, u"Destino"_s);
    fillArticles(source, n);
    run(destination, articlesTable(u"Artigos"_s));

    // The floor: the destination's own insert-select, the source attached.
    lv::db::SqliteFile bare(server.file(u"Destino"_s), true, 60000);
    check(bare.isOpen(), bare.errorText());
    QSqlQuery attach(bare.db());
    check(attach.exec(u"attach database '"_s + server.file(u"Origem"_s) + u"' as o"_s),
          u"attach"_s);

    const lv::PelkErp pelk;
    double floorSeconds = 0;
    double ourSeconds = 0;
    Work work;
    for (auto _ : state) {
        state.PauseTiming();
        run(destination, u"delete from Artigos"_s);
        auto start = std::chrono::steady_clock::now();
        QSqlQuery floor(bare.db());
        check(floor.exec(u"insert into Artigos ("_s + kColumns + u") select "_s + kColumns + u" from o.Artigos"_s),
              u"floor"_s);
        floorSeconds += seconds(start);
        run(destination, u"delete from Artigos"_s);
        auto activity = std::make_unique<lv::db::SqliteActivity>(destination.database());
        Bar bar;
        start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        pelk.Transfere_Tabelas(u"Artigos"_s, {}, source, destination, bar);
        state.PauseTiming();
        ourSeconds += seconds(start);
        work.add(*activity);
        activity.reset();
        state.ResumeTiming();
    }
    report(state, floorSeconds, ourSeconds, work);
}

const QStringList kCleaned = {u"Nome"_s, u"Nota"_s, u"Qtd"_s, u"Valor"_s, u"Preco"_s};

// The cleaned tables by shape: the row number as the key, the row number
// without an index, no row number.
struct CardsTable {
    QString name;
    QString numberColumn;  // what the row number is written from
    QString create;
};
const CardsTable kCards[] = {
    {u"Fichas"_s, QString(), u"NumRegisto integer primary key autoincrement, "_s},
    {u"FichasSemIndice"_s, u"NumRegisto"_s, u"NumRegisto int, "_s},
    {u"FichasSemNumero"_s, QString(), QString()},
};

void fillCards(lv::db::Connection& c, const CardsTable& t, int n)
{
    run(c, u"create table if not exists "_s + t.name + u" ("_s + t.create
               + u"Nome varchar (20), Nota text, Qtd int, Valor money, Preco numeric (18,2), Data datetime)"_s);
    lv::db::Recordset rs =
        c.select(lv::db::Sql(u"select count(*) from "_s + t.name, u"select count(*) from "_s + t.name));
    if (rs.value(0).toInt() != n) {
        rs.close();
        run(c, u"delete from "_s + t.name);
        const QString number = t.numberColumn.isEmpty() ? QString() : t.numberColumn + u", "_s;
        const QString i = t.numberColumn.isEmpty() ? QString() : u"i, "_s;
        run(c, u"insert into "_s + t.name + u" ("_s + number + u"Nome, Nota, Qtd, Valor, Preco) with recursive n(i) "
                                                              u"as (select 1 union all select i + 1 from n where i < "
                                                              u"?) select "_s
                   + i + u"'F' || i, 'nota', i, i, i from n"_s,
            {n});
    }
}

// Half the rows get Nulls in every cleaned column, as a table filled by an
// older program version would hold them.
void soil(lv::db::Connection& c, const CardsTable& t)
{
    run(c, u"update "_s + t.name + u" set Nome=null, Nota=null, Qtd=null, Valor=null, Preco=null where rowid % 2 = 0"_s);
}

void BM_LimpaCamposNulos(benchmark::State& state)
{
    const int n = int(state.range(0));
    const CardsTable& t = kCards[state.range(1)];
    lv::db::Connection c;
    SourceAndTargetServer::get().open(c, u"Destino"_s);
    fillCards(c, t, n);
    lv::setMenuProgress({[](bool, qint32) {}, [] {}});

    const lv::PelkErp pelk;
    double floorSeconds = 0;
    double ourSeconds = 0;
    Work work;
    for (auto _ : state) {
        state.PauseTiming();
        soil(c, t);
        auto start = std::chrono::steady_clock::now();
        for (const QString& column : kCleaned) {
            const QString blank = column == u"Nome"_s || column == u"Nota"_s ? u"''"_s : u"0"_s;
            run(c, u"update "_s + t.name + u" set "_s + column + u"="_s + blank + u" where "_s + column + u" is null"_s);
        }
        floorSeconds += seconds(start);
        soil(c, t);
        auto activity = std::make_unique<lv::db::SqliteActivity>(c.database());
        start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        (void)pelk.LimpaCamposNulos(c, t.name, 0);
        state.PauseTiming();
        ourSeconds += seconds(start);
        work.add(*activity);
        activity.reset();
        state.ResumeTiming();
    }
    report(state, floorSeconds, ourSeconds, work);
    lv::setMenuProgress({});
}

// Rows 1 to n copied into Arquivo one statement each, in one transaction,
// the way a hand-written loop over SQLite would; answers the seconds taken.
// Apart, so that a profiler can tell it from the loop of ours.
[[gnu::noinline]] double copyRowsByHand(lv::db::Connection& c, int n)
{
    sqlite3* db = lv::db::sqliteHandleOf(c.database());
    const auto start = std::chrono::steady_clock::now();
    sqlite3_stmt* copy = nullptr;
    const QByteArray text = (u"insert into Arquivo ("_s + kColumns + u") select "_s + kColumns
                             + u" from Artigos where NumRegisto = ?"_s)
                                .toUtf8();
    check(sqlite3_prepare_v2(db, text.constData(), int(text.size()), &copy, nullptr) == SQLITE_OK, u"prepare"_s);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK, u"begin"_s);
    qint64 last = 0;
    for (int row = 1; row <= n; ++row) {
        sqlite3_bind_int64(copy, 1, row);
        check(sqlite3_step(copy) == SQLITE_DONE, u"copy"_s);
        sqlite3_reset(copy);
        last += sqlite3_last_insert_rowid(db);
    }
    benchmark::DoNotOptimize(last);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, u"commit"_s);
    sqlite3_finalize(copy);
    return seconds(start);
}

// ReplicaRegistoNormal called for rows 1 to n, copying each into Arquivo:
// inside one transaction of the caller, or (inTransaction false) each call
// committed on its own, as a caller without a transaction gets it.
void replicaLoop(benchmark::State& state, bool inTransaction)
{
    const int n = int(state.range(0));
    lv::db::Connection c;
    SourceAndTargetServer::get().open(c, u"Origem"_s);
    fillArticles(c, std::max(n, 10000));
    run(c, articlesTable(u"Arquivo"_s));

    const lv::PelkErp pelk;
    double floorSeconds = 0;
    double rowFloorSeconds = 0;
    double ourSeconds = 0;
    Work work;
    for (auto _ : state) {
        state.PauseTiming();
        run(c, u"delete from Arquivo"_s);
        auto start = std::chrono::steady_clock::now();
        run(c, u"insert into Arquivo ("_s + kColumns + u") select "_s + kColumns
                   + u" from Artigos where NumRegisto <= ?"_s,
            {n});
        floorSeconds += seconds(start);
        run(c, u"delete from Arquivo"_s);
        if (inTransaction) {
            rowFloorSeconds += copyRowsByHand(c, n);
            run(c, u"delete from Arquivo"_s);
        }
        auto activity = std::make_unique<lv::db::SqliteActivity>(c.database());
        start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        if (inTransaction)
            check(c.beginTransaction(), c.lastError().description);
        lv::db::Connection* conn = &c;
        QString destination = u"Arquivo"_s;
        for (qint32 row = 1; row <= n; ++row)
            benchmark::DoNotOptimize(pelk.ReplicaRegistoNormal(u"Artigos"_s, row, {}, destination, conn));
        if (inTransaction)
            check(c.commit(), c.lastError().description);
        state.PauseTiming();
        ourSeconds += seconds(start);
        work.add(*activity);
        activity.reset();
        state.ResumeTiming();
    }
    report(state, floorSeconds, ourSeconds, work);
    if (inTransaction)
        state.counters["vs_row_floor"] = ourSeconds / rowFloorSeconds;
}

void BM_ReplicaRegistoNormal_Loop(benchmark::State& state) { replicaLoop(state, true); }
void BM_ReplicaRegistoNormal_LoopAutocommit(benchmark::State& state) { replicaLoop(state, false); }

} // namespace

BENCHMARK(BM_Transfere_Tabelas)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Iterations(3);
BENCHMARK(BM_Transfere_Tabelas)->Unit(benchmark::kMillisecond)->Arg(1000000)->Iterations(1);
BENCHMARK(BM_LimpaCamposNulos)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({{10000, 100000}, {0, 1, 2}})
    ->Iterations(3);
BENCHMARK(BM_LimpaCamposNulos)->Unit(benchmark::kMillisecond)->ArgsProduct({{1000000}, {0, 1, 2}})->Iterations(1);
BENCHMARK(BM_ReplicaRegistoNormal_Loop)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(100000)->Iterations(3);
BENCHMARK(BM_ReplicaRegistoNormal_Loop)->Unit(benchmark::kMillisecond)->Arg(1000000)->Iterations(1);
BENCHMARK(BM_ReplicaRegistoNormal_LoopAutocommit)->Unit(benchmark::kMillisecond)->Arg(1000)->Iterations(1);
