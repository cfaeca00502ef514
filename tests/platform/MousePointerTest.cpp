/*
 * Tests the program-wide mouse pointer value and its displays. setMousePointer stores the value
 * and passes it to an optional display callback. HourglassGuard sets Hourglass for its scope and
 * puts Default back on exit, including when an exception unwinds it. The widget display turns the
 * value into a single Qt override cursor, set on the application thread. TearDown removes both
 * displays and resets the value so that no state carries into the next test.
 */
#include "platform/MousePointer.h"
#include "platform/ui/WidgetPointerDisplay.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace lv;

class MousePointerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The displays are removed before the value is reset, so the reset reaches no display.
        removeWidgetPointerDisplay();
        setMousePointerDisplay({});
        setMousePointer(Pointer::Default);
    }
};

void failInsideAGuard()
{
    // The guard's destructor restores Default while the throw below unwinds the stack.
    HourglassGuard guard;
    EXPECT_EQ(mousePointer(), Pointer::Hourglass);
    throw std::runtime_error("database gone");
}

TEST_F(MousePointerTest, GuardRestoresTheDefaultOnNormalExit)
{
    EXPECT_EQ(mousePointer(), Pointer::Default);
    {
        HourglassGuard guard;
        EXPECT_EQ(mousePointer(), Pointer::Hourglass);
    }
    EXPECT_EQ(mousePointer(), Pointer::Default);
    EXPECT_EQ(static_cast<int>(Pointer::Hourglass), 11);
}

TEST_F(MousePointerTest, GuardRestoresTheDefaultWhenAnErrorLeavesTheScope)
{
    EXPECT_THROW(failInsideAGuard(), std::runtime_error);
    EXPECT_EQ(mousePointer(), Pointer::Default);
}

TEST_F(MousePointerTest, DisplaySeesEveryValueAndTheCurrentOneWhenInstalled)
{
    setMousePointer(Pointer::Hourglass);
    std::vector<Pointer> shown;
    // Installing a display calls it once at once with the current value.
    setMousePointerDisplay([&](Pointer p) { shown.push_back(p); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], Pointer::Hourglass);
    setMousePointer(Pointer::Default);
    {
        HourglassGuard guard;
    }
    // The sequence is Hourglass from the install, Default from the set, then the guard's Hourglass
    // and Default.
    EXPECT_EQ(shown, (std::vector<Pointer>{Pointer::Hourglass, Pointer::Default, Pointer::Hourglass, Pointer::Default}));
    setMousePointerDisplay({});
    setMousePointer(Pointer::Hourglass); // no display any more: nothing called
    EXPECT_EQ(shown.size(), 4u);
}

TEST_F(MousePointerTest, WidgetDisplayShowsOneWaitCursorWithoutStacking)
{
    installWidgetPointerDisplay();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    setMousePointer(Pointer::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Repeated Hourglass values push no further overrides, so a single Default clears the cursor.
    setMousePointer(Pointer::Hourglass);
    setMousePointer(Pointer::Hourglass);
    setMousePointer(Pointer::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one restore takes the only override away";
    setMousePointer(Pointer::Default);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    EXPECT_THROW(failInsideAGuard(), std::runtime_error);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(MousePointerTest, RemovingTheWidgetDisplayTakesTheWaitCursorAway)
{
    installWidgetPointerDisplay();
    setMousePointer(Pointer::Hourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    removeWidgetPointerDisplay();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Removing the display clears the cursor but leaves the stored value untouched.
    EXPECT_EQ(mousePointer(), Pointer::Hourglass) << "the value itself stays";
    setMousePointer(Pointer::Default);
}

TEST_F(MousePointerTest, WidgetDisplayCarriesCallsFromOtherThreadsToTheApplicationThread)
{
    installWidgetPointerDisplay();
    // The value changes at once on the worker thread. The cursor changes only after the
    // application thread handles the forwarded call, hence the waits with a timeout.
    std::thread worker([] { setMousePointer(Pointer::Hourglass); });
    worker.join();
    EXPECT_EQ(mousePointer(), Pointer::Hourglass);
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::overrideCursor() != nullptr, 2000);
    std::thread back([] { setMousePointer(Pointer::Default); });
    back.join();
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::overrideCursor() == nullptr, 2000);
}

} // namespace
