/*
 * Tests lv::Money, a fixed-point amount held as a qint64 count of ten-thousandths. parse accepts
 * only plain decimal text with at most four decimals and an optional sign and blanks. toString
 * drops trailing zeros. roundHalfAwayFromZero and fromWhole return an empty optional when the
 * result would leave the qint64 range.
 */
#include "toolkit/Money.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

using lv::Money;
using lv::test::money;

// For example, "2.675" becomes 26750 units, and the largest text is exactly the qint64 maximum.
TEST(Money, ParsesPlainDecimalTextExactly)
{
    const struct {
        QString text;
        qint64 units;
    } cases[] = {
        {u"2.675"_s, 26750},
        {u"1.005"_s, 10050},
        {u"-0.25"_s, -2500},
        {u" +3 "_s, 30000},
        {u".5"_s, 5000},
        {u"10."_s, 100000},
        {u"0.0001"_s, 1},
        {u"922337203685477.5807"_s, std::numeric_limits<qint64>::max()},
        {u"-922337203685477.5808"_s, std::numeric_limits<qint64>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto parsed = Money::parse(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->units(), c.units);
    }
}

// Refused inputs include a fifth decimal, exponents, grouping commas, a second point, and values
// one unit past either end.
TEST(Money, RefusesWhatIsNoPlainAmount)
{
    for (const QString& text : {u""_s, u" "_s, u"abc"_s, u"-"_s, u"."_s, u"1.23456"_s, u"1e3"_s,
                                u"1,234"_s, u"1.2.3"_s, u"922337203685477.5808"_s,
                                u"-922337203685477.5809"_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(Money::parse(text).has_value());
    }
}

TEST(Money, WritesPlainTextWithoutTrailingZeros)
{
    const struct {
        Money value;
        QString text;
    } cases[] = {
        {money(u"1234.5"), u"1234.5"_s},
        {money(u"-0.25"), u"-0.25"_s},
        {money(u"10"), u"10"_s},
        {Money(), u"0"_s},
        {Money::fromUnits(1), u"0.0001"_s},
        {Money::min(), u"-922337203685477.5808"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(c.value.toString(), c.text);
    }
}

// Because 1.005 is held exactly as 10050 units, the tie is seen and rounds up to 1.01. Rounding
// max to 0 decimals would need 922337203685478, which has no room.
TEST(Money, RoundsHalfAwayFromZeroWithoutBinaryError)
{
    const struct {
        Money value;
        int decimals;
        Money expected;
    } cases[] = {
        {money(u"2.675"), 2, money(u"2.68")},
        {money(u"1.005"), 2, money(u"1.01")},
        {money(u"-2.675"), 2, money(u"-2.68")},
        {money(u"2.5"), 0, money(u"3")},
        {money(u"-2.5"), 0, money(u"-3")},
        {money(u"2.4999"), 0, money(u"2")},
        {money(u"1.2345"), 7, money(u"1.2345")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " to " + std::to_string(c.decimals));
        EXPECT_EQ(lv::roundHalfAwayFromZero(c.value, c.decimals), c.expected);
    }
    EXPECT_FALSE(lv::roundHalfAwayFromZero(Money::max(), 0).has_value());
}

// 922337203685477 times 10000 still fits in a qint64, but the next whole number does not.
TEST(Money, WholeNumbersOutOfRangeAreRefused)
{
    EXPECT_EQ(Money::fromWhole(-7), money(u"-7"));
    EXPECT_EQ(Money::fromWhole(922337203685477), money(u"922337203685477"));
    EXPECT_FALSE(Money::fromWhole(922337203685478).has_value());
}

} // namespace
