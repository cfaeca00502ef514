#pragma once

#include "toolkit/Money.h"

#include <QString>

// The value box's rules (Valor): its two text forms, the keys it takes and
// how it reads a number back. Nothing here depends on the locale.
namespace lv::controls::valuebox {

inline constexpr qint16 kKeyMinus = 45;
inline constexpr qint16 kKeyPoint = 46;
inline constexpr qint16 kKeyComma = 44;

// The largest whole number the box takes; a larger one typed is refused
// with a message.
inline constexpr qint64 kLargestWhole = 922337203685477;
QString tooLargeText();

// The held value grouped with the first character of `thousands`, the first
// character of `separator` as the decimal mark and exactly `decimals`
// decimals (an empty separator shows as a blank): "1,234.50".
QString displayForm(Money held, qint16 decimals, const QString& separator, const QString& thousands);

// The display form made readable again: every `thousands` character
// removed, every `separator` character turned into "."; a separator of more
// than one character matches nothing. "1,234.50" gives "1234.50".
QString editForm(const QString& text, const QString& separator, const QString& thousands);

enum class KeyVerdict {
    Accept,       // the character goes into the box
    Refuse,       // dropped with a beep, caret to the end
    RefuseComma,  // refused, and a message says to use the point
    Enter,        // format, raise Enter and KeyPress
};

// A typed character (its ANSI code) against the box's text and maximum
// length (0: no limit). A text with no "." that is longer than the maximum
// takes only "."; Backspace and Enter always pass. Digits, "-", "." and
// Backspace are taken; everything else is refused. "," is taken when the
// box groups thousands with it (`thousands` ","): whether it groups or was
// meant as the point is told once the number is whole (see typedForm);
// in any other box it can only be meant as the point.
KeyVerdict pressVerdict(qint16 keyAscii, const QString& text, qint32 maxLength, const QString& thousands);

// A typed text as the number reading takes it: commas that group thousands
// (decimal::commasGroupThousands) are dropped ("1,234.5" reads as 1234.5);
// otherwise every comma stays, so the reading stops at the first.
QString typedForm(const QString& text);

struct Reading {
    enum class Kind {
        Value,    // `value` is the number, as money
        TooLarge, // above kLargestWhole: message, box back to "0"
        Unheld,   // below the lowest money value: the held value stays
    };
    Kind kind = Kind::Value;
    Money value;
};

// The number a text begins with (blanks, a sign, digits, one "." and
// decimals); no number reads as 0. Four decimals, a tie to even.
Reading readNumber(const QString& text);

// The value the host reads: the held value rounded to `decimals`, a half
// rounding up.
Money valorOf(Money held, qint16 decimals);

} // namespace lv::controls::valuebox

// The integer spin box's steps and bounds (Inteiro). The number is money:
// a fraction typed stays a fraction.
namespace lv::controls::spin {

// Plus one while below `maximo`, else unchanged.
Money stepUp(Money number, qint16 maximo);
// Minus one while above `minimo`, else unchanged.
Money stepDown(Money number, qint16 minimo);
// Leaving the box: first up to `minimo`, then down to `maximo` (so with the
// bounds crossed the maximum wins).
Money withinBounds(Money number, qint16 minimo, qint16 maximo);

} // namespace lv::controls::spin
