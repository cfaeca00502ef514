/*
 * Checks that lv::ui::loadPlacement and lv::ui::savePlacement keep a window's geometry in settings
 * as twips, under the object name, at 15 twips per pixel as the expected numbers show. The first
 * argument is the widget carrying the name; the second is the widget whose geometry is set and
 * measured, which for an MDI window is its sub-window. A load falls back to defaults when nothing
 * is stored, and a save right after a load must write back the same numbers.
 */
#include "toolkit/ui/WindowPlacement.h"

#include "platform/Settings.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

TEST(WindowPlacement, DefaultsFirstThenWhatWasSaved)
{
    QWidget window;
    window.setObjectName(u"frmPlacementTest"_s);
    window.resize(400, 100);
    lv::ui::loadPlacement(window, window);
    // With nothing stored the height comes from 7260 twips, which is 484 pixels, and the window
    // goes to the origin.
    EXPECT_EQ(window.height(), 7260 / 15);
    EXPECT_EQ(window.pos(), QPoint(0, 0));

    window.setGeometry(30, 45, 400, 300);
    lv::ui::savePlacement(window, window);
    const QString app = lv::settings::applicationName();
    // 300 pixels high is stored as 4500 twips, and x = 30 as 450 twips.
    EXPECT_EQ(lv::settings::get(app, u"frmPlacementTest"_s, u"Me_Height"_s), u"4500"_s);
    EXPECT_EQ(lv::settings::get(app, u"frmPlacementTest"_s, u"Me_Left"_s), u"450"_s);

    QWidget again;
    again.setObjectName(u"frmPlacementTest"_s);
    // Stored values win over the defaults passed here.
    lv::ui::loadPlacement(again, again, {5025, 0, 0});
    EXPECT_EQ(again.height(), 300);
    EXPECT_EQ(again.pos(), QPoint(30, 45));
}

// What is read comes back as the same numbers when it is written, for a
// window standing alone (whose caption and border come with showing) and for
// an MDI sub-window.
TEST(WindowPlacement, ASaveAfterALoadWritesTheSameNumbers)
{
    const QString app = lv::settings::applicationName();
    const QString section = u"frmPlacementRoundTrip"_s;
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    const struct {
        const char* what;
        bool inArea;
    } cases[] = {{"top-level window", false}, {"MDI sub-window", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString kept[] = {u"6000"_s, u"450"_s, u"300"_s};
        lv::settings::save(app, section, u"Me_Height"_s, kept[0]);
        lv::settings::save(app, section, u"Me_Top"_s, kept[1]);
        lv::settings::save(app, section, u"Me_Left"_s, kept[2]);
        // The second round loads what the first round saved, so drift in either direction would
        // show up.
        for (int round = 0; round < 2; ++round) {
            auto window = std::make_unique<QWidget>();
            window->setObjectName(section);
            window->resize(400, 100);
            QWidget* named = window.get();
            // For the MDI case, release hands the window to the sub-window, which is deleted
            // explicitly at the end of the round; a top-level window is freed by the unique_ptr.
            QWidget* frame = c.inArea ? area.addSubWindow(window.release()) : named;
            lv::ui::loadPlacement(*named, *frame);
            frame->show();
            // Saving only after the window is exposed means the save measures it as actually
            // shown.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
            lv::ui::savePlacement(*named, *frame);
            EXPECT_EQ(lv::settings::get(app, section, u"Me_Height"_s), kept[0]);
            EXPECT_EQ(lv::settings::get(app, section, u"Me_Top"_s), kept[1]);
            EXPECT_EQ(lv::settings::get(app, section, u"Me_Left"_s), kept[2]);
            if (c.inArea)
                delete frame;
        }
    }
}

} // namespace
