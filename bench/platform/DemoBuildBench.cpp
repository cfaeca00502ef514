// Building the demo and fixture server: every test process builds it once,
// so its time is added to every test suite.
#include "platform/demo/DemoServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

void BM_BuildDemoServer(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "platform_bench";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        if (lv::demo::buildDemoServer(dir.filePath(u"server"_s)).isError())
            state.SkipWithError("the demo server could not be built");
    }
}

} // namespace

BENCHMARK(BM_BuildDemoServer)->Unit(benchmark::kMillisecond)->Iterations(5);
