#include "toolkit/Periods.h"

#include "toolkit/TextTools.h"

#include <array>

using namespace Qt::StringLiterals;

namespace lv::periods {

namespace {

const std::array<Kind, 8>& kinds()
{
    static const std::array<Kind, 8> table = {{
        {u"DIA"_s, u"Diário"_s, Unit::Day, 1, 1, Unit::Day, 1, 1},
        {u"SEMANA"_s, u"Semanal"_s, Unit::Week, 1, 0, Unit::Day, 7, 7},
        {u"QUINZE"_s, u"Quinzenal"_s, Unit::Week, 2, 0, Unit::Day, 14, 15},
        {u"MES"_s, u"Mensal"_s, Unit::Month, 1, 1, Unit::Month, 1, 30},
        {u"TRIMESTRE"_s, u"Trimestral"_s, Unit::Month, 3, 0, Unit::Month, 3, 90},
        {u"QUADRIMESTRE"_s, u"Quadrimestral"_s, Unit::Month, 4, 0, Unit::Month, 4, 120},
        {u"SEMESTRE"_s, u"Semestral"_s, Unit::Month, 6, 0, Unit::Month, 6, 182},
        {u"ANO"_s, u"Anual"_s, Unit::Year, 1, 0, Unit::Year, 1, 364},
    }};
    return table;
}

// The Sunday on or before the date.
QDate weekStart(QDate date) { return date.addDays(-(date.dayOfWeek() % 7)); }

qint64 count(Unit unit, QDate start, QDate end)
{
    switch (unit) {
    case Unit::Day:
        return start.daysTo(end);
    case Unit::Week:
        return weeksBetween(start, end);
    case Unit::Month:
        return monthsBetween(start, end);
    case Unit::Year:
        return end.year() - start.year();
    }
    return 0;
}

QDate step(Unit unit, int n, QDate date)
{
    switch (unit) {
    case Unit::Day:
        return date.addDays(n);
    case Unit::Week:
        return date.addDays(7 * n);
    case Unit::Month:
        return date.addMonths(n); // held at the month's last day
    case Unit::Year:
        return date.addYears(n);
    }
    return date;
}

} // namespace

const Kind* findKind(const QString& key)
{
    const QString upper = key.toUpper();
    for (const Kind& kind : kinds()) {
        if (kind.key == upper)
            return &kind;
    }
    return nullptr;
}

QString kindList()
{
    QString list;
    for (const Kind& kind : kinds())
        list += kind.key + u':' + kind.description + u';';
    return list;
}

qint64 weeksBetween(QDate start, QDate end) { return weekStart(start).daysTo(weekStart(end)) / 7; }

qint64 monthsBetween(QDate start, QDate end)
{
    return (qint64{end.year()} * 12 + end.month()) - (qint64{start.year()} * 12 + start.month());
}

qint64 divideHalfEven(qint64 a, qint64 b)
{
    qint64 q = a / b;
    qint64 r = a % b;
    if (r < 0) { // to floor division, so 0 <= r < b
        r += b;
        --q;
    }
    if (2 * r > b || (2 * r == b && q % 2 != 0))
        ++q;
    return q;
}

qint64 periodsBetween(const Kind& kind, QDate start, QDate end)
{
    return divideHalfEven(count(kind.countUnit, start, end), kind.divisor) + kind.bothEnds;
}

qint64 daysToNextPeriod(const Kind& kind, QDate date) { return date.daysTo(step(kind.stepUnit, kind.stepCount, date)); }

std::optional<QDate> lastDayOfMonthAhead(QDate base, qint64 months)
{
    const qint64 index = qint64{base.year()} * 12 + (base.month() - 1) + months;
    const qint64 year = index >= 0 ? index / 12 : -1;
    if (year < 1 || year > 9999)
        return std::nullopt;
    const QDate first(static_cast<int>(year), static_cast<int>(index % 12) + 1, 1);
    return first.addDays(first.daysInMonth() - 1);
}

QString weekdayName(QDate date, bool full)
{
    static const std::array<QString, 7> fullNames = {u"Segunda-feira"_s, u"Terça-feira"_s, u"Quarta-feira"_s,
                                                     u"Quinta-feira"_s,  u"Sexta-feira"_s, u"Sábado"_s,
                                                     u"Domingo"_s};
    static const std::array<QString, 7> shortNames = {u"SEG"_s, u"TER"_s, u"QUA"_s, u"QUI"_s,
                                                      u"SEX"_s, u"SAB"_s, u"DOM"_s};
    const auto index = static_cast<std::size_t>(date.dayOfWeek() - 1);
    return full ? fullNames.at(index) : shortNames.at(index);
}

QString rangePhrase(const QString& start, const QString& end)
{
    const bool hasStart = !text::trimBlanks(start).isEmpty();
    const bool hasEnd = !text::trimBlanks(end).isEmpty();
    if (hasStart && hasEnd)
        return u" entre "_s + start + u" e "_s + end;
    if (hasStart)
        return u" a partir de "_s + start;
    if (hasEnd)
        return u" até "_s + end;
    return {};
}

} // namespace lv::periods
