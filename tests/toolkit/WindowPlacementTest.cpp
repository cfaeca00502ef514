#include "toolkit/ui/WindowPlacement.h"

#include "platform/Settings.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(WindowPlacement, DefaultsFirstThenWhatWasSaved)
{
    QWidget window;
    window.setObjectName(u"frmPlacementTest"_s);
    window.resize(400, 100);
    lv::ui::loadPlacement(window, window);
    EXPECT_EQ(window.height(), 7260 / 15);
    EXPECT_EQ(window.pos(), QPoint(0, 0));

    window.setGeometry(30, 45, 400, 300);
    lv::ui::savePlacement(window, window);
    const QString app = lv::settings::applicationName();
    EXPECT_EQ(lv::settings::get(app, u"frmPlacementTest"_s, u"Me_Height"_s), u"4500"_s);
    EXPECT_EQ(lv::settings::get(app, u"frmPlacementTest"_s, u"Me_Left"_s), u"450"_s);

    QWidget again;
    again.setObjectName(u"frmPlacementTest"_s);
    lv::ui::loadPlacement(again, again, {5025, 0, 0});
    EXPECT_EQ(again.height(), 300);
    EXPECT_EQ(again.pos(), QPoint(30, 45));
}

} // namespace
