#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>

// The program's clock: every "today" and "now" of the logic comes from here so
// that tests can fix the date and time.
namespace lv::clock {

// Local date and time (the fixed ones while a test clock is set).
QDate today();
QDateTime now();

// Sets a test clock: `frozen` keeps `at` until changed; otherwise the clock
// starts at `at` and runs on with the real time. nullopt restores the real clock.
void setTestClock(std::optional<QDateTime> at, bool frozen = true);

// Fixes the clock while it lives and puts the previous clock back.
//
//   lv::clock::ScopedTestClock clock(QDateTime(QDate(2024, 2, 29), QTime(10, 0)));
//   clock.advanceSeconds(90);
class ScopedTestClock {
public:
    explicit ScopedTestClock(const QDateTime& at, bool frozen = true);
    ~ScopedTestClock();
    ScopedTestClock(const ScopedTestClock&) = delete;
    ScopedTestClock& operator=(const ScopedTestClock&) = delete;

    // Moves the clock to another moment (keeping whether it runs).
    void set(const QDateTime& at);
    void advanceSeconds(qint64 seconds);
    void advanceDays(qint64 days);

private:
    std::optional<QDateTime> m_previousAt;
    bool m_previousFrozen = true;
    bool m_frozen;
};

// Milliseconds on a clock that only runs forward, for waits: setting the
// date (or a test clock) does not move it.
qint64 monotonicMs();

// Tests give the monotonic clock a source of their own; an empty one restores
// the steady clock. Returns the source it replaces.
using MonotonicSource = std::function<qint64()>;
MonotonicSource setMonotonicSource(MonotonicSource source);

} // namespace lv::clock
