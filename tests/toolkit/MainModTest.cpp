/*
 * Checks three numeric helpers: MainMod::TextoParaMoeda reads text into Money using caller-given
 * separators, MainMod::ArredondaValor rounds a Money to a number of decimals in a numbered mode,
 * and FuncCtrl::FormataValor writes a Money into a fixed 30-character field. Expected values are
 * built from exact decimal text through the money helper, so each comparison is exact. Any result
 * that falls outside Money's range comes back as zero instead of failing.
 */
#include "toolkit/FuncCtrl.h"
#include "toolkit/MainMod.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::Money;
using lv::test::money;

// Grouping characters are removed before the number is read, so "12,5" with a comma as thousands
// separator becomes 125. Reading stops at the first character that is not part of a number, so
// "12.5abc" gives 12.5 and "abc" gives zero.
TEST(TextoParaMoeda, ReadsNumberTextsWithTheGivenSeparators)
{
    const struct {
        QString text;
        QString thousands;
        QString decimal;
        Money expected;
    } cases[] = {
        {u"1,234.56"_s, u","_s, u"."_s, money(u"1234.56")},
        {u"12,5"_s, u","_s, u"."_s, money(u"125")},
        {u"abc"_s, u","_s, u"."_s, Money()},
        {u""_s, u","_s, u"."_s, Money()},
        {u"  12.5"_s, u","_s, u"."_s, money(u"12.5")},
        {u"-3.25"_s, u","_s, u"."_s, money(u"-3.25")},
        {u"12.5abc"_s, u","_s, u"."_s, money(u"12.5")},
        // Other separators.
        {u"1.234,56"_s, u"."_s, u","_s, money(u"1234.56")},
        {u"12.5"_s, u"."_s, u","_s, money(u"125")},
        // With an empty thousands separator a blank is dropped; with an
        // empty decimal separator it then becomes the point.
        {u"1 234.5"_s, u""_s, u"."_s, money(u"1234.5")},
        {u"1 234"_s, u""_s, u""_s, money(u"1.234")},
        // A blank separator never matches, as each character is trimmed.
        {u"1 234"_s, u" "_s, u"."_s, money(u"1")},
        // Exponents.
        {u"1.5E3"_s, u","_s, u"."_s, money(u"1500")},
        {u"2.5D-2"_s, u","_s, u"."_s, money(u"0.025")},
        {u"7E"_s, u","_s, u"."_s, money(u"7")},
    };
    // The trace joins the text and both separators with bars, so a failing row shows exactly which
    // inputs it had.
    for (const auto& c : cases) {
        SCOPED_TRACE((c.text + u" | "_s + c.thousands + u" | "_s + c.decimal).toStdString());
        EXPECT_EQ(MainMod::TextoParaMoeda(c.text, c.thousands, c.decimal), c.expected);
    }
}

// Money keeps four decimals, so the fifth decides. In 1.00005 the fourth digit 0 is even and
// stays, while in 1.00015 the odd 1 goes up to 2. Any digit past the tie, as in 1.000050001,
// rounds up. In 2.67500001 the fifth decimal is 0, so the text simply truncates to 2.675.
TEST(TextoParaMoeda, FifthDecimalTiesGoToTheEvenDigit)
{
    const struct {
        QString text;
        Money expected;
    } cases[] = {
        {u"1.00005"_s, money(u"1.0000")},
        {u"1.00015"_s, money(u"1.0002")},
        {u"1.000050001"_s, money(u"1.0001")},
        {u"-1.00015"_s, money(u"-1.0002")},
        {u"2.67500001"_s, money(u"2.675")},
        {u"0.00004999"_s, Money()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MainMod::TextoParaMoeda(c.text, u","_s, u"."_s), c.expected);
    }
}

// 922337203685477.5807 is exactly Money::max. Exponents far out of range in either direction still
// return zero instead of overflowing.
TEST(TextoParaMoeda, NumbersOutOfTheMoneyRangeGiveZero)
{
    EXPECT_EQ(MainMod::TextoParaMoeda(u"922337203685477.5807"_s, u","_s, u"."_s), Money::max());
    // The tie rounds the odd last digit up, past the largest value.
    EXPECT_EQ(MainMod::TextoParaMoeda(u"922337203685477.58075"_s, u","_s, u"."_s), Money());
    EXPECT_EQ(MainMod::TextoParaMoeda(u"1E20"_s, u","_s, u"."_s), Money());
    EXPECT_EQ(MainMod::TextoParaMoeda(u"1E999999999"_s, u","_s, u"."_s), Money());
    EXPECT_EQ(MainMod::TextoParaMoeda(u"1E-999999999"_s, u","_s, u"."_s), Money());
}

// One row of the rounding table: the input, the decimal count, the mode number and the expected
// result.
struct RoundingCase {
    Money value;
    qint32 decimals;
    qint32 mode;
    Money expected;
};

// The trace spells out value, decimals and mode, because every table row goes through this one
// assertion.
void expectRounding(const RoundingCase& c)
{
    SCOPED_TRACE(c.value.toString().toStdString() + " decimals " + std::to_string(c.decimals)
                 + " mode " + std::to_string(c.mode));
    EXPECT_EQ(MainMod::ArredondaValor(c.value, c.decimals, c.mode), c.expected);
}

// From the cases: mode 1 rounds halves up (1.125 to 1.13), mode 2 truncates (1.129 to 1.12), mode
// 3 goes up whenever anything is cut off (1.0501 to 1.06), and mode 4 leaves the value alone. Six
// decimals exceeds Money's four, so nothing changes.
TEST(ArredondaValor, RoundsPositiveValuesByMode)
{
    const RoundingCase cases[] = {
        {money(u"1.125"), 2, 1, money(u"1.13")},
        {money(u"1.115"), 2, 1, money(u"1.12")},
        {money(u"1.1249"), 2, 1, money(u"1.12")},
        {money(u"1.129"), 2, 2, money(u"1.12")},
        {money(u"1.0501"), 2, 3, money(u"1.06")},
        {money(u"1.9901"), 2, 3, money(u"2")},
        {money(u"1.0501"), 2, 7, money(u"1.05")},
        {money(u"1.0501"), 2, 0, money(u"1.05")},
        {money(u"1.125"), 2, 4, money(u"1.125")},
        {money(u"2.5"), 0, 1, money(u"3")},
        {money(u"2.49"), 0, 1, money(u"2")},
        {money(u"2.01"), 0, 3, money(u"3")},
        {money(u"2.99"), 0, 2, money(u"2")},
        {money(u"0.9999"), 3, 3, money(u"1")},
        {money(u"1.1234"), 6, 2, money(u"1.1234")},
    };
    for (const auto& c : cases)
        expectRounding(c);
}

// When nothing lies past the requested decimals, every mode returns the value untouched, including
// mode 9, which no other test names.
TEST(ArredondaValor, ValuesWithoutFurtherDecimalsStayInEveryMode)
{
    for (qint32 mode : {0, 1, 2, 3, 4, 9}) {
        expectRounding({money(u"1.5"), 2, mode, money(u"1.5")});
        expectRounding({money(u"7"), 0, mode, money(u"7")});
        expectRounding({money(u"-7"), 0, mode, money(u"-7")});
    }
}

TEST(ArredondaValor, NegativeValuesTruncateTowardZeroAndGoUpAwayFromIt)
{
    // In mode 1, -2.5 goes to -2, which is the larger neighbour and not the one further from zero,
    // while -2.51 still goes to -3.
    const RoundingCase cases[] = {
        // Halfway goes to the larger neighbour.
        {money(u"-1.025"), 2, 1, money(u"-1.02")},
        {money(u"-2.5"), 0, 1, money(u"-2")},
        {money(u"-2.51"), 0, 1, money(u"-3")},
        {money(u"-1.1249"), 2, 1, money(u"-1.12")},
        // Truncate and up work on the size of the number.
        {money(u"-1.129"), 2, 2, money(u"-1.12")},
        {money(u"-2.99"), 0, 2, money(u"-2")},
        {money(u"-1.0501"), 2, 5, money(u"-1.05")},
        {money(u"-1.0501"), 2, 3, money(u"-1.06")},
        {money(u"-1.9901"), 2, 3, money(u"-2")},
        {money(u"-2.01"), 0, 3, money(u"-3")},
        {money(u"-1.125"), 2, 4, money(u"-1.125")},
    };
    for (const auto& c : cases)
        expectRounding(c);
}

// A negative decimal count behaves like zero: 2.5 rounds to 3 in mode 1 and truncates to 2 in mode
// 2.
TEST(ArredondaValor, NegativeDecimalsRoundToWholeNumbers)
{
    expectRounding({money(u"2.5"), -1, 1, money(u"3")});
    expectRounding({money(u"2.5"), -3, 2, money(u"2")});
}

// Rounding max up gives 922337203685478, which is one past the largest whole value, so the result
// is zero. Truncating min keeps -922337203685477, which still fits.
TEST(ArredondaValor, ResultsOutOfRangeGiveZero)
{
    expectRounding({Money::max(), 0, 1, Money()});
    expectRounding({Money::max(), 0, 3, Money()});
    expectRounding({Money::min(), 0, 3, Money()});
    expectRounding({Money::min(), 0, 2, money(u"-922337203685477")});
}

TEST(FormataValor, WritesThirtyCharacterFields)
{
    const struct {
        Money value;
        qint16 alignment;
        qint16 decimals;
        QString decimalSeparator;
        QString thousandsSeparator;
        QString expected;
    } cases[] = {
        {money(u"1234.5"), 1, 2, u","_s, u"."_s, u"1.234,50"_s + QString(22, u' ')},
        {money(u"1234.5"), 2, 2, u","_s, u"."_s, QString(22, u' ') + u"1.234,50"_s},
        {money(u"1234567.5"), 1, 1, u"."_s, u","_s, u"1,234,567.5"_s.leftJustified(30)},
        {money(u"2.5"), 1, 0, u"."_s, u","_s, u"3."_s.leftJustified(30)},
        {money(u"-2.5"), 1, 0, u"."_s, u","_s, u"-3."_s.leftJustified(30)},
        {money(u"2.675"), 1, 2, u"."_s, u","_s, u"2.68"_s.leftJustified(30)},
        {money(u"-1.005"), 1, 2, u"."_s, u","_s, u"-1.01"_s.leftJustified(30)},
        {money(u"0.4"), 1, 0, u"."_s, u","_s, u"0."_s.leftJustified(30)},
        // Only the first character of a separator counts; an empty one gives a blank.
        {money(u"1234.5"), 1, 2, u",x"_s, u".y"_s, u"1.234,50"_s.leftJustified(30)},
        {money(u"1234.5"), 1, 2, u""_s, u""_s, u"1 234 50"_s.leftJustified(30)},
        // A longer text keeps its first 30 characters.
        {Money::max(), 1, 10, u"."_s, u","_s, u"922,337,203,685,477.5807000000"_s},
        {Money::max(), 2, 12, u"."_s, u","_s, u"922,337,203,685,477.5807000000"_s},
        // An alignment other than 1 and 2 sets the text left.
        {money(u"5"), 3, 0, u"."_s, u","_s, u"5."_s.leftJustified(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(FuncCtrl::FormataValor(c.value, c.alignment, c.decimals, c.decimalSeparator,
                                         c.thousandsSeparator),
                  c.expected);
    }
}

} // namespace
