#include "toolkit/BackgroundPicture.h"

#include <gtest/gtest.h>

namespace lv::background {
inline void PrintTo(const TwipPoint& p, std::ostream* os)
{
    *os << "{left " << p.left << ", top " << p.top << '}';
}
} // namespace lv::background

namespace {

TEST(BackgroundPicture, CentredAboveTheMiddleOfTheMainWindow)
{
    using lv::background::pictureWindowPosition;
    using lv::background::TwipPoint;
    const struct {
        double mainWidth, mainHeight;
        TwipPoint expected;
    } cases[] = {
        {12000, 9000, {3075, 2090}},
        {12001, 9001, {3075.5, 2090.5}}, // halves kept for the caller to round
        {5670, 4080, {-90, -370}},       // a main window as small as the picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainWidth);
        EXPECT_EQ(pictureWindowPosition(c.mainWidth, c.mainHeight, 5670, 4080), c.expected);
    }
}

} // namespace
