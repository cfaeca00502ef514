/*
 * Tests the pure layout arithmetic behind the message box. labelHeight maps message length to a
 * label height in steps. layoutFor combines the message, two button captions, a flag that hides
 * the second choice when false, and optional link text into a Layout of positions and sizes. Every
 * expected value is a fixed number, so any change to these constants shows up here.
 */
#include "toolkit/MsgBoxLayout.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::msgbox;

namespace {

// The steps are: up to 44 characters gives 600, up to 100 gives 800, up to 200 gives 1200, up to
// 500 gives 2000, and above 500 gives 855.
TEST(MsgBoxLayout, LabelHeightFollowsTheMessageLength)
{
    const struct {
        qsizetype length;
        int height;
    } cases[] = {{0, 600},    {44, 600},   {45, 800},   {100, 800}, {101, 1200},
                 {200, 1200}, {201, 2000}, {500, 2000}, {501, 855}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(labelHeight(c.length), c.height);
        // The whole layout counts untrimmed characters.
        EXPECT_EQ(layoutFor(QString(c.length, u' '), u"&Sim"_s, u"&Não"_s, true, {}).labelHeight, c.height);
    }
}

// The box height is buttonTop plus buttonHeight plus 600, here 870 + 400 + 600 = 1870.
TEST(MsgBoxLayout, SaveQuestionGivesTheDesignedBox)
{
    const Layout at = layoutFor(u"Confirma a Gravação?"_s, u"&Sim"_s, u"&Não"_s, false, {});
    EXPECT_EQ(at.labelHeight, 600);
    EXPECT_EQ(at.buttonTop, 870);
    EXPECT_EQ(at.buttonHeight, 400);
    EXPECT_EQ(at.boxHeight, 1870);
    EXPECT_FALSE(at.showsLink);
}

// A caption of 19 characters on either button raises the shared button height from 400 to 680,
// giving a box of 2150.
TEST(MsgBoxLayout, CaptionsLongerThan18CharactersMakeEveryButtonTaller)
{
    const QString eighteen(18, u'x');
    const QString nineteen(19, u'x');
    EXPECT_EQ(layoutFor(u"?"_s, eighteen, eighteen, true, {}).buttonHeight, 400);
    EXPECT_EQ(layoutFor(u"?"_s, nineteen, u"&Não"_s, true, {}).buttonHeight, 680);
    const Layout tall = layoutFor(u"?"_s, u"&Sim"_s, nineteen, true, {});
    EXPECT_EQ(tall.buttonHeight, 680);
    EXPECT_EQ(tall.boxHeight, 870 + 680 + 600);
}

TEST(MsgBoxLayout, SecondButtonEndsFlushWithTheMessageWhenCancelIsHidden)
{
    EXPECT_EQ(layoutFor(u"?"_s, u"&Sim"_s, u"&Não"_s, true, {}).secondButtonLeft, 2040);
    const int alone = layoutFor(u"?"_s, u"&Sim"_s, u"&Não"_s, false, {}).secondButtonLeft;
    EXPECT_EQ(alone + kButtonWidth, kLabelLeft + kLabelWidth);
}

// Link text of only blanks shows no link. Otherwise the box grows by 500 up to 80 characters, by
// 650 up to 120, and by 900 beyond that, while the link line and label keep fixed positions.
TEST(MsgBoxLayout, LinkTextGrowsTheBoxByItsLength)
{
    EXPECT_FALSE(layoutFor(u"?"_s, u"&Sim"_s, u"&Não"_s, true, u"   "_s).showsLink);

    const struct {
        qsizetype length;
        int growth;
    } cases[] = {{1, 500}, {80, 500}, {81, 650}, {120, 650}, {121, 900}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const Layout at = layoutFor(u"Confirma a Gravação?"_s, u"&Sim"_s, u"&Não"_s, true, QString(c.length, u'l'));
        EXPECT_TRUE(at.showsLink);
        EXPECT_EQ(at.boxHeight, 1870 + c.growth);
        EXPECT_EQ(at.linkLineY, 1420);
        EXPECT_EQ(at.linkLineRight, 5775);
        EXPECT_EQ(at.linkLabelTop, 1490);
        EXPECT_EQ(at.linkLabelWidth, 5655);
    }
}

} // namespace
