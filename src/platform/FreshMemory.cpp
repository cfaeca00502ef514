#include "platform/FreshMemory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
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
    constexpr int kKeptBytes = 256 << 20;
    // Large blocks come from the heap, where a freed one is reused, and the
    // heap's free top goes back to the system only beyond kKeptBytes.
    static_cast<void>(mallopt(M_MMAP_MAX, 0));
    static_cast<void>(mallopt(M_TRIM_THRESHOLD, kKeptBytes));
#endif
}

} // namespace lv::memory
