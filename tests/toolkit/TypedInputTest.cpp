/*
 * Checks how lv::PelkToolkit normalises typed input: amounts with fixed decimals, short dates read
 * from a box, short and long times, times as minutes, dates built from parts, day correction in
 * date texts and the time of a date value. The fixture empties the program's separators, fixes the
 * clock so that today is known, and records message boxes. The value and date helpers fill the
 * empty decimal and date separators with '.' and '-', and tests check this afterwards.
 */
#include "toolkit/PelkToolkit.h"

#include "ToolkitTestSupport.h"
#include "platform/Clock.h"
#include "platform/RecordingMessageSink.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::test::money;

// Stands in for a text box: what the normaliser reads, writes and focuses.
struct FakeBox {
    QString value;
    // Counts setFocus calls, so a test can see whether the normaliser sent the user back to the
    // box.
    int focusCount = 0;

    QString text() const { return value; }
    void setText(const QString& text) { value = text; }
    void setFocus() { ++focusCount; }
};

class TypedInput : public lv::test::WithFreshSeparators {
protected:
    // Every today in these tests is this moment; clock.set moves it for a single test.
    lv::clock::ScopedTestClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    lv::ScopedRecordingMessageSink sink;
    lv::PelkToolkit pelk;
};

// A value that is no number ('abc', empty, invalid, '12.5%') is rewritten to 0. Decimals from 1 to
// 10 are honoured, and 0 gives a plain whole number. Any other count rounds to a whole number
// followed by the mark. Rounding is half up on the written decimal (1.005 to 1.01), exponents are
// read, and the comma in '12,5' is ignored, giving 125.
TEST_F(TypedInput, ValueWithFixedDecimals)
{
    const struct {
        QVariant value;
        qint32 decimals;
        QString expected;
        QVariant after; // invalid: unchanged
    } cases[] = {
        {u"1234.5"_s, 2, u"1234.50"_s, {}},
        {QVariant::fromValue(money(u"1234.5")), 2, u"1234.50"_s, {}},
        {u"abc"_s, 2, u"0.00"_s, 0},
        {u""_s, 2, u"0.00"_s, 0},
        {QVariant(), 2, u"0.00"_s, 0},
        {u"12.7"_s, 0, u"13"_s, {}},
        {u"abc"_s, 0, u"0"_s, 0},
        {u"12.7"_s, 11, u"13."_s, {}},
        {u"12.7"_s, -1, u"13."_s, {}},
        {u"2.675"_s, 2, u"2.68"_s, {}},
        {u"1.005"_s, 2, u"1.01"_s, {}},
        {u"-2.675"_s, 2, u"-2.68"_s, {}},
        {u" 1.123456789 "_s, 10, u"1.1234567890"_s, {}},
        {u"1.99999"_s, 4, u"2.0000"_s, {}},
        {u"12,5"_s, 2, u"125.00"_s, {}},
        {u"1.5E2"_s, 1, u"150.0"_s, {}},
        {u"12.5%"_s, 2, u"0.00"_s, 0},
        {3, 2, u"3.00"_s, {}},
        {2.675, 2, u"2.68"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " with " + std::to_string(c.decimals));
        QVariant value = c.value;
        EXPECT_EQ(pelk.Formata_Texto_Valor(value, c.decimals, true), c.expected);
        EXPECT_EQ(value, c.after.isValid() ? c.after : c.value);
    }
    EXPECT_EQ(gstrSepDecimal, u"."_s);
}

TEST_F(TypedInput, ValueUsesTheProgramsSeparators)
{
    gstrSepMilhares = u"."_s;
    gstrSepDecimal = u","_s;
    QVariant value = u"1234567.5"_s;
    // The third argument turns thousands grouping on or off; rounding to 0 decimals still groups.
    EXPECT_EQ(pelk.Formata_Texto_Valor(value, 2, true), u"1.234.567,50"_s);
    EXPECT_EQ(pelk.Formata_Texto_Valor(value, 2, false), u"1234567,50"_s);
    EXPECT_EQ(pelk.Formata_Texto_Valor(value, 0, true), u"1.234.568"_s);
}

// The digit count decides the parts: one or two give a day in today's month and year, four add a
// month, six add a two-digit year, and eight a full year. '/' and '.' between parts are accepted.
// '--' and other lengths give today, and blank text comes back as is. A readable date never writes
// to or focuses the box.
TEST_F(TypedInput, TypedDatesBecomeShownDates)
{
    const struct {
        QString typed;
        QString expected;
    } cases[] = {
        {u"5"_s, u"05-12-2026"_s},
        {u"05"_s, u"05-12-2026"_s},
        {u"0503"_s, u"05-03-2026"_s},
        {u"050324"_s, u"05-03-2024"_s},
        {u"290224"_s, u"29-02-2024"_s},
        {u"05032024"_s, u"05-03-2024"_s},
        {u"29022024"_s, u"29-02-2024"_s},
        {u"05/03/2024"_s, u"05-03-2024"_s},
        {u"05.03.2024"_s, u"05-03-2024"_s},
        {u"--"_s, u"13-12-2026"_s},
        // Lengths that take no part give today.
        {u"123"_s, u"13-12-2026"_s},
        {u"12345"_s, u"13-12-2026"_s},
        {u"12345678901"_s, u"13-12-2026"_s},
        // A blank box stays as it is.
        {u""_s, u""_s},
        {u"   "_s, u"   "_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        FakeBox box{c.typed};
        EXPECT_EQ(pelk.Formata_Texto_Data(box), c.expected);
        EXPECT_EQ(box.value, c.typed);
        EXPECT_EQ(box.focusCount, 0);
    }
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(gstrSepData, u"-"_s);
}

TEST_F(TypedInput, ImpossibleTypedDatesEmptyTheBoxAndSaySo)
{
    // Each of these returns empty, clears the box, focuses it once and shows one critical box
    // saying the date is invalid.
    for (const QString& typed : {u"31022024"_s, u"290225"_s, u"3113"_s, u"ab"_s, u"2024-03-05"_s}) {
        SCOPED_TRACE(typed.toStdString());
        sink.clear();
        FakeBox box{typed};
        EXPECT_EQ(pelk.Formata_Texto_Data(box), u""_s);
        EXPECT_EQ(box.value, u""_s);
        EXPECT_EQ(box.focusCount, 1);
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().text, u"Data Inválida!"_s);
        EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
        EXPECT_EQ(sink.last().title, u"LUMIVART"_s);
    }
}

TEST_F(TypedInput, TwoDigitYearsTakeTodaysCentury)
{
    // A two-digit year takes today's century, so once the clock is moved into the 2100s, '99'
    // gives 2199.
    clock.set(QDateTime(QDate(2101, 1, 2), QTime(9, 0)));
    FakeBox box{u"050399"_s};
    EXPECT_EQ(pelk.Formata_Texto_Data(box), u"05-03-2199"_s);
}

// The hour is the first two characters, or those before a colon, and the minutes are the next two;
// further digits are dropped. So '123' gives 12:03, while '930' reads hour 93 and, like hour 25 or
// minute 75, gives 00:00. 24:00 passes, and the caller's text is kept unless the minutes roll
// over.
TEST_F(TypedInput, ShortTimes)
{
    const struct {
        QString typed;
        QString expected;
        QString after;
    } cases[] = {
        {u"9"_s, u"09:00"_s, u"9"_s},
        {u"930"_s, u"00:00"_s, u"930"_s},
        {u"0930"_s, u"09:30"_s, u"0930"_s},
        {u"9:30"_s, u"09:30"_s, u"9:30"_s},
        {u"09:30"_s, u"09:30"_s, u"09:30"_s},
        {u"123"_s, u"12:03"_s, u"123"_s},
        {u"12345"_s, u"12:34"_s, u"12345"_s},
        {u"24:00"_s, u"24:00"_s, u"24:00"_s},
        {u"25:00"_s, u"00:00"_s, u"25:00"_s},
        {u"12:75"_s, u"00:00"_s, u"12:75"_s},
        {u""_s, u"00:00"_s, u""_s},
        // Sixty minutes roll over into the next hour, in the caller's text too.
        {u"0960"_s, u"10:00"_s, u"10:00"_s},
        {u"09:60"_s, u"10:00"_s, u"10:00"_s},
        {u"1260"_s, u"13:00"_s, u"13:00"_s},
        {u"2360"_s, u"24:00"_s, u"24:00"_s},
        {u"60"_s, u"00:00"_s, u"61:00"_s},
        // First characters that are no whole number still give a time.
        {u"9:60"_s, u"10:00"_s, u"10:00"_s},
        {u":60"_s, u"01:00"_s, u"1:00"_s},
        {u"ab60"_s, u"01:00"_s, u"1:00"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString typed = c.typed;
        EXPECT_EQ(pelk.FormataHora(typed, false), c.expected);
        EXPECT_EQ(typed, c.after);
    }
}

// With seconds, the parts are split at colons or taken two digits at a time and padded to two
// digits. No range is checked, so '99:99:99' passes; a seventh digit is dropped. The caller's text
// is trimmed in place.
TEST_F(TypedInput, LongTimes)
{
    const struct {
        QString typed;
        QString expected;
        QString after;
    } cases[] = {
        {u"1:2:3"_s, u"01:02:03"_s, u"1:2:3"_s},
        {u"123456"_s, u"12:34:56"_s, u"123456"_s},
        {u"12:3"_s, u"12:03:00"_s, u"12:3"_s},
        {u"9"_s, u"09:00:00"_s, u"9"_s},
        {u"  9 "_s, u"09:00:00"_s, u"9"_s},
        {u"1234567"_s, u"12:34:56"_s, u"1234567"_s},
        {u"99:99:99"_s, u"99:99:99"_s, u"99:99:99"_s},
        {u""_s, u"00:00:00"_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString typed = c.typed;
        EXPECT_EQ(pelk.FormataHora(typed, true), c.expected);
        EXPECT_EQ(typed, c.after);
    }
}

// Gives hours times 60 plus minutes, so '09:30' is 570. '9:30', not in the hh:mm form, gives only
// its 30 minutes, and unreadable parts count 0.
TEST_F(TypedInput, TimeTextsToMinutes)
{
    const struct {
        QString text;
        qint32 minutes;
    } cases[] = {
        {u"00:00"_s, 0},
        {u"23:59"_s, 1439},
        {u"09:30"_s, 570},
        {u"9:30"_s, 30},
        {u"ab:cd"_s, 0},
        {u""_s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(pelk.ConverteHora_Minutos(c.text), c.minutes);
    }
}

// Empty parts are taken from today and written back. A day the calendar lacks gives today but
// leaves the parts as typed. A month of 0 or below, or unreadable, gets 12 added and the year
// lowered by one, also written back. A month still below 1 afterwards, as -13 becoming -1, gives
// today.
TEST_F(TypedInput, DefaultDatesFromParts)
{
    const struct {
        QString day, month, year;
        QDate expected;
        QString dayAfter, monthAfter, yearAfter;
    } cases[] = {
        {u""_s, u""_s, u""_s, QDate(2026, 12, 13), u"13"_s, u"12"_s, u"2026"_s},
        {u"5"_s, u"3"_s, u"2024"_s, QDate(2024, 3, 5), u"5"_s, u"3"_s, u"2024"_s},
        {u"29"_s, u"02"_s, u"2024"_s, QDate(2024, 2, 29), u"29"_s, u"02"_s, u"2024"_s},
        {u""_s, u""_s, u"2020"_s, QDate(2020, 12, 13), u"13"_s, u"12"_s, u"2020"_s},
        // Days the calendar does not have give today.
        {u"31"_s, u"02"_s, u"2023"_s, QDate(2026, 12, 13), u"31"_s, u"02"_s, u"2023"_s},
        {u"29"_s, u"02"_s, u"2023"_s, QDate(2026, 12, 13), u"29"_s, u"02"_s, u"2023"_s},
        // A month of 0 or below wraps into the year before, once.
        {u"10"_s, u"0"_s, u"2024"_s, QDate(2023, 12, 10), u"10"_s, u"12"_s, u"2023"_s},
        {u"10"_s, u"-1"_s, u"2024"_s, QDate(2023, 11, 10), u"10"_s, u"11"_s, u"2023"_s},
        {u"10"_s, u"abc"_s, u"2024"_s, QDate(2023, 12, 10), u"10"_s, u"12"_s, u"2023"_s},
        {u"10"_s, u"-13"_s, u"2024"_s, QDate(2026, 12, 13), u"10"_s, u"-1"_s, u"2023"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.day + u'/' + c.month + u'/' + c.year).toStdString());
        QString day = c.day;
        QString month = c.month;
        QString year = c.year;
        EXPECT_EQ(pelk.Data_Defeito_qdat(day, month, year), c.expected);
        EXPECT_EQ(day, c.dayAfter);
        EXPECT_EQ(month, c.monthAfter);
        EXPECT_EQ(year, c.yearAfter);
    }
    EXPECT_EQ(gstrSepData, u"-"_s);
}

// Adds the correction to the day of a dd-mm-yyyy text until the date exists, so 31-04 with -1
// gives 30-04, and 45-04 steps down to 30. A zero correction, a step that passes every valid day,
// a bad month or year, or unreadable text gives an empty result instead of looping forever.
TEST_F(TypedInput, ValidarGDataCorrectsTheDayAndAlwaysEnds)
{
    const struct {
        QString text;
        qint16 correction;
        QString expected;
    } cases[] = {
        {u"31-04-2024"_s, -1, u"30-04-2024"_s},
        {u"31-02-2023"_s, -1, u"28-02-2023"_s},
        {u"31-02-2024"_s, -1, u"29-02-2024"_s},
        {u"45-04-2024"_s, -1, u"30-04-2024"_s},
        {u"00-03-2024"_s, 1, u"01-03-2024"_s},
        {u"05-03-2024"_s, -1, u"05-03-2024"_s},
        {u""_s, -1, u""_s},
        // No correction can make these a date: they end, empty.
        {u"30-02-2024"_s, 1, u""_s},
        {u"31-04-2024"_s, 0, u""_s},
        {u"31-13-2024"_s, -1, u""_s},
        {u"15-04-abcd"_s, 1, u""_s},
        {u"abc"_s, -1, u""_s},
        {u"-9-04-2024"_s, -1, u""_s},
        {u"31-04-2024"_s, -32768, u""_s},
        {u"31-04-2024"_s, 32767, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " by " + std::to_string(c.correction));
        EXPECT_EQ(pelk.ValidarGData(c.text, c.correction), c.expected);
    }
}

// Milliseconds are dropped rather than rounded, and an invalid QDateTime gives midnight.
TEST_F(TypedInput, TimeOfADateValue)
{
    EXPECT_EQ(pelk.FormataDataSys_Hora(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9))), u"14:05:09"_s);
    EXPECT_EQ(pelk.FormataDataSys_Hora(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 999))), u"23:59:59"_s);
    EXPECT_EQ(pelk.FormataDataSys_Hora(QDate(2024, 3, 5).startOfDay()), u"00:00:00"_s);
    EXPECT_EQ(pelk.FormataDataSys_Hora(QDateTime()), u"00:00:00"_s);
}

} // namespace
