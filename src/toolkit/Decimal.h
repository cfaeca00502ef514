#pragma once

#include "toolkit/Money.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace lv {

// An exact decimal number held as its digits: what number texts are read
// into and written from, so no value passes through binary floating point.
struct Decimal {
    bool negative = false;
    QString whole;    // digits before the point (may be empty or zero-led)
    QString fraction; // digits after the point

    bool isZero() const;
    // No digit but zeros after the point.
    bool isWhole() const;
};

namespace decimal {

// Reads the number a text begins with: leading blanks, an optional sign,
// digits with at most one point, an optional exponent (E or D and a whole
// number). Reading stops at the first character that does not fit; a text
// without such a start reads as zero.
Decimal readLeading(QStringView text);

// Reads a whole text as a number (blanks around it allowed; "," between
// digits of the whole part is grouping). nullopt when it is no number.
std::optional<Decimal> readWhole(QStringView text);

// Reads a decimal's plain text, as a server writes a numeric: an optional
// "-", digits, at most one "." and digits, nothing else. nullopt for any
// other text ("Ref.100", "1.2.0", "1e5", " 12").
std::optional<Decimal> readPlain(QStringView text);

// The plain text without the zeros that end the fraction, as the embedded
// server writes its numbers: "12.5" for 12.5000, "3" for 3.00, "0.5" for .50.
QString writePlain(const Decimal& value);

// The value as a 64-bit integer when it is whole and fits.
std::optional<qint64> toWhole(const Decimal& value);

// A number held in a variant: money, integers, floating values (by their
// shortest text) and number texts. nullopt when it holds no number.
std::optional<Decimal> fromVariant(const QVariant& value);

Decimal fromMoney(Money value);

// Exactly `decimals` decimals, a half going away from zero.
Decimal roundHalfAwayFromZero(const Decimal& value, int decimals);

// Four decimals, a tie going to the even last digit; nullopt out of range.
std::optional<Money> roundHalfEvenToMoney(const Decimal& value);

// The value as money when it has at most four decimals and fits.
std::optional<Money> toMoney(const Decimal& value);

// The nearest whole number, a half going to the even one; nullopt when it
// does not fit 64 bits.
std::optional<qint64> roundHalfEvenToWhole(const Decimal& value);

// Negative, zero or positive as a is below, equal to or above b.
int compare(const Decimal& a, const Decimal& b);

// Rounded half away from zero to `decimals` and written with the program's
// fixed marks: "," between groups of three whole digits when `grouping`,
// then "." and the decimals; the point is written even without decimals.
// At least one whole digit; "-" in front of a negative value that does not
// round to zero.
QString writeFixed(const Decimal& value, int decimals, bool grouping);

// True when the text's commas can only group thousands ("1,234.50",
// "1,234,567"): one to three digits before the first, not led by a zero,
// exactly three after each, none after the point; true without a comma.
// "7,5", "1,2345", "0,500", ",500" and "1234,567" hold a comma meant as the
// decimal point or no grouping at all: every box that takes "," as grouping
// refuses them through this one test.
bool commasGroupThousands(QStringView text);

// What a box says when it refuses such a comma.
QString decimalCommaText();

// The whole number a text typed in a whole-number box begins with, its
// commas read by the one rule of the value boxes: "2,121" is 2121, "21a" is
// 21, "3.0" is 3, and a text without a number reads as zero. nullopt for a
// comma that does not group thousands ("2,5") or a fraction ("3.7"): the box
// refuses them, with wholeNumberText.
std::optional<Decimal> readLeadingWhole(QStringView text);

// What a whole-number box says when it refuses a text.
QString wholeNumberText();

} // namespace decimal
} // namespace lv
