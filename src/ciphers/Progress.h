#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace lv::ciphers {

using ProgressHandler = std::function<void(std::int32_t percent)>;

// The `Progress` event of a cipher class: one listener, called synchronously
// inside the member that does the work.
class ProgressEvent {
public:
    void connect(ProgressHandler handler) { m_handler = std::move(handler); }
    void operator()(std::int32_t percent) const
    {
        if (m_handler)
            m_handler(percent);
    }

private:
    ProgressHandler m_handler;
};

// Percentages of one pass over `total` bytes: 0 after the first block, then
// a report roughly every further percent, then a single 100 at the end.
class ProgressTracker {
public:
    ProgressTracker(std::size_t total, const ProgressEvent& event);

    // Offset of the next block whose completion is reported.
    std::size_t threshold() const { return m_threshold; }
    // Call after the block at `offset` is done and offset >= threshold().
    void report(std::size_t offset);
    void finish();

private:
    std::size_t m_total;
    const ProgressEvent& m_event;
    std::size_t m_threshold = 0;
    std::int32_t m_percent = 0;
};

} // namespace lv::ciphers
