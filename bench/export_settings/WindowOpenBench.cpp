// The time a user waits for each export-settings window of the menus on the
// demo company: from its creation (the window opens its own connection and
// reads its lists) to its first paint as an MDI child, as after a menu click.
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
#include "toolkit/SessionState.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::abort();
}

// As after a login to Mestrano0001 of a fresh demo server, with an MDI area
// shown as the main window holds it. Settings and registry go to a scratch
// folder; boxes are recorded, not shown.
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

        const QString folder = m_scratch.filePath(u"server"_s);
        const lv::demo::DemoOptions demo;
        if (const lv::db::DbError e = lv::demo::buildDemoServer(folder, demo); e.isError())
            fail("demo server", e.description);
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

    QMdiArea& area() { return *m_area; }
    lv::RecordingMessageSink& sink() { return m_sink; }

private:
    QTemporaryDir m_scratch;
    std::unique_ptr<QApplication> m_app;
    lv::ScopedRecordingMessageSink m_sink;
    std::unique_ptr<QMdiArea> m_area; // made once the application is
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

template <class Window>
void openWindow(benchmark::State& state)
{
    DemoSession& s = session();
    const int boxesBefore = s.sink().count();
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
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());

        state.PauseTiming();
        window->removeEventFilter(&watch);
        frame->close(); // deleted on close
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // A box while opening means the window did not load as it should.
    if (s.sink().count() != boxesBefore)
        state.SkipWithError("a message box was shown while opening");
}

BENCHMARK(openWindow<frmFiltrosProdutos>)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(openWindow<frmFiltrosClientes>)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(openWindow<frmFiltrosMovProduto>)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(openWindow<frmPedidos>)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(openWindow<frmLOG>)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(openWindow<frmConfig>)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
