#pragma once

#include "toolkit/Money.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace lv::numfmt {

// The value rounded half away from zero to `decimals`, with `thousands`
// between groups of three whole digits, then `decimalMark` and the decimals
// (the mark is written even without decimals).
QString withMarks(Money value, int decimals, const QString& thousands, const QString& decimalMark);

// `text` in a field of `width` characters, set right or left and filled with
// blanks; a longer text keeps its first `width` characters.
QString fitField(const QString& text, int width, bool right);

// The fixed fields of the number texts by their code: 1 is 8 characters,
// 2 is 14, 3 is 18; nullopt for any other code.
std::optional<int> fieldWidth(int code);

// The value in its field (see QDiv::FDNum), once defaults are applied; empty
// for an unknown field code. Alignment 2 sets it right, any other left.
QString fixedWidthNumber(Money value, int decimals, int alignment, int fieldCode,
                         const QString& thousands, const QString& decimalMark);

// A 30-character field (see FuncCtrl::FormataValor): grouping and point
// become the first character of each separator (a blank when it is empty).
QString valueField(Money value, int alignment, int decimals, const QString& decimalSeparator,
                   const QString& thousandsSeparator);

// Plain decimal text with "." as the point, for SQL text.
QString sqlLiteral(Money value);

// To a whole number (half away from zero), then the units digit dropped
// toward zero, or, when `up`, one ten further from zero. nullopt out of range.
std::optional<Money> roundToTens(Money value, bool up);

} // namespace lv::numfmt
