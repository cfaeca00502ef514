#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

class QDiv;

// The date box's reading of what the user typed (QDatas.ValidaData) and the
// date texts it works with. Nothing here depends on the locale: month names
// are the program's Portuguese ones and the day always comes first.
namespace lv::controls::datebox {

// Two-digit years: 00..29 are 2000..2029, 30..99 are 1930..1999.
inline constexpr int kTwoDigitYearPivot = 30;

// Reads a date: day, month and year separated by "-", "/" or "."; the month
// as a number or as its Portuguese name, short or full (any case); the year
// with one, two or four digits (one or two take their century from the pivot
// above). A four-digit year first reads year, month, day. Blanks around are
// allowed. nullopt for anything else or a day the calendar does not have.
std::optional<QDate> readDate(QStringView text);

// "dd-mm-yyyy", the form the box stores.
QString storedForm(QDate date);
// "dd-mmm-yyyy" with the month's short name ("05-Mar-2024"), the form shown
// while the box has no focus.
QString shownForm(QDate date);

enum class Outcome {
    Emptied,         // a blank text: stored and shown texts become empty
    Stored,          // completed, checked and stored
    StoredUnchecked, // completed and stored without a check; leaving the box checks it
    Rejected,        // no date: "Data Inválida !", box and stored text emptied
};

struct Parsed {
    Outcome outcome = Outcome::Emptied;
    QString stored; // the new stored text
    QString shown;  // the new text of the box
};

// Completes a typed short form from `today` (a day; day and month; day,
// month and a two- or four-digit year; with or without "-") as the rows of
// the parser say. `helper` pads the parts (the box's own helper instance).
Parsed parse(const QString& typed, QDate today, const QDiv& helper);

// "05 de Dezembro de 2024" of a stored text; nullopt when it is no date.
std::optional<QString> longDate(const QString& stored);

} // namespace lv::controls::datebox
