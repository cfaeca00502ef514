/*
 * Tests the geometry behind control frames, in twips. frameAround turns one control's rectangle
 * into rounded shapes and side lines, isFramedName decides by name which controls get a frame, and
 * planFrames lists the numbered frames for a whole window or for one named control.
 */
#include "toolkit/FrameGeometry.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::frames;

namespace lv::frames {
// gtest finds these through argument-dependent lookup, which is why they sit in lv::frames; they
// make a failed comparison print the fields instead of raw bytes.
inline void PrintTo(const TwipRect& r, std::ostream* os)
{
    *os << "{left " << r.left << ", top " << r.top << ", width " << r.width << ", height " << r.height << '}';
}
inline void PrintTo(const TwipLine& l, std::ostream* os)
{
    *os << "{(" << l.x1 << ", " << l.y1 << ") - (" << l.x2 << ", " << l.y2 << ")}";
}
} // namespace lv::frames

namespace {

TEST(FrameGeometry, OneLineBoxGetsOneRoundedRectangle)
{
    // The expected shape is the box grown 20 to the left, 25 upward, 30 wider and 55 taller:
    // 1440-20 = 1420, 480-25 = 455, 5295+30 = 5325, 255+55 = 310.
    const ControlFrame frame = frameAround({1440, 480, 5295, 255});
    ASSERT_EQ(frame.shapes.size(), 1U);
    EXPECT_EQ(frame.shapes[0], (TwipRect{1420, 455, 5325, 310}));
    EXPECT_TRUE(frame.lines.empty());
}

TEST(FrameGeometry, TallListGetsTwoCapsJoinedBySides)
{
    // Top cap 300 high from 455; bottom cap from 480+4695-300 = 4875, 330 high; the left side runs
    // at x 100 from 480 to 4900, the right at 120+3855 = 3975 from 555 to 4975.
    const ControlFrame frame = frameAround({120, 480, 3855, 4695});
    ASSERT_EQ(frame.shapes.size(), 2U);
    EXPECT_EQ(frame.shapes[0], (TwipRect{100, 455, 3885, 300}));
    EXPECT_EQ(frame.shapes[1], (TwipRect{100, 4875, 3885, 330}));
    ASSERT_EQ(frame.lines.size(), 2U);
    EXPECT_EQ(frame.lines[0], (TwipLine{100, 480, 100, 4900}));
    EXPECT_EQ(frame.lines[1], (TwipLine{3975, 555, 3975, 4975}));
}

TEST(FrameGeometry, HeightOf260IsTheLastShortFrame)
{
    // 261 is the first height that needs a second cap.
    EXPECT_EQ(frameAround({0, 0, 100, 260}).shapes.size(), 1U);
    EXPECT_EQ(frameAround({0, 0, 100, 261}).shapes.size(), 2U);
}

TEST(FrameGeometry, NamePrefixDecidesWhichControlsAreFramed)
{
    // The prefix is matched without regard to case (TXTMaiusculas, MthCalendario); a name too
    // short to hold a prefix, and an empty one, are not framed.
    const struct {
        QString name;
        bool framed;
    } cases[] = {
        {u"txtCodigoInterno"_s, true}, {u"lblDescricaoInterno"_s, true}, {u"lvwSituacoes"_s, true},
        {u"imgCalendar"_s, true},      {u"MthCalendario"_s, true},       {u"TXTMaiusculas"_s, true},
        {u"Label1"_s, false},          {u"cmdValidar"_s, false},         {u"tx"_s, false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(isFramedName(c.name), c.framed);
    }
}

// txtNome (short), Label1 (not framed), lvwLista (tall) on container 0,
// txtOutra (short) on container 1.
std::vector<WindowControl> sampleWindow()
{
    return {
        {u"txtNome"_s, 0, {1440, 480, 5295, 255}},
        {u"Label1"_s, 0, {120, 480, 1000, 255}},
        {u"lvwLista"_s, 0, {120, 960, 3855, 4695}},
        {u"txtOutra"_s, 1, {240, 240, 1200, 255}},
    };
}

TEST(FramePlan, FullCallClearsAndNumbersInControlOrder)
{
    // A blank name is a full call: clear first, then number shapes 1..n in the order the controls
    // are listed, across containers; txtOutra's shape is 240-20, 240-25, 1200+30, 255+55, and
    // lines are numbered on their own from 1.
    const FramePlan plan = planFrames(sampleWindow(), u"  "_s);
    EXPECT_TRUE(plan.clearFirst);
    ASSERT_EQ(plan.shapes.size(), 4U);
    const int expectedContainers[] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < plan.shapes.size(); ++i) {
        EXPECT_EQ(plan.shapes[i].index, static_cast<int>(i) + 1);
        EXPECT_EQ(plan.shapes[i].container, expectedContainers[i]);
    }
    EXPECT_EQ(plan.shapes[3].rect, (TwipRect{220, 215, 1230, 310}));
    ASSERT_EQ(plan.lines.size(), 2U);
    EXPECT_EQ(plan.lines[0].index, 1);
    EXPECT_EQ(plan.lines[1].index, 2);
}

TEST(FramePlan, NamedCallFramesThatControlFromElementOne)
{
    // The named call matches lvwLista without regard to case, does not clear, and numbers its
    // shapes and lines from 1; its top cap sits at 960-25 = 935.
    const FramePlan plan = planFrames(sampleWindow(), u"LVWLISTA"_s);
    EXPECT_FALSE(plan.clearFirst);
    ASSERT_EQ(plan.shapes.size(), 2U);
    EXPECT_EQ(plan.shapes[0].index, 1);
    EXPECT_EQ(plan.shapes[0].rect, (TwipRect{100, 935, 3885, 300}));
    EXPECT_EQ(plan.shapes[1].index, 2);
    ASSERT_EQ(plan.lines.size(), 2U);
    EXPECT_EQ(plan.lines[0].index, 1);
}

TEST(FramePlan, NamedCallThatMatchesNothingDrawsAndClearsNothing)
{
    // A leading blank, a longer name and an unframed control's name each give an empty plan that
    // also does not clear.
    for (const QString& name : {u" lvwLista"_s, u"lvwListas"_s, u"Label1"_s}) {
        SCOPED_TRACE(name.toStdString());
        const FramePlan plan = planFrames(sampleWindow(), name);
        EXPECT_FALSE(plan.clearFirst);
        EXPECT_TRUE(plan.shapes.empty());
        EXPECT_TRUE(plan.lines.empty());
    }
}

} // namespace
