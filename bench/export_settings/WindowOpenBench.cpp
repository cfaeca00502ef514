// The time a user waits for each export-settings window of the menus on the
// demo company: from its creation (the window opens its own connection and
// reads its lists) to its first paint as an MDI child, as after a menu click.
// The products window fills a grid with every product: it is also measured
// on a company of 30,000 products, beside the bare read of that grid.
#include "BenchSupport.h"
#include "export_settings/EquivalenceStore.h"
#include "export_settings/ui/frmConfig.h"
#include "export_settings/ui/frmFiltrosClientes.h"
#include "export_settings/ui/frmFiltrosMovProduto.h"
#include "export_settings/ui/frmFiltrosProdutos.h"
#include "export_settings/ui/frmLOG.h"
#include "export_settings/ui/frmPedidos.h"
#include "platform/RecordingMessageSink.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/demo/DemoServer.h"
#include "session/dBASE.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/SessionState.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

using lv::bench::fail;

using Clock = std::chrono::steady_clock;

// As after a login to Mestrano0001 of a fresh demo server, with an MDI area
// shown as the main window holds it. Settings and registry go to a scratch
// folder; boxes are recorded, not shown. A server is built per product count
// on first use and the session moves to it.
class DemoSession {
public:
    DemoSession()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("LUMIVART_SETTINGS", QFile::encodeName(m_scratch.filePath(u"settings.ini"_s)));
        qputenv("LUMIVART_REGISTRY", QFile::encodeName(m_scratch.filePath(u"registry.json"_s)));
        static int argc = 1;
        static char name[] = "export_settings_bench";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
        useCompany(lv::demo::DemoOptions().products);

        m_area = std::make_unique<QMdiArea>();
        m_area->resize(1000, 760);
        m_area->show();
        QCoreApplication::processEvents();
    }
    ~DemoSession()
    {
        gConnLocal().close();
        // This object ends with the process, after some of Qt's own statics
        // made later (input devices, accessibility): the widgets and the
        // application are left to the exit.
        static_cast<void>(m_area.release());
        static_cast<void>(m_app.release());
    }

    void useCompany(int products)
    {
        if (products == m_products)
            return;
        lv::demo::DemoOptions demo;
        demo.products = products;
        const QString folder = m_scratch.filePath(u"server%1"_s.arg(products));
        if (!QFile::exists(folder)) {
            if (const lv::db::DbError e = lv::demo::buildDemoServer(folder, demo); e.isError())
                fail("demo server", e.description);
        }
        gConnLocal().close();
        SessaoValues& s = Sessao();
        s.gstrServidor = QString::fromLatin1(lv::db::embedded::kServerPrefix) + folder;
        s.gstrLogin = demo.login;
        s.gstrPassword = demo.password;
        s.gstrTipoAutentica = u"SQL"_s;
        s.gstrCodigoEmpresa = u"0001"_s;
        if (!gConnLocal().open({s.gstrServidor, u"Mestrano0001"_s, demo.login, lv::db::Authentication::Sql, 15, 15},
                               demo.password))
            fail("open", gConnLocal().lastError().description);
        dBASE::CriaTabelas();
        m_products = products;
    }

    QMdiArea& area() { return *m_area; }
    lv::RecordingMessageSink& sink() { return m_sink; }

private:
    QTemporaryDir m_scratch;
    std::unique_ptr<QApplication> m_app;
    lv::ScopedRecordingMessageSink m_sink;
    std::unique_ptr<QMdiArea> m_area; // made once the application is
    int m_products = 0;
};

DemoSession& session()
{
    static DemoSession instance;
    return instance;
}

// Notes that a widget has painted.
class PaintWatch final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// The grid's statement with no filter, as the window sends it on open.
lv::db::Sql allProductsQuery()
{
    const lv::ListViewModel none;
    QVariantList boundValues;
    return lv::equivalences::gridQuery({none, none, none, none}, boundValues);
}

// The floor of the grid's fill: its statement read by hand, every value as
// text by its index.
double bareGridRead(std::size_t& rows)
{
    const Clock::time_point start = Clock::now();
    QSqlQuery query(gConnLocal().database());
    query.setForwardOnly(true);
    if (!query.exec(allProductsQuery().embedded))
        fail("grid statement", query.lastError().text());
    std::size_t chars = 0;
    rows = 0;
    while (query.next()) {
        for (int i = 0; i < 3; ++i)
            chars += static_cast<std::size_t>(query.value(i).toString().size());
        ++rows;
    }
    benchmark::DoNotOptimize(chars);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Windows other than the products one open on the default demo company; the
// products window on as many products as the argument says, side by side
// with the bare read of its grid.
template <class Window>
void openWindow(benchmark::State& state)
{
    DemoSession& s = session();
    const bool products = std::is_same_v<Window, frmFiltrosProdutos>;
    s.useCompany(products ? int(state.range(0)) : lv::demo::DemoOptions().products);
    const int boxesBefore = s.sink().count();
    double openSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        auto* window = new Window;
        PaintWatch watch;
        window->installEventFilter(&watch);
        QMdiSubWindow* frame = s.area().addSubWindow(window);
        frame->show();
        s.area().setActiveSubWindow(frame);
        QCoreApplication::processEvents();
        if (!watch.painted)
            frame->repaint();
        const double open = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(open);
        openSeconds += open;

        state.PauseTiming();
        window->removeEventFilter(&watch);
        frame->close(); // deleted on close
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (products) {
            std::size_t rows = 0;
            bareSeconds += bareGridRead(rows);
            if (rows != std::size_t(state.range(0)))
                state.SkipWithError("the grid statement did not give every product");
        }
        state.ResumeTiming();
    }
    // A box while opening means the window did not load as it should.
    if (s.sink().count() != boxesBefore)
        state.SkipWithError("a message box was shown while opening");
    if (products) {
        const auto n = static_cast<double>(state.iterations());
        state.counters["grid_bare_ms"] = bareSeconds / n * 1000;
        state.counters["time_ratio"] = openSeconds / bareSeconds;
    }
}

// The grid's fill alone (fillGrid into a list without a view) against the
// bare read of the same statement.
void BM_EquivalenceGridFill(benchmark::State& state)
{
    DemoSession& s = session();
    s.useCompany(int(state.range(0)));
    const lv::db::Sql query = allProductsQuery();
    double fillSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        lv::ListViewModel grid;
        lv::gPelkToolkit().Cria_lvwLISTA(grid, u"Código Interno,1900/Descrição,3950/Equivalência,1650/"_s);
        const Clock::time_point start = Clock::now();
        const lv::db::DbResult<> filled = lv::equivalences::fillGrid(gConnLocal(), grid, query, {});
        const double fill = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(fill);
        fillSeconds += fill;
        if (!filled.ok() || grid.itemCount() != int(state.range(0)))
            state.SkipWithError("the grid was not filled");

        state.PauseTiming();
        std::size_t rows = 0;
        bareSeconds += bareGridRead(rows);
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["grid_bare_ms"] = bareSeconds / n * 1000;
    state.counters["fill_ms"] = fillSeconds / n * 1000;
    state.counters["time_ratio"] = fillSeconds / bareSeconds;
}

BENCHMARK(openWindow<frmFiltrosProdutos>)->Arg(3000)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EquivalenceGridFill)->Arg(3000)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(openWindow<frmFiltrosClientes>)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(openWindow<frmFiltrosMovProduto>)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(openWindow<frmPedidos>)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(openWindow<frmLOG>)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(openWindow<frmConfig>)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
