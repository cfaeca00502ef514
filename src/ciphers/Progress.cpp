#include "ciphers/Progress.h"

#include <cmath>
#include <limits>

namespace lv::ciphers {

ProgressTracker::ProgressTracker(std::size_t total, const ProgressEvent& event)
    : m_total(total)
    , m_event(event)
    , m_threshold(event.connected() ? 0 : std::numeric_limits<std::size_t>::max())
{
}

void ProgressTracker::report(std::size_t offset)
{
    // This arithmetic order fixes the values listeners see
    // (0, 50, 100 for two blocks).
    m_percent = static_cast<std::int32_t>(static_cast<double>(offset) / static_cast<double>(m_total) * 100.0);
    const double next = (m_percent + 1) / 100.0 * static_cast<double>(m_total) + 1.0;
    m_threshold = static_cast<std::size_t>(std::nearbyint(next)); // ties to even
    m_event(m_percent);
}

void ProgressTracker::finish()
{
    if (m_percent != 100) {
        m_percent = 100;
        m_event(100);
    }
}

} // namespace lv::ciphers
