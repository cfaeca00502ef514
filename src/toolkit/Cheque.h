#pragma once

#include "toolkit/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The cheque layout: what goes where, in millimetres from the page's top-left
// corner. Printing it on a device is the window library's part.
namespace lv::cheque {

inline constexpr qsizetype kWordsLineLength = 48;
inline constexpr double kLineOffsetMm = 5.0;

// The amount in words on lines: the first of at most firstLength
// characters, the others of at most otherLength. A line that the rest does
// not fit breaks after the last blank among its first characters (the blank
// stays on that line); a first line without a blank stays empty and the
// text starts on the second. There are always at least two lines, the second
// empty when the first holds it all. nullopt when a word is longer than its
// line: it could only be cut.
std::optional<QStringList> wordLines(const QString& words, qsizetype firstLength = kWordsLineLength,
                                     qsizetype otherLength = kWordsLineLength);

// The amount in words as the cheque prints it: in the company's default
// currency (Euro words for a euro company, Escudo words for one still on
// escudos), blanks around it removed. Raises lv::RaisedError (5) for an
// amount too large for words.
QString amountInWords(Money amount);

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

// What the words must fit in: the page and, for the printing font (fixed
// pitch), the width of one character and the height of a line; all in
// millimetres.
struct Room {
    double pageWidthMm = 0;
    double pageHeightMm = 0;
    double charWidthMm = 0;
    double lineHeightMm = 0;
};

// The texts of one copy in print order: figures, place, date, payee, the
// lines of words. Without a room every line of words holds up to 48
// characters. With one, the first holds up to 48 and the others up to the
// page's right edge; every line must lie inside the page, and a third or
// later line must not print over another text; the figures, place, date and
// payee must lie inside the page. Raises lv::RaisedError: 13 for a date that
// cannot be read or a date position that is no finite number, 5 for a text
// that cannot be printed whole.
QList<PlacedText> copyTexts(const Cheque& cheque, const QString& words, const std::optional<Room>& room = std::nullopt);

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
