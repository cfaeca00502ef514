/*
 * A process-wide clock that tests can fix or run from a chosen moment, plus a separate monotonic
 * millisecond clock whose source tests can replace; each keeps its state in a function-local
 * static behind its own mutex.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

#include <chrono>
#include <utility>
#include <mutex>

namespace lv::clock {
namespace {

// An empty at means the real clock; frozen and sinceSet only count while at is set.
struct ClockState {
    std::mutex mutex;
    std::optional<QDateTime> at; // the test clock's moment when it was set
    bool frozen = true;
    QElapsedTimer sinceSet;      // for a running test clock
};

ClockState& state()
{
    static ClockState s;
    return s;
}

// The caller holds the mutex. A running clock set to 10:00:00 reads 10:00:01.500 after 1500 ms.
QDateTime currentLocked(ClockState& s)
{
    if (!s.at)
        return QDateTime::currentDateTime();
    if (s.frozen)
        return *s.at;
    return s.at->addMSecs(s.sinceSet.elapsed());
}

} // namespace

QDateTime now()
{
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    return currentLocked(s);
}

QDate today()
{
    return now().date();
}

void setTestClock(std::optional<QDateTime> at, bool frozen)
{
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    s.at = std::move(at);
    s.frozen = frozen;
    s.sinceSet.start();
}

ScopedTestClock::ScopedTestClock(const QDateTime& at, bool frozen) : m_frozen(frozen)
{
    ClockState& s = state();
    std::lock_guard lock(s.mutex);
    // With no test clock active, m_previousAt stays empty and the destructor restores the real
    // clock; an outer running clock is saved at its current moment, so the inner scope's time is
    // not added to it.
    if (s.at) {
        // Nested clocks: the outer one resumes where it stands now.
        m_previousAt = currentLocked(s);
        m_previousFrozen = s.frozen;
    }
    s.at = at;
    s.frozen = frozen;
    s.sinceSet.start();
}

ScopedTestClock::~ScopedTestClock()
{
    setTestClock(m_previousAt, m_previousFrozen);
}

void ScopedTestClock::set(const QDateTime& at)
{
    setTestClock(at, m_frozen);
}

void ScopedTestClock::advanceSeconds(qint64 seconds)
{
    // A frozen 10:00:00 becomes 10:01:30 after advanceSeconds(90).
    setTestClock(now().addSecs(seconds), m_frozen);
}

void ScopedTestClock::advanceDays(qint64 days)
{
    setTestClock(now().addDays(days), m_frozen);
}

namespace {

struct MonotonicState {
    std::mutex mutex;
    MonotonicSource source;
};

MonotonicState& monotonicState()
{
    static MonotonicState s;
    return s;
}

} // namespace

qint64 monotonicMs()
{
    // Copied under the lock and called after it is released, so a source that calls back into
    // monotonicMs or setMonotonicSource does not block on this non-recursive mutex.
    MonotonicSource source;
    {
        MonotonicState& s = monotonicState();
        std::lock_guard lock(s.mutex);
        source = s.source;
    }
    if (source)
        return source();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

MonotonicSource setMonotonicSource(MonotonicSource source)
{
    MonotonicState& s = monotonicState();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.source, std::move(source));
}

} // namespace lv::clock
