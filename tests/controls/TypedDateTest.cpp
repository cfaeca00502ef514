/*
 * Checks the date-box text helpers in the datebox namespace. parse turns what a user typed into an
 * outcome plus a stored and a shown text, and readDate reads a full date text into an optional
 * date. longDate, storedForm and shownForm write dates back out. The parser tests run once per
 * locale through the UnderLocale fixture, so each expected text must hold under both pt_PT and
 * en_US. The shown forms use Portuguese month abbreviations such as Dez and Fev in either locale.
 */
#include "controls/TypedDate.h"

#include "platform/Clock.h"
#include "toolkit/QDiv.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using lv::controls::datebox::Outcome;
namespace datebox = lv::controls::datebox;

namespace {

// Turns an Outcome into its name so that a failed EXPECT_STREQ prints readable names rather than
// enum values.
const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Emptied: return "Emptied";
    case Outcome::Stored: return "Stored";
    case Outcome::StoredUnchecked: return "StoredUnchecked";
    case Outcome::Rejected: return "Rejected";
    }
    // Reached only for a value outside the four listed enumerators.
    return "?";
}

// The parser must read alike whatever the user's locale.
class UnderLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
    // Resets the default to the C locale so that a later test does not inherit pt_PT or en_US.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

using TypedDateParser = UnderLocale;

TEST_P(TypedDateParser, CompletesShortFormsFromTodayByLengthAndDash)
{
    // Fixed day for every case: with 15 March 2024, typing 5 gives 05-03-2024, with the month and
    // year taken from here.
    const QDate today(2024, 3, 15);
    const QDiv helper;
    // Each case pairs typed text with the expected outcome and texts, and Rejected and Emptied
    // cases expect empty stored and shown strings. Digit runs of four or more come back
    // StoredUnchecked, without validation, so 3112 becomes 31-12-2024. Dashed forms and runs of up
    // to three digits are validated, so 29-02-2023 and 99 are Rejected.
    const struct {
        QString typed;
        Outcome outcome;
        QString stored;
        QString shown;
    } cases[] = {
        {u"5"_s, Outcome::Stored, u"05-03-2024"_s, u"05-Mar-2024"_s},
        {u"123"_s, Outcome::Stored, u"12-03-2024"_s, u"12-Mar-2024"_s},
        {u"3112"_s, Outcome::StoredUnchecked, u"31-12-2024"_s, u"31-Dez-2024"_s},
        {u"31125"_s, Outcome::StoredUnchecked, u"31-12-2024"_s, u"31-Dez-2024"_s},
        {u"1-12"_s, Outcome::Stored, u"01-12-2024"_s, u"01-Dez-2024"_s},
        {u"12-1"_s, Outcome::Stored, u"12-01-2024"_s, u"12-Jan-2024"_s},
        {u"31-12"_s, Outcome::Stored, u"31-12-2024"_s, u"31-Dez-2024"_s},
        {u"311224"_s, Outcome::StoredUnchecked, u"31-12-2024"_s, u"31-Dez-2024"_s},
        {u"311299"_s, Outcome::StoredUnchecked, u"31-12-1999"_s, u"31-Dez-1999"_s},
        {u"31122024"_s, Outcome::StoredUnchecked, u"31-12-2024"_s, u"31-Dez-2024"_s},
        {u"1-1-2024"_s, Outcome::Stored, u"01-01-2024"_s, u"01-Jan-2024"_s},
        {u"01-01-2024"_s, Outcome::Stored, u"01-01-2024"_s, u"01-Jan-2024"_s},
        {u"2024-01-05"_s, Outcome::Stored, u"05-01-2024"_s, u"05-Jan-2024"_s},
        {u"31-12-"_s, Outcome::Stored, u"31-12-2024"_s, u"31-Dez-2024"_s},
        // 29 February: a day only in leap years.
        {u"29-2"_s, Outcome::Stored, u"29-02-2024"_s, u"29-Fev-2024"_s},
        {u"29-02-2023"_s, Outcome::Rejected, {}, {}},
        {u"290224"_s, Outcome::StoredUnchecked, u"29-02-2024"_s, u"29-Fev-2024"_s},
        // Without a check a text that is no date is kept, shown as it is, for
        // the box to reject when it is left; two-digit years keep their blanks.
        {u"9999"_s, Outcome::StoredUnchecked, u"99-99-2024"_s, u"99-99-2024"_s},
        {u"290223"_s, Outcome::StoredUnchecked, u"29-02-23  "_s, u"29-02-23  "_s},
        // Refused forms.
        {u"99"_s, Outcome::Rejected, {}, {}},
        {u"1-12-24"_s, Outcome::Rejected, {}, {}},
        {u"1-12-2024"_s, Outcome::Rejected, {}, {}},
        {u"5-"_s, Outcome::Rejected, {}, {}},
        {u"-5"_s, Outcome::Rejected, {}, {}},
        {u"1-3"_s, Outcome::Rejected, {}, {}},
        {u"-112"_s, Outcome::Rejected, {}, {}},
        {u"112-"_s, Outcome::Rejected, {}, {}},
        {u"1-1-24"_s, Outcome::Rejected, {}, {}},
        {u"12345-"_s, Outcome::Rejected, {}, {}},
        {u"31-13-2024"_s, Outcome::Rejected, {}, {}},
        // Blanks.
        {QString(), Outcome::Emptied, {}, {}},
        {u"   "_s, Outcome::Emptied, {}, {}},
        {u" 5 "_s, Outcome::Stored, u"05-03-2024"_s, u"05-Mar-2024"_s},
    };
    // SCOPED_TRACE labels each failure with the typed text, since all cases share one test body.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const datebox::Parsed parsed = datebox::parse(c.typed, today, helper);
        EXPECT_STREQ(outcomeName(parsed.outcome), outcomeName(c.outcome));
        EXPECT_EQ(parsed.stored, c.stored);
        EXPECT_EQ(parsed.shown, c.shown);
    }
}

TEST_P(TypedDateParser, ReadsDayFirstDatesYearFirstDatesAndMonthNames)
{
    // readDate takes day-first and year-first numeric dates with one kind of separator, and month
    // names such as Mar or março. Trailing text, a three-digit year, a missing year or mixed
    // separators give no date.
    const struct {
        QString text;
        QDate date;
    } cases[] = {
        {u"5-1-2024"_s, QDate(2024, 1, 5)},
        {u"05-01-24"_s, QDate(2024, 1, 5)},
        {u"05/01/2024"_s, QDate(2024, 1, 5)},
        {u"2024-01-05"_s, QDate(2024, 1, 5)},
        {u"05-Mar-2024"_s, QDate(2024, 3, 5)},
        {u"05-março-2024"_s, QDate(2024, 3, 5)},
        {u"  31-12-24  "_s, QDate(2024, 12, 31)},
        // The two-digit-year window.
        {u"01-01-29"_s, QDate(2029, 1, 1)},
        {u"01-01-30"_s, QDate(1930, 1, 1)},
        {u"29-02-2024"_s, QDate(2024, 2, 29)},
        // Not dates.
        {u"29-02-2023"_s, QDate()},
        {u"31-04-2024"_s, QDate()},
        {u"05-01-202"_s, QDate()},
        {u"05-Mar-2024 x"_s, QDate()},
        {u"05-Foo-2024"_s, QDate()},
        {u"5-1"_s, QDate()},
        {u"05-01/2024"_s, QDate()},
        {u"99-99-2024"_s, QDate()},
        {u""_s, QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // value_or maps an empty optional to the null QDate, so refused texts compare equal to
        // QDate().
        EXPECT_EQ(datebox::readDate(c.text).value_or(QDate()), c.date);
    }
}

// Runs every TypedDateParser test once under pt_PT and once under en_US.
INSTANTIATE_TEST_SUITE_P(Locales, TypedDateParser, ::testing::Values("pt_PT", "en_US"));

TEST(TypedDateTexts, LongDateNamesTheMonthAndFailsWithoutADate)
{
    // longDate reads a stored dd-MM-yyyy text and spells the month out in Portuguese. Its result
    // tests false for an empty or impossible date.
    EXPECT_EQ(datebox::longDate(u"05-12-2024"_s), u"05 de Dezembro de 2024"_s);
    EXPECT_EQ(datebox::longDate(u"01-01-2025"_s), u"01 de Janeiro de 2025"_s);
    EXPECT_FALSE(datebox::longDate(QString()));
    EXPECT_FALSE(datebox::longDate(u"99-99-2024"_s));
}

TEST(TypedDateTexts, StoredAndShownFormsPadTheDay)
{
    // The stored form uses the month number and the shown form the abbreviated name, and both pad
    // a one-digit day to two, so 9 February 2024 shows as 09-Fev-2024.
    EXPECT_EQ(datebox::storedForm(QDate(2025, 1, 1)), u"01-01-2025"_s);
    EXPECT_EQ(datebox::shownForm(QDate(2025, 1, 1)), u"01-Jan-2025"_s);
    EXPECT_EQ(datebox::shownForm(QDate(2024, 2, 9)), u"09-Fev-2024"_s);
}
