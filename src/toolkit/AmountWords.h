#pragma once

#include "toolkit/Decimal.h"

#include <QString>

#include <optional>

namespace lv::amountwords {

// The words a currency adds to an amount; all empty writes the bare number.
struct CurrencyWords {
    QString one;     // integer part 1, " Escudo"
    QString many;    // integer part above 1, " Escudos"
    QString zero;    // the whole amount 0, " Zero Escudos"
    QString oneCent; // cents 01, " Centavo"
    QString cents;   // other cents, " Centavos"
};

CurrencyWords escudo();
CurrencyWords euro();

// The euro words when `code` is the euro code, else the escudo words when it
// is empty or the default code, else none; codes compare exactly.
CurrencyWords forCode(const QString& code, const QString& defaultCode, const QString& euroCode);

// The amount in Portuguese words as a cheque prints it: rounded half away
// from zero to cents, "Menos " in front of a negative one. The pieces are
// joined exactly as they stand, so a text may hold two blanks in a row or
// begin with one. nullopt when the rounded amount has more than nine whole
// digits.
std::optional<QString> inWords(const Decimal& amount, const CurrencyWords& words);

} // namespace lv::amountwords
