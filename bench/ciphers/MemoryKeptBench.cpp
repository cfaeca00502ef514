// What a cipher job leaves resident, with the program's memory settings (the
// benchmarks' main sets them as the program does): the process's resident
// memory before a job and after it, once its texts are gone. Each size runs
// in a fresh process when the benchmark is filtered to it; in one run the
// sizes follow each other, the smaller first. Counters in MB, and
// after_vs_before. The process first holds what the program holds after
// login (about 37 MB in blocks of every size, written), as a ratio to an
// empty process's few MB says little.
#include "ciphers/clsEncripta.h"
#include "platform/CodePage.h"
#include "platform/FreshMemory.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

double residentMB()
{
    return double(lv::memory::residentBytes()) / 1e6;
}

// Encrypts a text of `bytes` characters to hex through the selector and
// decrypts it back, as a caller of the program does; every text is freed.
void cipherJob(std::size_t bytes)
{
    QString plain;
    {
        std::mt19937 rng(static_cast<unsigned>(bytes));
        std::vector<std::uint8_t> data(bytes);
        for (auto& b : data)
            b = static_cast<std::uint8_t>(rng());
        plain = lv::codepage::toText(data);
    }
    clsEncripta selector;
    const QString key = QStringLiteral("chave-de-ensaio!");
    const QString hex = selector.Encripta(0, key, plain);
    const QString back = selector.Desencripta(0, key, hex);
    if (back != plain)
        std::fprintf(stderr, "the text did not come back\n");
}

// The program's own memory after login, held until the process ends.
void holdProgramMemory()
{
    static std::vector<std::unique_ptr<char[]>> held;
    if (!held.empty())
        return;
    constexpr std::size_t kProgram = std::size_t{37} << 20;
    std::mt19937 rng(37);
    std::size_t total = 0;
    while (total < kProgram) {
        // Mostly small blocks, some of a few hundred KiB.
        const std::size_t size = rng() % 8 == 0 ? 64 * 1024 + rng() % (512 * 1024) : 32 + rng() % 4096;
        held.push_back(std::make_unique<char[]>(size)); // zeroed: written
        total += size;
    }
}

void BM_ResidentAfterACipherJob(benchmark::State& state)
{
    const auto bytes = static_cast<std::size_t>(state.range(0)) << 20;
    holdProgramMemory();
    double before = 0;
    double after = 0;
    for (auto _ : state) {
        before = residentMB();
        cipherJob(bytes);
        after = residentMB();
    }
    state.counters["before_MB"] = before;
    state.counters["after_MB"] = after;
    state.counters["after_vs_before"] = after / before;
}

BENCHMARK(BM_ResidentAfterACipherJob)->Arg(1)->Arg(8)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
