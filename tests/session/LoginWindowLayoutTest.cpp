/*
 * Checks the login window's layout and remembered-settings helpers without building a window.
 * layoutFor raises any asked height below 5025 to 5025 and moves the list height and button frame
 * by the same amount. For example, 7260 is 2235 over the minimum, so the list is 2025+2235=4260
 * and the button frame top is 3310+2235=5545. The remembered values round-trip through a settings
 * file in a temporary directory.
 */
#include "session/LoginWindow.h"

#include "platform/Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace loginwindow = lv::session::loginwindow;

namespace {

TEST(LoginWindowLayout, HeightHasAMinimumAndTheListAndButtonsFollowIt)
{
    const struct {
        int asked;
        loginwindow::Layout expected;
    } cases[] = {
        {0, {5025, 2025, 3310}},
        {5024, {5025, 2025, 3310}},
        {5025, {5025, 2025, 3310}},
        {7260, {7260, 4260, 5545}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const loginwindow::Layout layout = loginwindow::layoutFor(c.asked);
        EXPECT_EQ(layout.height, c.expected.height);
        EXPECT_EQ(layout.listHeight, c.expected.listHeight);
        EXPECT_EQ(layout.buttonFrameTop, c.expected.buttonFrameTop);
    }
}

TEST(LoginWindowLayout, RemembersServerLoginAndHeight)
{
    QTemporaryDir dir;
    lv::settings::setStorePath(dir.filePath(u"settings.ini"_s));
    const loginwindow::Remembered nothingYet = loginwindow::readRemembered();
    EXPECT_TRUE(nothingYet.server.isEmpty());
    EXPECT_TRUE(nothingYet.login.isEmpty());
    EXPECT_EQ(nothingYet.height, 5025);

    loginwindow::saveRemembered({u"srv\\inst"_s, u"joana"_s, 6120});
    const loginwindow::Remembered back = loginwindow::readRemembered();
    EXPECT_EQ(back.server, u"srv\\inst"_s);
    EXPECT_EQ(back.login, u"joana"_s);
    EXPECT_EQ(back.height, 6120);

    // A stored height that is not a number falls back to 5025.
    lv::settings::save(lv::settings::applicationName(), u"frmLogin"_s, u"Me_Height"_s, u"alto"_s);
    EXPECT_EQ(loginwindow::readRemembered().height, 5025);
    // Resets the store path so later tests do not write into the removed directory.
    lv::settings::setStorePath(QString());
}

} // namespace
