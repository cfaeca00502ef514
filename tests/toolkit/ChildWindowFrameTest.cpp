/*
 * Tests ChildWindowFrame, which ties a window to the QMdiSubWindow holding it. It keeps the frame
 * at a width and minimum height given in twips, gives a newly adopted sub-window its flags, and
 * loads the stored top, left and height once and saves them back in twips. Each test shows a
 * QMdiArea, adds the window and deletes the sub-window at the end, which deletes the window inside
 * it as well.
 */
#include "toolkit/ui/ChildWindowFrame.h"

#include "platform/Settings.h"
#include "platform/ui/ScreenTwips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Option = lv::ui::ChildWindowFrame::Option;

constexpr int kWidth = 6000;
constexpr int kMinHeight = 4500;
// Width and minimum height in twips; pixels() turns them into the sizes the sub-window is checked
// against.
constexpr lv::ui::FrameSize kSize{.width = kWidth, .minHeight = kMinHeight};

QSize pixels(int width, int height)
{
    // Twips convert with separate X and Y factors.
    return {lv::twips::toPixelsX(width), lv::twips::toPixelsY(height)};
}

// The rule acts on the sub-window, not on the window inside it, and leaves
// a minimised frame as it is: its controls need not move.
TEST(ChildWindowFrame, TheSizeRuleKeepsTheFrameWideAndTallEnough)
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    const struct {
        const char* what;
        QSize given;
        Qt::WindowState state;
        bool fixedSize;
        bool laidOut;
        // laidOut is what keepSize() must return. kept is the expected pixel size: a narrow frame
        // grows to 6000 × 4500 twips, and a wide one is brought back to 6000 twips while keeping
        // its 7000 twips of height.
        QSize kept;
    } cases[] = {
        {"narrow and low", pixels(3000, 2000), Qt::WindowNoState, false, true, pixels(kWidth, kMinHeight)},
        {"wide and tall", pixels(9000, 7000), Qt::WindowNoState, false, true, pixels(kWidth, 7000)},
        {"fixed border", pixels(9000, 7000), Qt::WindowNoState, true, true, pixels(kWidth, 7000)},
        {"minimised", pixels(3000, 2000), Qt::WindowMinimized, false, false, QSize()},
        {"maximised", pixels(3000, 2000), Qt::WindowMaximized, false, false, pixels(3000, 2000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* window = new QWidget;
        // The frame is built before the window has a sub-window; frame() must still return the one
        // addSubWindow creates.
        lv::ui::ChildWindowFrame frame(*window, kSize, std::nullopt,
                                       c.fixedSize ? Option::FixedSize : lv::ui::ChildWindowFrame::Options());
        QMdiSubWindow* subWindow = area.addSubWindow(window);
        subWindow->show();
        subWindow->resize(c.given);
        const QSize before = subWindow->size();
        if (c.state != Qt::WindowNoState)
            subWindow->setWindowState(c.state);
        EXPECT_EQ(&frame.frame(), subWindow);
        // keepSize() is true for a normal frame and false while it is minimised or maximised.
        EXPECT_EQ(frame.keepSize(), c.laidOut);
        if (c.state == Qt::WindowMinimized) {
            EXPECT_TRUE(subWindow->isMinimized());
        } else if (c.state == Qt::WindowMaximized) {
            // Back to normal once the maximising is over, at its old size.
            EXPECT_TRUE(QTest::qWaitFor([subWindow] { return !subWindow->isMaximized(); }));
            EXPECT_EQ(subWindow->size(), before);
        } else {
            EXPECT_EQ(subWindow->size(), c.kept);
            // heightTwips() comes back from the pixel height, e.g. 7000 twips in the wide case.
            EXPECT_EQ(frame.heightTwips(), lv::twips::fromPixelsY(c.kept.height()));
            // FixedSize pins the minimum size to the maximum; without it they differ.
            EXPECT_EQ(subWindow->minimumSize() == subWindow->maximumSize(), c.fixedSize);
        }
        delete subWindow;
    }
}

// Flags given to a shown sub-window would hide it; a window that asks for
// them only while hidden leaves a shown one as it is.
TEST(ChildWindowFrame, GivesANewSubWindowItsFlags)
{
    // A title bar without a control box, the flags the frame is asked to give.
    const Qt::WindowFlags noControlBox = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    QMdiArea area;
    area.show();
    for (const bool whileHidden : {false, true}) {
        SCOPED_TRACE(whileHidden ? "while hidden" : "always");
        for (const bool shown : {false, true}) {
            SCOPED_TRACE(shown ? "shown sub-window" : "hidden sub-window");
            auto* subWindow = new QMdiSubWindow;
            area.addSubWindow(subWindow);
            if (shown)
                subWindow->show();
            const Qt::WindowFlags before = subWindow->windowFlags();
            auto* window = new QWidget;
            lv::ui::ChildWindowFrame frame(*window, kSize, noControlBox,
                                           whileHidden ? Option::FlagsWhileHidden
                                                       : lv::ui::ChildWindowFrame::Options());
            subWindow->setWidget(window);
            EXPECT_TRUE(frame.adoptSubWindow());
            EXPECT_EQ(frame.subWindow(), subWindow);
            // Only a shown sub-window under FlagsWhileHidden keeps the flags it had.
            EXPECT_EQ(subWindow->windowFlags(), shown && whileHidden ? before : noControlBox);
            EXPECT_FALSE(frame.adoptSubWindow());
            delete subWindow;
        }
    }
}

// The stored place is read once: a second show does not undo what the user
// did since.
TEST(ChildWindowFrame, LoadsThePlacementOnceAndSavesTheFrame)
{
    const QString app = lv::settings::applicationName();
    const QString section = u"frmChildFrameTest"_s;
    // Stored values are twips: at the 15 twips a pixel these checks imply, Left 450 and Top 300
    // give (30, 20), and Height 6000 gives 400 pixels.
    lv::settings::save(app, section, u"Me_Height"_s, u"6000"_s);
    lv::settings::save(app, section, u"Me_Top"_s, u"300"_s);
    lv::settings::save(app, section, u"Me_Left"_s, u"450"_s);
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    auto* window = new QWidget;
    // The object name is the settings section the placement is read from and saved to.
    window->setObjectName(section);
    lv::ui::ChildWindowFrame frame(*window, kSize);
    QMdiSubWindow* subWindow = area.addSubWindow(window);
    // placed() stays false until loadPlacement() has run.
    EXPECT_FALSE(frame.placed());
    frame.loadPlacement();
    EXPECT_TRUE(frame.placed());
    EXPECT_EQ(subWindow->pos(), QPoint(30, 20));
    EXPECT_EQ(subWindow->height(), 400);

    subWindow->move(60, 75);
    frame.loadPlacement();
    EXPECT_EQ(subWindow->pos(), QPoint(60, 75));
    frame.savePlacement();
    // Saving turns the moved position back into twips: 75 × 15 = 1125 for Top and 60 × 15 = 900
    // for Left, while the height is saved unchanged.
    EXPECT_EQ(lv::settings::get(app, section, u"Me_Top"_s), u"1125"_s);
    EXPECT_EQ(lv::settings::get(app, section, u"Me_Left"_s), u"900"_s);
    EXPECT_EQ(lv::settings::get(app, section, u"Me_Height"_s), u"6000"_s);
    delete subWindow;
}

} // namespace
