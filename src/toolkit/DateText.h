#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QVariant>

#include <optional>

namespace lv::dates {

// Reads a date written as three numbers separated by "-" or "/": day, month,
// year when the first has one or two digits, year, month, day when it has
// four; the year always has four digits. A time of day may follow after a
// blank or a "T" (the form the database hands over). nullopt for anything
// else or a day that the calendar does not have.
std::optional<QDate> readDate(QStringView text);

// Reads a time of day: hours of one or two digits, ":", two of minutes, and
// optionally ":" and two of seconds with a fraction. nullopt for anything
// else or a time that a day does not have.
std::optional<QTime> readTime(QStringView text);

// "dd-mm-yyyy" and "yyyy-mm-dd" of a readable date; any other text comes
// back unchanged.
QString toShown(const QString& text);
QString toStored(const QString& text);

QString shownText(QDate date);

// Minutes since midnight of a date, time or date-and-time (also as text);
// nullopt when the value holds none. A date alone gives 0.
std::optional<qint32> minutesOfDay(const QVariant& value);

// Portuguese month (1..12) and weekday (1 = Sunday .. 7) names, full or short;
// nullopt outside the range.
std::optional<QString> monthName(int month, bool full);
std::optional<QString> weekdayName(int weekday, bool full);

} // namespace lv::dates
