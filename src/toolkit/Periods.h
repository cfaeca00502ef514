#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace lv::periods {

enum class Unit { Day, Week, Month, Year };

// One kind of periodic work, as the key/description list offers it.
struct Kind {
    QString key;
    QString description;
    Unit countUnit; // what is counted between two dates
    int divisor;    // periods = count / divisor, half to even
    int bothEnds;   // 1 when the count takes in both ends (days, months)
    Unit stepUnit;  // the step to the next period from a date
    int stepCount;
    int daysWithoutDate; // the period's length when no date is known
};

// Keys compare without regard to case; nullptr for an unknown key.
const Kind* findKind(const QString& key);

// "DIA:Diário;SEMANA:Semanal;..." in table order.
QString kindList();

// Calendar counts from start to end, negative when the end lies before it.
// Weeks begin on Sunday: the Sundays after the start up to the end.
qint64 weeksBetween(QDate start, QDate end);
qint64 monthsBetween(QDate start, QDate end);

// a / b (b > 0) to the nearest whole number, a half to the even neighbour.
qint64 divideHalfEven(qint64 a, qint64 b);

qint64 periodsBetween(const Kind& kind, QDate start, QDate end);
qint64 daysToNextPeriod(const Kind& kind, QDate date);

// The last day of the month `months` after the month of `base`; nullopt
// when that month lies outside the years 1 to 9999.
std::optional<QDate> lastDayOfMonthAhead(QDate base, qint64 months);

// Monday = 1 .. Sunday = 7: "Segunda-feira" / "SEG" .. "Domingo" / "DOM".
QString weekdayName(QDate date, bool full);

// " entre a e b", " a partir de a", " até b" or empty, the dates as given.
QString rangePhrase(const QString& start, const QString& end);

} // namespace lv::periods
