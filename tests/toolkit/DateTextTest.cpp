/*
 * Tests QDiv's date and calendar helpers. GData and PData turn a date text into the shown
 * day-month-year form and the stored year-month-day form, DataToMinutes reduces a time to minutes
 * since midnight, and Meses, Dias and MesesStr name months and weekdays. Failures are checked
 * through the number carried by lv::RaisedError, read by raisedNumber.
 */
#include "toolkit/QDiv.h"

#include "ToolkitTestSupport.h"
#include "toolkit/RaisedError.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs call and returns the number of the RaisedError it throws, or 0 when it returns normally;
// any other exception passes on to the test.
int raisedNumber(const std::function<void()>& call)
{
    try {
        call();
    } catch (const lv::RaisedError& error) {
        return error.number();
    }
    return 0;
}

TEST(DateTexts, ConvertBetweenShownAndStoredForms)
{
    const QDiv div;
    // Impossible dates such as 31-02-2024 or 29-02-2023, a month of 13, two-digit years, dotted
    // separators and trailing words are all returned as given, not corrected.
    const struct {
        QString text;
        QString shown;
        QString stored;
    } cases[] = {
        {u"2024-03-05"_s, u"05-03-2024"_s, u"2024-03-05"_s},
        {u"05-03-2024"_s, u"05-03-2024"_s, u"2024-03-05"_s},
        {u"5-3-2024"_s, u"05-03-2024"_s, u"2024-03-05"_s},
        {u"05/03/2024"_s, u"05-03-2024"_s, u"2024-03-05"_s},
        {u"2024/3/5"_s, u"05-03-2024"_s, u"2024-03-05"_s},
        {u"2024-03-05 14:30:00"_s, u"05-03-2024"_s, u"2024-03-05"_s},
        {u"05-03-2024 14:30"_s, u"05-03-2024"_s, u"2024-03-05"_s},
        // How the database hands over a date and time.
        {u"2024-03-05T14:30:00"_s, u"05-03-2024"_s, u"2024-03-05"_s},
        {u"2024-03-05 14:30:00.123"_s, u"05-03-2024"_s, u"2024-03-05"_s},
        {u"29-02-2024"_s, u"29-02-2024"_s, u"2024-02-29"_s},
        // What is no date comes back as it was.
        {u""_s, u""_s, u""_s},
        {u"   "_s, u"   "_s, u"   "_s},
        {u"abc"_s, u"abc"_s, u"abc"_s},
        {u"31-02-2024"_s, u"31-02-2024"_s, u"31-02-2024"_s},
        {u"29-02-2023"_s, u"29-02-2023"_s, u"29-02-2023"_s},
        {u"2024-13-01"_s, u"2024-13-01"_s, u"2024-13-01"_s},
        {u"05-03-24"_s, u"05-03-24"_s, u"05-03-24"_s},
        {u"05.03.2024"_s, u"05.03.2024"_s, u"05.03.2024"_s},
        {u"2024-03-05 later"_s, u"2024-03-05 later"_s, u"2024-03-05 later"_s},
    };
    // The third check starts from the shown form, so each date must survive a trip through PData
    // and back, and each non-date must come back unchanged both ways.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(div.GData(c.text), c.shown);
        EXPECT_EQ(div.PData(c.text), c.stored);
        EXPECT_EQ(div.GData(div.PData(c.shown)), c.shown);
    }
}

TEST(DateTexts, DataToMinutesCountsFromMidnight)
{
    const QDiv div;
    // Seconds are dropped: 14:30:59 is 14*60+30 = 870, 23:59 is 1439, 9:05 is 545, and a bare date
    // counts as midnight, 0.
    const struct {
        QVariant value;
        qint32 minutes;
    } cases[] = {
        {QTime(14, 30, 59), 870},
        {QDateTime(QDate(2024, 3, 5), QTime(23, 59)), 1439},
        {QDate(2024, 3, 5), 0},
        {u"14:30:59"_s, 870},
        {u"9:05"_s, 545},
        {u"2024-03-05 14:30"_s, 870},
        {u"05-03-2024"_s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(div.DataToMinutes(c.value), c.minutes);
    }
}

TEST(DateTexts, DataToMinutesRaisesATypeMismatchForWhatHoldsNoTime)
{
    const QDiv div;
    // Text that is no time, an hour of 25, a null variant and a plain integer all raise 13.
    for (const QVariant& value : {QVariant(u"abc"_s), QVariant(u"25:00"_s), QVariant(), QVariant(42)}) {
        SCOPED_TRACE(value.toString().toStdString());
        EXPECT_EQ(raisedNumber([&] { div.DataToMinutes(value); }), 13);
    }
}

TEST(CalendarNames, MonthsAndWeekdaysFullAndShort)
{
    const QDiv div;
    // Indices start at 1: month 1 is January and weekday 1 is Sunday, so weekday 7 is Saturday and
    // 8 is already out of range; outside the range both return the index followed by a fixed text
    // instead of raising.
    const struct {
        qint16 index;
        bool full;
        QString month;
        QString weekday;
    } cases[] = {
        {1, false, u"Jan"_s, u"Dom"_s},
        {1, true, u"Janeiro"_s, u"Domingo"_s},
        {2, true, u"Fevereiro"_s, u"Segunda Feira"_s},
        {3, false, u"Mar"_s, u"Ter"_s},
        {3, true, u"Março"_s, u"Terça Feira"_s},
        {7, false, u"Jul"_s, u"Sáb"_s},
        {7, true, u"Julho"_s, u"Sábado"_s},
        {8, true, u"Agosto"_s, u"8 - Não Defenido"_s},
        {12, false, u"Dez"_s, u"12 - Não Defenido"_s},
        {13, true, u"13 - Não Defenido"_s, u"13 - Não Defenido"_s},
        {0, false, u"0 - Não Defenido"_s, u"0 - Não Defenido"_s},
        {-2, true, u"-2 - Não Defenido"_s, u"-2 - Não Defenido"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.full ? " full" : " short"));
        EXPECT_EQ(div.Meses(c.index, c.full), c.month);
        EXPECT_EQ(div.Dias(c.index, c.full), c.weekday);
    }
    // Without the second argument both give the short form.
    EXPECT_EQ(div.Meses(3), u"Mar"_s);
    EXPECT_EQ(div.Dias(6), u"Sex"_s);
}

TEST(CalendarNames, MesesStrReadsTheInstancesList)
{
    const QDiv div;
    EXPECT_EQ(div.MesesStr(1), u"Janeiro"_s);
    EXPECT_EQ(div.MesesStr(12), u"Dezembro"_s);
    // MesesStr raises 9 for an index outside 1..12, where Meses returns text instead.
    EXPECT_EQ(raisedNumber([&] { div.MesesStr(0); }), 9);
    EXPECT_EQ(raisedNumber([&] { div.MesesStr(13); }), 9);
}

} // namespace
