// Filling and sorting a 100,000-row list next to the bare work underneath:
// a QSqlQuery loop over the same rows and std::stable_sort of the same keys,
// timed in the same iteration so the ratio compares like with like. Besides
// the list alone, what a user waits for: the list on screen in its ListView,
// filled and painted for the first time, reloaded while it shows its rows,
// and sorted by a click. And what a large list leaves resident once it is
// cleared or its window is closed.
#include "BenchSupport.h"
#include "platform/FreshMemory.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "toolkit/ListViewFill.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/SessionState.h"
#include "toolkit/ui/ListView.h"

#include <QApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using lv::bench::fail;
using lv::bench::secondsSince;

constexpr int kRows = 100000;
const QString kSelect = u"Select Codigo,Descricao,Data,Valor from Lista"_s;
// Plain texts, and the same fields as date and value columns with their
// hidden sort twins.
const QString kPlainColumns = u"Código,1000,,,Codigo/Descrição,4000,,,Descricao/Data,1100,,,Data/Valor,1200,,,Valor/"_s;
const QString kKeyedColumns =
    u"Código,1000,,,Codigo/Descrição,4000,,,Descricao/Data,1100,C,DATA,Data/Valor,1200,D,VALOR,Valor/"_s;

using Clock = std::chrono::steady_clock;

// A temporary embedded server with one database holding the table Lista.
class BenchServer {
public:
    BenchServer()
    {
        static int argc = 1;
        static char name[] = "toolkit_bench";
        static char* argv[] = {name, nullptr};
        // Windows are drawn off screen unless a display is asked for.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QApplication>(argc, argv);

        const QString folder = m_dir.path();
        using namespace lv::db::embedded;
        for (const lv::db::DbError& e : {createServer(folder), addLogin(folder, u"bench"_s, u"bench"_s),
                                         addDatabase(folder, u"Lista"_s), grantAccess(folder, u"bench"_s, u"Lista"_s)})
            if (e.isError())
                fail("server", e.description);
        if (!gConnLocal().open({QString::fromLatin1(kServerPrefix) + folder, u"Lista"_s, u"bench"_s}, u"bench"_s))
            fail("open", gConnLocal().lastError().description);
        fillTable();
    }
    ~BenchServer()
    {
        gConnLocal().close();
        // This object ends with the process, after some of Qt's own statics
        // made later (input devices): the application is left to the exit.
        static_cast<void>(m_app.release());
    }

private:
    static void fillTable()
    {
        lv::db::Connection& db = gConnLocal();
        if (!db.execute(u"create table Lista (Codigo varchar(15), Descricao varchar(60), Data varchar(10), "
                        u"Valor money)"_s))
            fail("create", db.lastError().description);
        const QStringList words = {u"Paracetamol"_s, u"Ibuprofeno"_s, u"Creme"_s, u"Gotas"_s, u"Comprimidos"_s,
                                   u"Xarope"_s,      u"Solução"_s,    u"Oral"_s,  u"Infantil"_s, u"Pomada"_s,
                                   u"Cápsulas"_s,    u"Vitamina"_s,   u"Protecção"_s, u"Solar"_s, u"Higiene"_s,
                                   u"Genérico"_s,    u"Máscara"_s,    u"Penso"_s, u"Ligadura"_s, u"Saquetas"_s};
        std::mt19937 random(20240305u);
        const QDate first(2015, 1, 1);
        db.beginTransaction();
        QSqlQuery insert(db.database());
        insert.prepare(u"insert into Lista values (?,?,?,?)"_s);
        for (int i = 0; i < kRows; ++i) {
            QString description;
            const int count = 2 + int(random() % 4);
            for (int w = 0; w < count; ++w)
                description += (w ? u" "_s : QString()) + words.at(int(random() % words.size()));
            insert.addBindValue(u"P%1"_s.arg(1000000 + i));
            insert.addBindValue(description);
            insert.addBindValue(first.addDays(random() % 4000).toString(u"yyyy-MM-dd"_s));
            insert.addBindValue(double(random() % 10000000) / 100.0);
            if (!insert.exec())
                fail("insert", insert.lastError().text());
        }
        insert.finish();
        db.commit();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QApplication> m_app;
};

BenchServer& server()
{
    static BenchServer instance;
    return instance;
}

// The bare loop: every value of every row read as text.
std::size_t bareRead()
{
    QSqlQuery query(gConnLocal().database());
    query.setForwardOnly(true);
    query.exec(kSelect);
    std::size_t chars = 0;
    while (query.next()) {
        for (int i = 0; i < 4; ++i)
            chars += static_cast<std::size_t>(query.value(i).toString().size());
    }
    return chars;
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Bytes of the texts a user sees (visible columns only).
void shownTextSize(const lv::ListViewModel& list, std::size_t& utf16, std::size_t& utf8)
{
    utf16 = utf8 = 0;
    for (int row = 0; row < list.itemCount(); ++row) {
        for (int c = 0; c < list.columnHeaderCount(); ++c) {
            if (list.columnHeader(c).Width <= 0)
                continue;
            const QString text = list.text(row, c);
            utf16 += static_cast<std::size_t>(text.size()) * 2;
            utf8 += static_cast<std::size_t>(text.toUtf8().size());
        }
    }
}

void fillAgainstBareLoop(benchmark::State& state, const QString& columns)
{
    server();
    ParametrosGerais().glngCasaDec = 2;
    const lv::PelkToolkit pelk;
    double bareSeconds = 0;
    double fillSeconds = 0;
    std::size_t heldBytes = 0;
    std::size_t textUtf16 = 0;
    std::size_t textUtf8 = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(bareRead());
        const double bare = secondsSince(start);

        const std::size_t before = heapInUse();
        auto list = std::make_unique<lv::ListViewModel>();
        start = Clock::now();
        pelk.Cria_lvwLISTA(*list, columns);
        lv::db::Connection* connection = nullptr;
        pelk.CarregaLVW_GERAL(*list, kSelect, lv::AccaoRecarregar, false, connection);
        const double fill = secondsSince(start);
        heldBytes = heapInUse() - before;
        if (list->itemCount() != kRows)
            state.SkipWithError("the list was not filled");

        state.SetIterationTime(fill);
        bareSeconds += bare;
        fillSeconds += fill;
        state.PauseTiming();
        shownTextSize(*list, textUtf16, textUtf8);
        list.reset();
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareSeconds / n * 1000;
    state.counters["fill_ms"] = fillSeconds / n * 1000;
    state.counters["time_ratio"] = fillSeconds / bareSeconds;
    state.counters["held_MB"] = double(heldBytes) / (1 << 20);
    state.counters["mem_per_utf16_text"] = double(heldBytes) / double(textUtf16);
    state.counters["mem_per_utf8_text"] = double(heldBytes) / double(textUtf8);
}

void BM_FillPlainColumns(benchmark::State& state) { fillAgainstBareLoop(state, kPlainColumns); }
void BM_FillDateAndValueColumns(benchmark::State& state) { fillAgainstBareLoop(state, kKeyedColumns); }

// The list in its ListView, shown and painted once, as a window holds it.
class ShownList {
public:
    ShownList()
    {
        m_view.resize(1000, 700);
        m_view.show();
        paint();
    }
    lv::ListViewModel& list() { return m_view.list(); }
    // Lays out and paints what is on screen now, as the event loop would.
    void paint()
    {
        m_view.viewport()->repaint();
        QCoreApplication::processEvents();
    }

private:
    lv::ListView m_view;
};

// Fill (or reload) of the list in a ListView on screen up to its painted
// first page, against the bare loop in the same iteration.
void fillOnScreen(benchmark::State& state, bool reload)
{
    server();
    ParametrosGerais().glngCasaDec = 2;
    const lv::PelkToolkit pelk;
    double bareSeconds = 0;
    double fillSeconds = 0;
    std::unique_ptr<ShownList> shown;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(bareRead());
        const double bare = secondsSince(start);

        state.PauseTiming();
        if (!reload || !shown) {
            shown = std::make_unique<ShownList>();
            pelk.Cria_lvwLISTA(shown->list(), kKeyedColumns);
            if (reload) {
                lv::db::Connection* connection = nullptr;
                pelk.CarregaLVW_GERAL(shown->list(), kSelect, lv::AccaoRecarregar, false, connection);
                shown->paint();
            }
        }
        state.ResumeTiming();

        start = Clock::now();
        lv::db::Connection* connection = nullptr;
        pelk.CarregaLVW_GERAL(shown->list(), kSelect, lv::AccaoRecarregar, false, connection);
        shown->paint();
        const double fill = secondsSince(start);
        if (shown->list().itemCount() != kRows)
            state.SkipWithError("the list was not filled");
        state.SetIterationTime(fill);
        bareSeconds += bare;
        fillSeconds += fill;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareSeconds / n * 1000;
    state.counters["fill_ms"] = fillSeconds / n * 1000;
    state.counters["time_ratio"] = fillSeconds / bareSeconds;
}

void BM_FillOnScreenAndFirstPaint(benchmark::State& state) { fillOnScreen(state, false); }
void BM_ReloadWhileShowingRows(benchmark::State& state) { fillOnScreen(state, true); }

// Sorting through Pelk.OrdenaLista, the list in its ListView on screen,
// against the floor: std::stable_sort of the same keys (the column's texts
// with their letter case folded, as the list compares them) already in a
// vector, in the same starting order and direction. time_ratio is the list's
// time over the floor's.
void sortAgainstStableSort(benchmark::State& state, qint16 clicked, int keyColumn)
{
    server();
    ParametrosGerais().glngCasaDec = 2;
    lv::PelkToolkit pelk;
    ShownList shown;
    lv::ListViewModel& list = shown.list();
    pelk.Cria_lvwLISTA(list, kKeyedColumns);
    lv::db::Connection* connection = nullptr;
    pelk.CarregaLVW_GERAL(list, kSelect, lv::AccaoRecarregar, false, connection);
    shown.paint();

    double listSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Back to a starting order other than the one sorted to.
        list.setSorting(true, keyColumn == 1 ? 0 : 1, lv::ListSortOrder::Ascending);
        shown.paint();
        std::vector<QString> keys;
        keys.reserve(kRows);
        for (int row = 0; row < list.itemCount(); ++row)
            keys.push_back(list.text(row, keyColumn).toCaseFolded());
        state.ResumeTiming();

        Clock::time_point start = Clock::now();
        pelk.OrdenaLista(list, clicked);
        shown.paint();
        const double listTime = secondsSince(start);
        // The run's direction flips at every click.
        const bool descending = list.SortOrder() == lv::ListSortOrder::Descending;

        start = Clock::now();
        if (descending)
            std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return b < a; });
        else
            std::stable_sort(keys.begin(), keys.end());
        const double floorTime = secondsSince(start);

        if (list.text(0, keyColumn).toCaseFolded() != keys.front())
            state.SkipWithError("the list and the keys disagree");
        state.SetIterationTime(listTime);
        listSeconds += listTime;
        floorSeconds += floorTime;
    }
    state.counters["list_ms"] = listSeconds / double(state.iterations()) * 1000;
    state.counters["stable_sort_ms"] = floorSeconds / double(state.iterations()) * 1000;
    state.counters["time_ratio"] = listSeconds / floorSeconds;
}

void BM_SortByText(benchmark::State& state) { sortAgainstStableSort(state, 2, 1); }
// A click on Data sorts by its hidden twin DATA_Data (column 4).
void BM_SortByHiddenDate(benchmark::State& state) { sortAgainstStableSort(state, 3, 4); }
void BM_SortByCode(benchmark::State& state) { sortAgainstStableSort(state, 1, 0); }

// A table of range(0) rows made from Lista, once.
QString largeTable(int rows)
{
    server();
    const QString name = u"Lista%1"_s.arg(rows);
    lv::db::Connection& db = gConnLocal();
    lv::db::Recordset exists = db.select(u"select count(*) from sqlite_master where name=?"_s, {name});
    if (exists.failed() || exists.eof())
        fail("table", db.lastError().description);
    const bool made = exists.value(0).toInt() > 0;
    exists.close();
    if (!made) {
        const int copies = (rows + kRows - 1) / kRows;
        if (!db.execute(u"create table %1 as with n(v) as (select 0 union all select v+1 from n where v+1<%2) "
                        u"select Codigo||'-'||v as Codigo, Descricao, Data, Valor from Lista, n limit %3"_s
                            .arg(name)
                            .arg(copies)
                            .arg(rows)))
            fail("table", db.lastError().description);
    }
    return name;
}

// The resident memory of the process before a list of range(0) rows is
// filled into its ListView and painted, and after the list is cleared
// (range(1) 1, the window still open) or its window closed (0). The floor is
// the memory before. Run one case per process for clean figures.
void BM_ResidentAfterALargeList(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const bool cleared = state.range(1) == 1;
    const QString table = largeTable(rows);
    ParametrosGerais().glngCasaDec = 2;
    const lv::PelkToolkit pelk;
    double before = 0;
    double full = 0;
    double after = 0;
    for (auto _ : state) {
        before = double(lv::memory::residentBytes()) / 1e6;
        {
            ShownList shown;
            pelk.Cria_lvwLISTA(shown.list(), kKeyedColumns);
            lv::db::Connection* connection = nullptr;
            pelk.CarregaLVW_GERAL(shown.list(), u"Select Codigo,Descricao,Data,Valor from "_s + table,
                                  lv::AccaoRecarregar, false, connection);
            shown.paint();
            if (shown.list().itemCount() != rows)
                state.SkipWithError("the list was not filled");
            full = double(lv::memory::residentBytes()) / 1e6;
            if (cleared) {
                shown.list().clearItems();
                shown.paint();
                after = double(lv::memory::residentBytes()) / 1e6;
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The event loop runs on after a window closes.
        QCoreApplication::processEvents();
        if (!cleared)
            after = double(lv::memory::residentBytes()) / 1e6;
    }
    state.counters["before_MB"] = before;
    state.counters["full_MB"] = full;
    state.counters["after_MB"] = after;
    state.counters["after_vs_before"] = after / before;
}

BENCHMARK(BM_ResidentAfterALargeList)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({100000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPlainColumns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FillDateAndValueColumns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FillOnScreenAndFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReloadWhileShowingRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortByText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SortByHiddenDate)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SortByCode)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
