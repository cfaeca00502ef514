#pragma once

#include "toolkit/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace lv::typed {

// A typed value with 1 to 10 decimals (any other count writes none), grouped
// with `thousands` when it is not empty, `decimalMark` as the point. With a
// count of exactly 0 a mark left at the end is removed.
QString valueText(const Decimal& value, qint32 decimals, const QString& thousands,
                  const QString& decimalMark);

struct TypedDate {
    QString text;         // "dd-mm-yyyy", or the blank input as it was
    bool invalid = false; // a non-blank input that is no date
};

// A typed date ("--", d, dd, ddmm, ddmmyy, ddmmyyyy, dd?mm?yyyy) completed
// with the parts of `today` and shown as "dd-mm-yyyy"; `separator` joins the
// parts it builds.
TypedDate typedToShown(const QString& typed, QDate today, const QString& separator);

// A short time that ends in "60" rolls over into the next hour: the number
// that its first two characters begin with (0 when none) plus one, ":00".
// Any other text comes back unchanged.
QString rollOverSixty(const QString& text);

// HH:mm from the digits of the first two characters (hours) and of the
// characters 3 to 8 (minutes); "00:00" for an hour above 24 or minutes above 59.
QString shortTime(const QString& text);

// HH:mm:ss: characters fill hours, minutes and seconds two at a time, a ":"
// closes the parts begun; no range is checked.
QString longTime(const QString& text);

// The first two characters as a whole number times 60, plus the number the
// last two characters begin with; a part that is no number counts 0.
qint32 timeTextToMinutes(const QString& text);

// Blank parts become today's ("dd", "MM", "yyyy"); a month of 0 or below
// takes 12 more and the year one less, once. The date they make, or today
// when they make none. The parts are updated in place.
QDate dateFromParts(QString& day, QString& month, QString& year, QDate today,
                    const QString& separator);

// Moves the day (the first two characters) of a shown date by `correction`
// until the text is a date. Empty when it is empty, or when no correction
// can make it one.
QString correctDay(const QString& shownDate, int correction);

// "HH:mm:ss" of a moment; "00:00:00" when it holds none.
QString timeOfDay(const QDateTime& moment);

} // namespace lv::typed
