#pragma once

#include "toolkit/Money.h"

#include <QList>
#include <QString>

#include <optional>

// The cheque layout: what goes where, in millimetres from the page's top-left
// corner. Printing it on a device is the window library's part.
namespace lv::cheque {

inline constexpr qsizetype kWordsLineLength = 48;
inline constexpr double kSecondLineOffsetMm = 5.0;

// The amount in words on at most two lines of 48 characters: a longer text
// breaks after the last blank of its first 48 characters (the blank stays on
// the first line); without one the first line is empty.
struct WordLines {
    QString first;
    QString second;
};
WordLines splitWords(const QString& words);

// "5   3  2024" for the 5th of March 2024; nullopt for a text that is no date.
std::optional<QString> dateText(const QString& date);

struct PlacedText {
    double xMm = 0;
    double yMm = 0;
    QString text;

    friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

struct Position {
    double xMm = 0;
    double yMm = 0;
};

// One cheque as given: the date's position comes as two number texts.
struct Cheque {
    Money amount;
    Position amountAt;
    QString place;
    Position placeAt;
    QString date;
    QString dateX;
    QString dateY;
    Position wordsAt;
    QString payee;
    Position payeeAt;
};

// The texts of one copy in print order: figures, place, date, payee, the two
// lines of words. Raises lv::RaisedError (13) for a date or a date position
// that cannot be read.
QList<PlacedText> copyTexts(const Cheque& cheque, const QString& words);

// Where the copies go. newPage() only marks the page as done: a device starts
// the next sheet when something is drawn after it, so a new page at the end
// of a document prints no blank sheet.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void text(const PlacedText& placed) = 0;
    virtual void newPage() = 0;
};

// The copies, each followed by a new page when there is more than one; no
// copy (0 or less) prints nothing.
void printCopies(Canvas& canvas, const QList<PlacedText>& texts, int copies);

} // namespace lv::cheque
