/*
 * Tests the lv::clock seam. By default now and today follow the system clock. A ScopedTestClock
 * substitutes a frozen or running time for its lifetime and restores the previous clock when
 * destroyed, so scopes nest like a stack. The monotonic millisecond counter ignores test clocks;
 * it is replaced only through setMonotonicSource, which returns the previous source so the caller
 * can restore it.
 */
#include "platform/Clock.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace lv;

TEST(Clock, RealClockByDefault)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = clock::now();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    // The date may roll over between the two readings near midnight, so either date is accepted.
    EXPECT_TRUE(clock::today() == before.date() || clock::today() == after.date());
}

TEST(Clock, ScopedFrozenClockFixesTodayAndNow)
{
    const QDateTime fixed(QDate(2024, 2, 29), QTime(23, 59, 58));
    {
        clock::ScopedTestClock testClock(fixed);
        EXPECT_EQ(clock::now(), fixed);
        EXPECT_EQ(clock::today(), QDate(2024, 2, 29));
        QThread::msleep(20);
        EXPECT_EQ(clock::now(), fixed) << "frozen";
        // 23:59:58 plus two seconds crosses midnight into 1 March, since 2024 is a leap year.
        testClock.advanceSeconds(2);
        EXPECT_EQ(clock::today(), QDate(2024, 3, 1));
        // 2024-03-01 00:00:00 minus one day gives midnight on 29 February.
        testClock.advanceDays(-1);
        EXPECT_EQ(clock::now(), QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0)));
        testClock.set(QDateTime(QDate(1999, 12, 31), QTime(12, 0)));
        EXPECT_EQ(clock::today(), QDate(1999, 12, 31));
    }
    EXPECT_GT(clock::today().year(), 2000) << "the real clock is back";
}

TEST(Clock, RunningTestClockMovesOn)
{
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0));
    clock::ScopedTestClock testClock(start, /*frozen=*/false);
    QThread::msleep(30);
    const QDateTime later = clock::now();
    // The lower bound leaves 5 ms of slack under the 30 ms sleep; the upper bound only rules out a
    // jump.
    EXPECT_GE(start.msecsTo(later), 25);
    EXPECT_LT(start.msecsTo(later), 60000);
}

TEST(Clock, NestedClocksRestoreTheOuterOne)
{
    const QDateTime outer(QDate(2021, 6, 1), QTime(9, 0));
    clock::ScopedTestClock outerClock(outer);
    {
        clock::ScopedTestClock innerClock(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
        EXPECT_EQ(clock::today(), QDate(2030, 1, 1));
    }
    // The inner clock's destructor brought back the outer frozen time, not the real clock.
    EXPECT_EQ(clock::now(), outer);
}

} // namespace

TEST(Clock, TheMonotonicClockIgnoresTheDateAndTakesATestSource)
{
    const qint64 before = lv::clock::monotonicMs();
    {
        lv::clock::ScopedTestClock setBack(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
        // Setting the date back to 2001 does not move the monotonic value backwards.
        EXPECT_GE(lv::clock::monotonicMs(), before);
    }
    const lv::clock::MonotonicSource previous = lv::clock::setMonotonicSource([] { return qint64(42); });
    EXPECT_EQ(lv::clock::monotonicMs(), 42);
    // Without restoring the saved source, later readings would stay at a constant 42.
    lv::clock::setMonotonicSource(previous);
    EXPECT_GE(lv::clock::monotonicMs(), before);
}
