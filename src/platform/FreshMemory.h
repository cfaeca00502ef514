#pragma once

#include <cstddef>

namespace lv::memory {

// Touching fresh memory is costly where the program runs (each 4 KiB page
// is a fault, and the virtual machine backs it lazily): for a large buffer
// about to be written whole, ask for large pages so that one fault covers
// 2 MiB. A hint only; where it is not available nothing happens.
void prepareForWholeWrite(void* data, std::size_t size);

// Called once at start, before anything large is allocated. By default the
// C library maps every block from 128 KiB up fresh from the system and unmaps
// it when freed, so each result of a few MiB (a cipher or hex text) pays for
// fresh pages again, several times the work that fills them. Blocks below
// kLargeBlock come from the heap instead, where a freed one serves the next
// result warm; blocks from kLargeBlock up are still mapped and go back to the
// system when freed, so one large job does not leave the process holding its
// memory. It lies just above the hex text of an 8 MiB text (32 MiB, or 64 MiB
// and a few hundred bytes where the cipher works on the text's UTF-16):
// mapped fresh on each call, such a result cost more than its cipher. What a
// large job leaves below it goes back when the job ends (LargeJob).
// Nothing happens where the C library has no such settings.
inline constexpr std::size_t kLargeBlock = std::size_t{65} << 20;
void keepFreedMemory();

// A job over `bytes` of data (a text or file a cipher works whole). When a
// large one ends (kLargeJob and up), the heap's free memory goes back to the
// system, wherever it lies: what such a job freed would otherwise stay with
// the process until it exits. Smaller jobs keep it for the next one.
inline constexpr std::size_t kLargeJob = std::size_t{16} << 20;
class LargeJob {
public:
    explicit LargeJob(std::size_t bytes = 0)
        : m_bytes(bytes)
    {
    }
    ~LargeJob();
    LargeJob(const LargeJob&) = delete;
    LargeJob& operator=(const LargeJob&) = delete;

    void setSize(std::size_t bytes) { m_bytes = bytes; }

private:
    std::size_t m_bytes;
};

// Gives the heap's free memory back to the system now.
void releaseFreedMemory();

// The memory the process holds now (resident pages), in bytes; 0 where the
// system cannot say.
std::size_t residentBytes();

// The most the process has held since it started or since the last
// resetPeakResident(), in bytes; 0 where the system cannot say.
std::size_t peakResidentBytes();
void resetPeakResident();

} // namespace lv::memory
