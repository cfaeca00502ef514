#include "platform/FreshMemory.h"

#include <cstdint>
#include <cstdio>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lv::memory {

void prepareForWholeWrite(void* data, std::size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Only whole large pages inside the buffer: nothing around it is touched.
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (start + size) & ~(kLargePage - 1);
    if (last > first)
        static_cast<void>(madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE));
#else
    static_cast<void>(data);
    static_cast<void>(size);
#endif
}

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // A fixed threshold also stops the C library from raising it after a
    // large block is freed, which would keep the next large block in the heap.
    static_cast<void>(mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock)));
    // The heap's free top stays up to this size between jobs; large jobs
    // release the rest when they end (LargeJob).
    static_cast<void>(mallopt(M_TRIM_THRESHOLD, static_cast<int>(kLargeBlock)));
#endif
}

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    static_cast<void>(malloc_trim(0));
#endif
}

std::size_t residentBytes()
{
#if defined(__linux__)
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long size = 0;
    unsigned long resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    const long page = sysconf(_SC_PAGESIZE);
    return read == 2 && page > 0 ? resident * static_cast<std::size_t>(page) : 0;
#else
    return 0;
#endif
}

std::size_t peakResidentBytes()
{
#if defined(__linux__)
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    unsigned long kib = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmHWM: %lu kB", &kib) == 1)
            break;
    }
    std::fclose(f);
    return static_cast<std::size_t>(kib) * 1024;
#else
    return 0;
#endif
}

void resetPeakResident()
{
#if defined(__linux__)
    // "5" resets the peak to what the process holds now.
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
#endif
}

LargeJob::~LargeJob()
{
    if (m_bytes >= kLargeJob)
        releaseFreedMemory();
}

} // namespace lv::memory
