/*
 * Checks the date-period helpers of PelkToolkit, which take dates as dd-MM-yyyy text, several of
 * them also yyyy-MM-dd, and a period kind matched regardless of case. The tests cover counting
 * periods between two dates, the day length of one step from a date, the month-end date some
 * months ahead, weekday names and the range text for printouts. Errors surface as RaisedError
 * numbers, read through raisedNumber, so the last test can check that each date member it calls
 * reacts to unreadable text the same way.
 */
#include "toolkit/PelkToolkit.h"

#include "toolkit/RaisedError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The number of the error a call raises, or 0 when it returns.
int raisedNumber(const std::function<void()>& call)
{
    // Only RaisedError is caught; any other exception escapes and fails the test.
    try {
        call();
    } catch (const lv::RaisedError& e) {
        return e.number();
    }
    return 0;
}

TEST(Periodicidade_Lista, ListsTheKindsInOrderAsKeyAndDescription)
{
    // Entries are KEY:Description pairs in a fixed order, each ended by ';', the last one
    // included.
    EXPECT_EQ(lv::PelkToolkit().Periodicidade_Lista(),
              u"DIA:Diário;SEMANA:Semanal;QUINZE:Quinzenal;MES:Mensal;TRIMESTRE:Trimestral;"
              u"QUADRIMESTRE:Quadrimestral;SEMESTRE:Semestral;ANO:Anual;"_s);
}

TEST(Periodicidade_Dias, CountsPeriodsOnCalendarBoundaries)
{
    const lv::PelkToolkit pelk;
    // DIA counts days inclusively: a date to itself gives 1, and 03 back to 01 gives -1. MES
    // counts the months touched, so 15-01 to 10-03 gives 3, while ANO is the plain year
    // difference. TRIMESTRE, QUADRIMESTRE and SEMESTRE divide the month difference by 3, 4 and 6,
    // and QUINZE halves the Sunday count, with halves going to the even number: 1.5 gives 2, 2.5
    // gives 2 and 0.5 gives 0. Unknown kinds and blank dates give 0.
    const struct {
        QString kind, start, end;
        qint32 expected;
    } cases[] = {
        {u"DIA"_s, u"01-03-2024"_s, u"31-03-2024"_s, 31},
        {u"DIA"_s, u"01-03-2024"_s, u"01-03-2024"_s, 1},
        {u"DIA"_s, u"28-02-2024"_s, u"01-03-2024"_s, 3}, // leap day
        {u"DIA"_s, u"03-03-2024"_s, u"01-03-2024"_s, -1},
        {u"dia"_s, u"01-03-2024"_s, u"31-03-2024"_s, 31},
        {u"MES"_s, u"15-01-2024"_s, u"10-03-2024"_s, 3},
        {u"MES"_s, u"31-12-2023"_s, u"01-01-2024"_s, 2},
        // Weeks are Sundays after the start up to the end, not days / 7.
        {u"SEMANA"_s, u"02-03-2024"_s, u"03-03-2024"_s, 1},
        {u"SEMANA"_s, u"03-03-2024"_s, u"09-03-2024"_s, 0},
        {u"SEMANA"_s, u"03-03-2024"_s, u"10-03-2024"_s, 1},
        {u"SEMANA"_s, u"10-03-2024"_s, u"02-03-2024"_s, -2},
        {u"QUINZE"_s, u"01-03-2024"_s, u"22-03-2024"_s, 2}, // 3 Sundays: 1.5 to 2
        {u"QUINZE"_s, u"01-03-2024"_s, u"05-04-2024"_s, 2}, // 5 Sundays: 2.5 to 2
        {u"QUINZE"_s, u"01-03-2024"_s, u"08-03-2024"_s, 0}, // 1 Sunday: 0.5 to 0
        {u"TRIMESTRE"_s, u"01-01-2024"_s, u"01-10-2024"_s, 3},
        {u"QUADRIMESTRE"_s, u"01-01-2024"_s, u"01-07-2024"_s, 2}, // 1.5 to 2
        {u"SEMESTRE"_s, u"01-01-2024"_s, u"01-04-2024"_s, 0},
        {u"SEMESTRE"_s, u"01-01-2024"_s, u"01-10-2024"_s, 2},
        {u"SEMESTRE"_s, u"01-10-2024"_s, u"01-01-2024"_s, -2}, // -1.5 to -2
        {u"ANO"_s, u"31-12-2023"_s, u"01-01-2024"_s, 1},
        {u"ANO"_s, u"01-01-2024"_s, u"31-12-2024"_s, 0},
        {u"ANO"_s, u"2023-12-31"_s, u"2024-01-01"_s, 1},
        {u"HORA"_s, u"01-03-2024"_s, u"31-03-2024"_s, 0},
        {u"DIA"_s, u"  "_s, u"31-03-2024"_s, 0},
        {u"DIA"_s, u"01-03-2024"_s, u""_s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.kind + u' ' + c.start + u' ' + c.end).toStdString());
        EXPECT_EQ(pelk.Periodicidade_Dias(c.kind, c.start, c.end), c.expected);
    }
}

TEST(Periodicidade_Salta_Dias_por_Tipo_Peiodicidade, StepsToTheNextPeriodOrTakesTheKindsLength)
{
    const lv::PelkToolkit pelk;
    // With a date, a step is the distance to the same day one period later, held at month end and
    // crossing years: 31-01-2024 plus a month is 29-02, 29 days. DIA, SEMANA and QUINZE are fixed
    // at 1, 7 and 14. Without a date each kind has a fixed length, where QUINZE gives 15 and ANO
    // gives 364. Unknown kinds give 0.
    const struct {
        QString kind, date;
        qint32 expected;
    } cases[] = {
        {u"MES"_s, u"31-01-2024"_s, 29}, // held at the end of February
        {u"MES"_s, u"31-01-2023"_s, 28},
        {u"MES"_s, u"15-12-2024"_s, 31}, // into the next year
        {u"TRIMESTRE"_s, u"01-01-2024"_s, 91},
        {u"QUADRIMESTRE"_s, u"31-10-2024"_s, 120}, // to 28-02-2025
        {u"SEMESTRE"_s, u"01-01-2024"_s, 182},
        {u"ANO"_s, u"01-03-2023"_s, 366},
        {u"ANO"_s, u"29-02-2024"_s, 365}, // to 28-02-2025
        {u"DIA"_s, u"31-12-2024"_s, 1},
        {u"semana"_s, u"01-03-2024"_s, 7},
        {u"QUINZE"_s, u"01-03-2024"_s, 14},
        {u"QUINZE"_s, u"31-12-2024"_s, 14},
        {u"XPTO"_s, u"01-03-2024"_s, 0},
        {u"DIA"_s, u""_s, 1},
        {u"SEMANA"_s, u" "_s, 7},
        {u"QUINZE"_s, u""_s, 15},
        {u"MES"_s, u""_s, 30},
        {u"TRIMESTRE"_s, u""_s, 90},
        {u"QUADRIMESTRE"_s, u""_s, 120},
        {u"SEMESTRE"_s, u""_s, 182},
        {u"ANO"_s, u""_s, 364},
        {u"XPTO"_s, u""_s, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.kind + u' ' + c.date).toStdString());
        EXPECT_EQ(pelk.Periodicidade_Salta_Dias_por_Tipo_Peiodicidade(c.kind, c.date), c.expected);
    }
}

TEST(Data_AdicionaMes, GivesTheLastDayOfTheMonthAhead)
{
    const lv::PelkToolkit pelk;
    // In every case the result is the last day of the month reached from the base, whatever the
    // base day. Months may be negative or above 12: 25 from January 2024 lands in February 2026.
    // The value is a QVariant holding a QString, even for an empty base, which gives empty text.
    const struct {
        qint16 months;
        QString base;
        QString expected;
    } cases[] = {
        {1, u"15-01-2024"_s, u"29-02-2024"_s},
        {1, u"15-01-2023"_s, u"28-02-2023"_s},
        {0, u"10-04-2024"_s, u"30-04-2024"_s},
        {11, u"15-02-2024"_s, u"31-01-2025"_s},
        {12, u"31-12-2024"_s, u"31-12-2025"_s}, // a sum of 24, the last the old rule reached
        // Counts the old rule turned into "28-14-..." or "28-00-...".
        {13, u"15-02-2024"_s, u"31-03-2025"_s},
        {25, u"15-01-2024"_s, u"28-02-2026"_s},
        {-1, u"15-03-2024"_s, u"29-02-2024"_s},
        {-3, u"15-01-2024"_s, u"31-10-2023"_s},
        {-12, u"15-01-2024"_s, u"31-01-2023"_s},
        {0, u"2024-02-10"_s, u"29-02-2024"_s},
        {0, u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::number(c.months) + u' ' + c.base).toStdString());
        const QVariant result = pelk.Data_AdicionaMes(c.months, c.base);
        EXPECT_EQ(result.typeId(), QMetaType::QString);
        EXPECT_EQ(result.toString(), c.expected);
    }
}

TEST(Dias_Semana_str, NamesTheWeekdayWithTheWeekStartingOnMonday)
{
    const lv::PelkToolkit pelk;
    // The second argument selects the full name; without it the three-letter form is returned. The
    // case 29-02-2020 checks that a leap day is read.
    const struct {
        QString date;
        QString shortName, fullName;
    } cases[] = {
        {u"14-12-2026"_s, u"SEG"_s, u"Segunda-feira"_s}, {u"05-03-2024"_s, u"TER"_s, u"Terça-feira"_s},
        {u"16-12-2026"_s, u"QUA"_s, u"Quarta-feira"_s},  {u"17-12-2026"_s, u"QUI"_s, u"Quinta-feira"_s},
        {u"18-12-2026"_s, u"SEX"_s, u"Sexta-feira"_s},   {u"29-02-2020"_s, u"SAB"_s, u"Sábado"_s},
        {u"13-12-2026"_s, u"DOM"_s, u"Domingo"_s},       {u"2026-12-13"_s, u"DOM"_s, u"Domingo"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toStdString());
        EXPECT_EQ(pelk.Dias_Semana_str(c.date), c.shortName);
        EXPECT_EQ(pelk.Dias_Semana_str(c.date, true), c.fullName);
    }
}

TEST(Gerar_Texto_Print_Datas, DescribesTheRangeAfterALeadingBlank)
{
    const lv::PelkToolkit pelk;
    // A blank start or end, including text made only of spaces, drops its part of the phrase, and
    // two blanks give empty text. Readable or not, the dates are inserted as passed, trailing
    // spaces included.
    const struct {
        QString start, end, expected;
    } cases[] = {
        {u"01-03-2024"_s, u"31-03-2024"_s, u" entre 01-03-2024 e 31-03-2024"_s},
        {u"01-03-2024"_s, u"  "_s, u" a partir de 01-03-2024"_s},
        {u""_s, u"31-03-2024"_s, u" até 31-03-2024"_s},
        {u" "_s, u""_s, u""_s},
        // Written as passed, readable or not.
        {u"1/3/24 "_s, u"fim"_s, u" entre 1/3/24  e fim"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.start + u'|' + c.end).toStdString());
        EXPECT_EQ(pelk.Gerar_Texto_Print_Datas(c.start, c.end), c.expected);
    }
}

// One way for every date member: an unreadable date raises a type mismatch,
// never a wrong date.
TEST(DateMembers, RaiseATypeMismatchForAnUnreadableDate)
{
    const lv::PelkToolkit pelk;
    // Each text fails in its own way: a day the month lacks, a word, month 13, and a one-digit day
    // and month with a two-digit year. The second call uses an unknown kind, which on its own
    // gives 0, so the dates are read before the kind is looked at.
    for (const QString& bad : {u"31-02-2024"_s, u"hoje"_s, u"15-13-2024"_s, u"1-3-24"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_EQ(raisedNumber([&] { pelk.Periodicidade_Dias(u"DIA"_s, bad, u"01-03-2024"_s); }), 13);
        EXPECT_EQ(raisedNumber([&] { pelk.Periodicidade_Dias(u"XPTO"_s, u"01-03-2024"_s, bad); }), 13);
        EXPECT_EQ(raisedNumber([&] { pelk.Periodicidade_Salta_Dias_por_Tipo_Peiodicidade(u"MES"_s, bad); }), 13);
        EXPECT_EQ(raisedNumber([&] { pelk.Data_AdicionaMes(1, bad); }), 13);
        EXPECT_EQ(raisedNumber([&] { pelk.Dias_Semana_str(bad); }), 13);
    }
    // Only an empty text is blank to Data_AdicionaMes; Dias_Semana_str has no blank case.
    EXPECT_EQ(raisedNumber([&] { pelk.Data_AdicionaMes(1, u"  "_s); }), 13);
    EXPECT_EQ(raisedNumber([&] { pelk.Dias_Semana_str(u""_s); }), 13);
    // A month beyond the calendar's years.
    EXPECT_EQ(raisedNumber([&] { pelk.Data_AdicionaMes(12, u"15-12-9999"_s); }), 6);
    EXPECT_EQ(raisedNumber([&] { pelk.Data_AdicionaMes(-1, u"15-01-0001"_s); }), 6);
}

} // namespace
