// The benchmarks' main: the process runs with the program's memory settings,
// so the figures are those of the program.
#include "platform/FreshMemory.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    lv::memory::keepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
