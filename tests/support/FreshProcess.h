#pragma once

// Resident memory measured in a fresh process with the program's memory
// settings, so that what an earlier case left in the heap cannot hide or fake
// a result. For programs built without the sanitizers, whose allocator would
// stand in for the C library's.
#include "platform/FreshMemory.h"

#include <cstdio>
#include <cstdlib>

namespace lv::test {

inline constexpr std::size_t MiB = std::size_t{1} << 20;

// Runs in the child of a death test: exits 0 when check(before, after) holds
// for the memory held before and after the job, and prints the figures
// otherwise. setUp runs before the first measure and is not counted. The
// child ends without running destructors: what the job left is measured.
template <typename SetUp, typename Job, typename Check>
[[noreturn]] void inFreshProcess(SetUp setUp, Job job, Check check)
{
    lv::memory::keepFreedMemory();
    setUp();
    const std::size_t before = lv::memory::residentBytes();
    job();
    const std::size_t after = lv::memory::residentBytes();
    const bool ok = before > 0 && check(before, after);
    if (!ok)
        std::fprintf(stderr, "before %zu KiB, after %zu KiB\n", before / 1024, after / 1024);
    std::_Exit(ok ? 0 : 1);
}

template <typename Job, typename Check>
[[noreturn]] void inFreshProcess(Job job, Check check)
{
    inFreshProcess([] {}, job, check);
}

inline bool nearBefore(std::size_t before, std::size_t after)
{
    return after <= 2 * before + 8 * MiB;
}

} // namespace lv::test
