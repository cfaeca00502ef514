/*
 * Reads day-first or year-first numeric dates and clock times into QDate and QTime values, and
 * rewrites readable dates between the shown dd-MM-yyyy and stored yyyy-MM-dd forms. Two anchored
 * regular expressions, built once from the shared time pattern, do the matching, and readDate and
 * readTime then check the numbers against the calendar. minutesOfDay reuses both readers for texts
 * held in variants, and the month and weekday lookups share one bounds-checked table reader.
 */
#include "toolkit/DateText.h"

#include "toolkit/TextTools.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <array>

namespace lv::dates {
namespace {

// A full and a short name, held as UTF-16 literals that live as long as the program.
struct Names {
    const char16_t* full;
    const char16_t* shortName;
};

constexpr std::array<Names, 12> MonthNames{{
    {u"Janeiro", u"Jan"}, {u"Fevereiro", u"Fev"}, {u"Março", u"Mar"}, {u"Abril", u"Abr"},
    {u"Maio", u"Mai"}, {u"Junho", u"Jun"}, {u"Julho", u"Jul"}, {u"Agosto", u"Ago"},
    {u"Setembro", u"Set"}, {u"Outubro", u"Out"}, {u"Novembro", u"Nov"}, {u"Dezembro", u"Dez"},
}};

constexpr std::array<Names, 7> WeekdayNames{{
    {u"Domingo", u"Dom"}, {u"Segunda Feira", u"Seg"}, {u"Terça Feira", u"Ter"},
    {u"Quarta Feira", u"Qua"}, {u"Quinta Feira", u"Qui"}, {u"Sexta Feira", u"Sex"},
    {u"Sábado", u"Sáb"},
}};

// A time of day: hours and minutes, optional seconds and fraction.
const QString TimePattern = QStringLiteral(R"(([0-9]{1,2}):([0-9]{2})(?::([0-9]{2})(?:\.[0-9]{1,9})?)?)");

const QRegularExpression& datePattern()
{
    // The function-local static builds the expression once, on first use. The first group takes
    // one, two or four digits, so three digits never start a date. A trailing time must match the
    // pattern, but readDate does not read it.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([0-9]{1,2}|[0-9]{4})[-/]([0-9]{1,2})[-/]([0-9]{1,4})(?:[ T]%1)?$)").arg(TimePattern));
    return pattern;
}

const QRegularExpression& timePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^%1$").arg(TimePattern));
    return pattern;
}

std::optional<QString> nameFrom(const auto& table, int index, bool full)
{
    // Indices count from 1: 1 picks the first entry, while 0 or anything past the table size gives
    // nullopt.
    if (index < 1 || index > static_cast<int>(table.size()))
        return std::nullopt;
    const Names& names = table[static_cast<std::size_t>(index - 1)];
    return QString::fromUtf16(full ? names.full : names.shortName);
}

} // namespace

std::optional<QTime> readTime(QStringView text)
{
    const QRegularExpressionMatch m = timePattern().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Seconds default to 0 when absent, and any fraction is matched but dropped. Values such as
    // 24:00 or 12:60 make the QTime invalid, which turns into nullopt.
    const QTime time(m.capturedView(1).toInt(), m.capturedView(2).toInt(),
                     m.capturedView(3).isEmpty() ? 0 : m.capturedView(3).toInt());
    return time.isValid() ? std::optional(time) : std::nullopt;
}

std::optional<QDate> readDate(QStringView text)
{
    const QString trimmed = text::trimBlanks(text);
    const QRegularExpressionMatch m = datePattern().match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    const QStringView first = m.capturedView(1);
    const QStringView last = m.capturedView(3);
    // Four digits first means year, month, day; otherwise day, month, year. Year-first needs a day
    // of at most two digits, and day-first a four-digit year: "05-03-24" is refused, while
    // "5/3/2024" gives 5 March 2024.
    const bool yearFirst = first.size() == 4;
    if ((yearFirst && last.size() > 2) || (!yearFirst && last.size() != 4))
        return std::nullopt;
    const int year = (yearFirst ? first : last).toInt();
    const int day = (yearFirst ? last : first).toInt();
    if (year < 1)
        return std::nullopt;
    // QDate is invalid for month 13 or 31 April, so one validity check covers month and day
    // ranges.
    const QDate date(year, m.capturedView(2).toInt(), day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

QString toShown(const QString& text)
{
    const auto date = readDate(text);
    return date ? shownText(*date) : text;
}

QString toStored(const QString& text)
{
    const auto date = readDate(text);
    return date ? date->toString(u"yyyy-MM-dd") : text;
}

QString shownText(QDate date)
{
    return date.toString(u"dd-MM-yyyy");
}

std::optional<qint32> minutesOfDay(const QVariant& value)
{
    std::optional<QTime> time;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid())
            time = value.toDateTime().time();
        break;
    case QMetaType::QTime:
        if (value.toTime().isValid())
            time = value.toTime();
        break;
    case QMetaType::QDate:
        if (value.toDate().isValid())
            time = QTime(0, 0);
        break;
    case QMetaType::QString: {
        const QString text = text::trimBlanks(value.toString());
        time = readTime(text);
        // Reached only when the text is not a bare time. A date followed by a time after its first
        // blank or "T" yields that time, and a date alone yields midnight: "2024-03-05 14:30"
        // gives 870.
        if (!time && readDate(text)) {
            const qsizetype split = text.indexOf(QRegularExpression(QStringLiteral("[ T]")));
            time = split < 0 ? QTime(0, 0) : readTime(QStringView(text).mid(split + 1));
        }
        break;
    }
    default:
        break;
    }
    if (!time)
        return std::nullopt;
    // Seconds are dropped, not rounded: 14:30:59 gives 870.
    return time->hour() * 60 + time->minute();
}

std::optional<QString> monthName(int month, bool full)
{
    return nameFrom(MonthNames, month, full);
}

std::optional<QString> weekdayName(int weekday, bool full)
{
    return nameFrom(WeekdayNames, weekday, full);
}

} // namespace lv::dates
