/*
 * Tests the pure helpers behind the money and spin boxes. displayForm and editForm convert between
 * the grouped display text and the plain edit text. pressVerdict judges one key against the
 * current text, length and thousands mark, readNumber reads a leading number into Money, and
 * valorOf rounds it to the box's decimals. The spin functions step and clamp values. The
 * parameterised cases run under pt_PT and en_US to show that the results do not follow the default
 * locale.
 */
#include "controls/ValueText.h"

#include "MoneyLiteral.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using lv::Money;
namespace valuebox = lv::controls::valuebox;
namespace spin = lv::controls::spin;

namespace {

using lv::test::money;

class ValueTexts : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
    // Restores the C locale so later tests do not inherit the parameter's locale.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST_P(ValueTexts, DisplayFormGroupsAndRoundsWithTheChosenMarks)
{
    const struct {
        // Rows give the held amount as text, the decimals, the two marks and the expected display.
        const char16_t* held;
        qint16 decimals;
        QString separator;
        QString thousands;
        QString shown;
    } cases[] = {
        {u"1234.5", 2, u"."_s, u","_s, u"1,234.50"_s},
        {u"1234.5", 2, u","_s, u"."_s, u"1.234,50"_s},
        {u"1234567.125", 2, u"."_s, u","_s, u"1,234,567.13"_s},
        {u"-1234.5", 1, u"."_s, u","_s, u"-1,234.5"_s},
        {u"5", 0, u"."_s, u","_s, u"5."_s},
        {u"0", 2, u"."_s, u","_s, u"0.00"_s},
        {u"1234.5", 2, QString(), QString(), u"1 234 50"_s},
        {u"1234.5", 2, u".."_s, u",,"_s, u"1,234.50"_s},
    };
    // Empty marks become spaces, as in 1 234 50, while two-character marks fall back to a dot and
    // a comma. At two decimals 1234567.125 rounds the half up to .13.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.held).toStdString());
        EXPECT_EQ(valuebox::displayForm(money(c.held), c.decimals, c.separator, c.thousands), c.shown);
    }
}

TEST_P(ValueTexts, EditFormMakesTheDisplayFormReadableAgain)
{
    const struct {
        QString text;
        QString separator;
        QString thousands;
        QString edit;
        Money read;
    } cases[] = {
        {u"1,234.50"_s, u"."_s, u","_s, u"1234.50"_s, money(u"1234.5")},
        {u"1.234,50"_s, u","_s, u"."_s, u"1234.50"_s, money(u"1234.5")},
        // A separator of two characters matches nothing.
        {u"1,234.50"_s, u".."_s, u",,"_s, u"1,234.50"_s, money(u"1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // editForm drops the thousands mark and turns the chosen point into a dot. With
        // two-character marks it matches nothing, so readNumber stops at the first comma and gives
        // 1.
        const QString edit = valuebox::editForm(c.text, c.separator, c.thousands);
        EXPECT_EQ(edit, c.edit);
        EXPECT_EQ(valuebox::readNumber(edit).value, c.read);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ValueTexts, ::testing::Values("pt_PT", "en_US"));

TEST(ValueBoxKeys, TakesDigitsSignPointAndBackspaceWithinTheLength)
{
    using V = valuebox::KeyVerdict;
    // Key codes are characters: 8 is Backspace, 13 Enter and 27 Escape. A comma is refused with
    // RefuseComma only when the thousands mark is not a comma.
    const struct {
        qint16 key;
        QString text;
        qint32 length;
        V verdict;
        // Defaults to a comma, so most rows leave it out.
        QString thousands = u","_s;
    } cases[] = {
        {'5', u"12"_s, 10, V::Accept},
        {'-', u"12"_s, 10, V::Accept},
        {'.', u"12"_s, 10, V::Accept},
        {8, u"12"_s, 10, V::Accept},
        {13, u"12"_s, 10, V::Enter},
        {',', u"12"_s, 10, V::Accept}, // grouping or not is told once the number is whole
        {',', u"12"_s, 10, V::RefuseComma, u"."_s},
        {'a', u"12"_s, 10, V::Refuse},
        {27, u"12"_s, 10, V::Refuse},
        // Past the length and without a point only "." is taken; Backspace
        // and Enter still pass.
        {'5', u"1"_s, 0, V::Refuse},
        {'5', QString(), 0, V::Accept},
        {'.', u"1"_s, 0, V::Accept},
        {'5', u"1."_s, 0, V::Accept},
        {8, u"12345"_s, 2, V::Accept},
        {13, u"12345"_s, 2, V::Enter},
        {'a', u"1.5"_s, 0, V::Refuse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " text " << c.text.toStdString());
        EXPECT_EQ(valuebox::pressVerdict(c.key, c.text, c.length, c.thousands), c.verdict);
    }
}

TEST(ValueBoxKeys, ReadsTheLeadingNumberAndRefusesTooLargeOnes)
{
    using K = valuebox::Reading::Kind;
    // readNumber skips leading blanks and stops where the number cannot go on, so 1.2.3 reads 1.2
    // and 1e5 reads 1. Text with no number reads 0 as a Value. Amounts keep four decimals: 2.00005
    // reads 2 and 2.00015 reads 2.0002, each tie landing on an even fourth digit. Above
    // 922337203685477 the kind is TooLarge, the negative case beyond it is Unheld, and both carry
    // an empty Money.
    const struct {
        QString text;
        K kind;
        Money value;
    } cases[] = {
        {u"1234.5"_s, K::Value, money(u"1234.5")},
        {u"  -12.25x"_s, K::Value, money(u"-12.25")},
        {u"1.2.3"_s, K::Value, money(u"1.2")},
        {u"abc"_s, K::Value, Money()},
        {QString(), K::Value, Money()},
        {u"1e5"_s, K::Value, money(u"1")},
        {u"2.00005"_s, K::Value, money(u"2")},
        {u"2.00015"_s, K::Value, money(u"2.0002")},
        {u"922337203685477"_s, K::Value, money(u"922337203685477")},
        {u"922337203685477.5"_s, K::TooLarge, Money()},
        {u"1234567890123456"_s, K::TooLarge, Money()},
        {u"-922337203685477.9"_s, K::Unheld, Money()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const valuebox::Reading reading = valuebox::readNumber(c.text);
        // Kinds are compared as int so that a failure prints plain numbers.
        EXPECT_EQ(int(reading.kind), int(c.kind));
        EXPECT_EQ(reading.value, c.value);
    }
}

TEST(ValueBoxKeys, ValorRoundsToTheDecimalsAHalfUp)
{
    // valorOf rounds a half up: 2.0005 at three decimals gives 2.001, and 2.5 at none gives 3.
    EXPECT_EQ(valuebox::valorOf(money(u"2.0005"), 3), money(u"2.001"));
    EXPECT_EQ(valuebox::valorOf(money(u"1234.5"), 2), money(u"1234.5"));
    EXPECT_EQ(valuebox::valorOf(money(u"2.5"), 0), money(u"3"));
}

TEST(SpinSteps, StepsByOneWithinTheBoundsAndClampsOnLeaving)
{
    EXPECT_EQ(spin::stepUp(money(u"10"), 10), money(u"10"));
    // stepUp adds one only while the value is below the maximum, so 9.5 passes it to 10.5.
    // withinBounds then pulls such a value back, as 10.5 to 10 below.
    EXPECT_EQ(spin::stepUp(money(u"9.5"), 10), money(u"10.5"));
    EXPECT_EQ(spin::stepDown(money(u"0"), 0), money(u"0"));
    EXPECT_EQ(spin::stepDown(money(u"0.5"), 0), money(u"-0.5"));
    EXPECT_EQ(spin::withinBounds(money(u"25"), 0, 10), money(u"10"));
    EXPECT_EQ(spin::withinBounds(money(u"-3"), 0, 10), money(u"0"));
    EXPECT_EQ(spin::withinBounds(money(u"10.5"), 0, 10), money(u"10"));
    // Crossed bounds: the maximum has the last word.
    EXPECT_EQ(spin::withinBounds(money(u"4"), 5, 3), money(u"3"));
}
