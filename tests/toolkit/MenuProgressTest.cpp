/*
 * Tests the menu progress bar that PelkToolkit's prgMenu and prgMenu_Value drive through whatever
 * lv::MenuProgressBar is installed. prgMenu shows or hides the bar and sets its maximum. Each
 * prgMenu_Value step advances it, and only at a whole tenth, as decided by
 * lv::progress::atWholeTenth, does it repaint and let pending events run. The fixture installs a
 * fresh RecordingBar for each test and uninstalls it afterwards. The QPointer lets a test notice
 * when events delete the bar while steps are still going.
 */
#include "toolkit/MenuProgress.h"

#include "toolkit/PelkToolkit.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bar that records the steps at which it was repainted.
class RecordingBar final : public lv::MenuProgressBar {
public:
    bool isShown() const override { return m_shown; }
    void setShown(bool shown) override { m_shown = shown; }
    qint32 value() const override { return m_value; }
    void setValue(qint32 value) override { m_value = value; }
    qint32 maximum() const override { return m_maximum; }
    void setMaximum(qint32 maximum) override { m_maximum = maximum; }
    // Records the bar's value at each repaint, so a test can compare the exact steps that were
    // drawn.
    void repaintNow() override { repaintedAt.push_back(m_value); }

    std::vector<qint32> repaintedAt;

private:
    bool m_shown = false;
    qint32 m_value = 0;
    qint32 m_maximum = 100;
};

class MenuProgress : public ::testing::Test {
protected:
    void SetUp() override { lv::installMenuProgressBar(bar); }
    void TearDown() override
    {
        lv::installMenuProgressBar(nullptr);
        // If the test already destroyed the bar, the QPointer is null here and the delete does
        // nothing.
        delete bar.data();
    }

    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            pelk.prgMenu_Value();
    }

    // The QPointer clears itself when the bar is deleted, which the destroyed-bar test relies on.
    QPointer<RecordingBar> bar = new RecordingBar;
    lv::PelkToolkit pelk;
};

// A step counts only when its percentage, taken to two decimals, is a multiple of ten strictly
// between 0 and 100. For example, 2 of 20 is 10.00% and counts, while 1 of 3 (33.33%), 20 of 20
// (100%) and any maximum of zero or below do not.
TEST(MenuProgressTenths, OnlyPercentagesThatRoundToAWholeTenthCount)
{
    const struct {
        qint32 value, maximum;
        bool tenth;
    } cases[] = {
        {2, 20, true},     {10, 20, true},   {18, 20, true},
        {20, 20, false},   // 100 is no tenth
        {0, 20, false},    {1, 3, false},    {2, 3, false},
        {1, 7, false},     {1, 10, true},    {9, 10, true},
        {1, 0, false},     {5, -10, false},
        // 1000 / 9999 = 10.001%, two decimals: 10.00
        {1000, 9999, true},
        // 1001 / 10000 = 10.01%
        {1001, 10000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.maximum);
        EXPECT_EQ(lv::progress::atWholeTenth(c.value, c.maximum), c.tenth);
    }
}

// A count of zero hides the bar even when true is passed.
TEST_F(MenuProgress, ShowsAnEmptyBarWithTheCountAsMaximumOnlyForACountAboveZero)
{
    bar->setValue(7);
    pelk.prgMenu(true, 20);
    EXPECT_TRUE(bar->isShown());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maximum(), 20);

    pelk.prgMenu(true, 0);
    EXPECT_FALSE(bar->isShown());
    pelk.prgMenu(true, 20);
    pelk.prgMenu(false, 20);
    EXPECT_FALSE(bar->isShown()) << "prgMenu with false is how a caller hides the bar";
}

// Of the twenty steps, only values 2 to 18 land on 10% to 90%. The twentieth is 100% and does not
// repaint, and a step past the end leaves the value at 20.
TEST_F(MenuProgress, TwentyStepsRepaintAtEveryTenthAndAStepPastTheEndLeavesTheBarFull)
{
    pelk.prgMenu(true, 20);
    steps(20);
    EXPECT_EQ(bar->repaintedAt, (std::vector<qint32>{2, 4, 6, 8, 10, 12, 14, 16, 18}));
    pelk.prgMenu_Value();
    EXPECT_EQ(bar->value(), 20);
    EXPECT_EQ(bar->repaintedAt.size(), 9u);

    bar->repaintedAt.clear();
    pelk.prgMenu(true, 3);
    steps(3);
    EXPECT_TRUE(bar->repaintedAt.empty()) << "no step of three lands on a whole tenth";
}

// With the bar hidden, steps change neither its value nor its repaints.
TEST_F(MenuProgress, AHiddenBarIsNotStepped)
{
    pelk.prgMenu(false, 0);
    steps(5);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(bar->repaintedAt.empty());
}

TEST_F(MenuProgress, LetsPendingEventsRunOnlyAtAWholeTenth)
{
    pelk.prgMenu(true, 10);
    int ran = 0;
    QMetaObject::invokeMethod(bar, [&] { ++ran; }, Qt::QueuedConnection);
    pelk.prgMenu_Value();
    EXPECT_EQ(ran, 1) << "the step to 10% lets the queued call run";

    pelk.prgMenu(true, 3);
    QMetaObject::invokeMethod(bar, [&] { ++ran; }, Qt::QueuedConnection);
    pelk.prgMenu_Value();
    EXPECT_EQ(ran, 1) << "33% is no tenth: nothing runs";
    // This flushes the second queued lambda, which captures the local ran by reference, before the
    // test returns.
    QCoreApplication::processEvents();
}

TEST_F(MenuProgress, ABarDestroyedWhileEventsRunEndsTheCallersLoopQuietly)
{
    pelk.prgMenu(true, 20);
    // A log-off in the middle of the caller's loop takes the bar away.
    QObject target;
    // The deletion is queued, so it runs at the first whole-tenth step, value 2 of 20. The
    // remaining steps and the hide then run with no bar at all.
    QMetaObject::invokeMethod(&target, [this] { delete bar.data(); }, Qt::QueuedConnection);
    steps(20);
    pelk.prgMenu(false, 0);
    EXPECT_TRUE(bar.isNull());
    EXPECT_EQ(lv::menuProgressBar(), nullptr);
}

// With no bar installed, showing and stepping must do nothing rather than crash.
TEST(MenuProgressUninstalled, WithoutABarNothingHappens)
{
    lv::installMenuProgressBar(nullptr);
    lv::PelkToolkit pelk;
    pelk.prgMenu(true, 5);
    pelk.prgMenu_Value();
    EXPECT_EQ(lv::menuProgressBar(), nullptr);
}

} // namespace
