#pragma once

#include <QString>

namespace lv::erp {

// The number a text begins with, blanks inside it skipped, reading stopping
// at the first character that cannot continue it; 0 when there is none
// ("00000123" is 123, "12A" is 12, "" is 0).
double leadingNumber(const QString& text);

// A whole number as plain decimal digits; anything else as its shortest text.
QString numberText(double value);

// True for a non-empty text of the digits 0 to 9 alone.
bool isDigitString(const QString& text);

} // namespace lv::erp
