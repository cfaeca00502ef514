#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace lv::ciphers {

// The `Progress` event of a cipher class: one listener, called synchronously
// inside the member that does the work. Most classes report a 32-bit
// percentage; Serpent's is 16-bit.
template <typename Percent>
class BasicProgressEvent {
public:
    using Handler = std::function<void(Percent percent)>;

    void connect(Handler handler) { m_handler = std::move(handler); }
    bool connected() const { return static_cast<bool>(m_handler); }
    void operator()(Percent percent) const
    {
        if (m_handler)
            m_handler(percent);
    }

private:
    Handler m_handler;
};

using ProgressEvent = BasicProgressEvent<std::int32_t>;

// Percentages of one pass over `total` bytes: 0 after the first block, then
// a report roughly every further percent, then a single 100 at the end.
// With no listener there is nothing to work out: no block is reported.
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
