/*
 * Writes an amount in Portuguese words. The rounded amount is laid out right-justified in a
 * twelve-character picture (nine whole digits, ".", two cents digits), and positions 1 to 12 are
 * walked in threes: hundreds, tens, units of millions, thousands, units and cents. Each digit adds
 * its word, then, unless skipJoin was set, a joiner chosen by position. At the point the currency
 * word goes in. Example 1.50 in euros: "        1.50" gives "Um", " Euro", " e ", "Cinquenta", "
 * Cêntimos".
 */
#include "toolkit/AmountWords.h"

#include <array>

using namespace Qt::StringLiterals;

namespace lv::amountwords {

namespace {

// Twelve characters: nine whole digits, the point at position 10, two cents at 11 and 12.
constexpr int PictureWidth = 12;
constexpr int PointPosition = 10;
constexpr int MaxWholeDigits = 9;

// Index = digit; index 0 is never written.
const std::array<QString, 10> Units = {u""_s,      u"Um"_s,   u"Dois"_s, u"Tres"_s, u"Quatro"_s,
                                       u"Cinco"_s, u"Seis"_s, u"Sete"_s, u"Oito"_s, u"Nove"_s};
const std::array<QString, 10> Tens = {u""_s,          u"Dez"_s,      u"Vinte"_s,   u"Trinta"_s,  u"Quarenta"_s,
                                      u"Cinquenta"_s, u"Sessenta"_s, u"Setenta"_s, u"Oitenta"_s, u"Noventa"_s};
const std::array<QString, 10> Hundreds = {
    u""_s,           u"Cento"_s,      u"Duzentos"_s,   u"Trezentos"_s,  u"Quatrocentos"_s,
    u"Quinhentos"_s, u"Seiscentos"_s, u"Setecentos"_s, u"Oitocentos"_s, u"Novecentos"_s};
const std::array<QString, 10> Teens = {u""_s,       u"Onze"_s,      u"Doze"_s,      u"Treze"_s,   u"Catorze"_s,
                                       u"Quinze"_s, u"Dezasseis"_s, u"Dezassete"_s, u"Dezoito"_s, u"Dezanove"_s};

// The amount as twelve characters: blanks, the whole digits, ".", two cents
// digits. Positions are counted from 1 as the walk below reads them.
class Picture {
public:
    explicit Picture(QString text) : m_text(std::move(text)) {}

    // Positions are 1-based, so position p is character p - 1.
    QChar at(int position) const { return m_text.at(position - 1); }
    int digit(int position) const { return at(position).unicode() - u'0'; }
    // Characters `from` to `to`, both included.
    QStringView span(int from, int to) const { return QStringView(m_text).mid(from - 1, to - from + 1); }
    // True when the span holds only blanks, i.e. no higher digit exists there.
    bool allBlank(int from, int to) const { return span(from, to).trimmed().isEmpty(); }
    QStringView cents() const { return span(11, 12); }

private:
    QString m_text;
};

bool isZeroZero(QStringView text) { return text == u"00"; }

} // namespace

CurrencyWords escudo() { return {u" Escudo"_s, u" Escudos"_s, u" Zero Escudos"_s, u" Centavo"_s, u" Centavos"_s}; }

CurrencyWords euro() { return {u" Euro"_s, u" Euros"_s, u" Zero Euros"_s, u" Cêntimo"_s, u" Cêntimos"_s}; }

CurrencyWords forCode(const QString& code, const QString& defaultCode, const QString& euroCode)
{
    // The euro code is checked first, so when it equals the default code the euro words win.
    if (code == euroCode)
        return euro();
    if (code.isEmpty() || code == defaultCode)
        return escudo();
    // Empty words: the bare number.
    return {};
}

std::optional<QString> inWords(const Decimal& amount, const CurrencyWords& words)
{
    // A zero amount given as negative gets no "Menos".
    const bool negative = amount.negative && !amount.isZero();
    const Decimal rounded = decimal::roundHalfAwayFromZero(amount, 2);
    QString whole = rounded.whole;
    // Leading zeros go but one digit always stays: "007" becomes "7", "000" becomes "0".
    while (whole.size() > 1 && whole.front() == u'0')
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = u"0"_s;
    if (whole.size() > MaxWholeDigits)
        return std::nullopt;
    const Picture pic((whole + u'.' + rounded.fraction).rightJustified(PictureWidth, u' '));

    const bool integerIsOne = whole == u"1";
    // With no leading zeros, more than one digit already means 10 or more.
    const bool integerAboveOne = whole.size() > 1 || whole.front() > u'1';
    const bool amountIsZero = rounded.isZero();
    // A: the whole picture's value above 1.
    const bool amountAboveOne = integerAboveOne || (integerIsOne && !isZeroZero(pic.cents()));

    QString text;
    bool skipJoin = false;
    for (int p = 1; p <= PictureWidth; ++p) {
        const QChar c = pic.at(p);
        if (c != u' ' && c != u'.') {
            const int d = pic.digit(p);
            // Position modulo 3 picks the role: 1 hundreds, 2 tens, 0 units.
            switch (p % 3) {
            case 1: // hundreds: 1, 4, 7
                if (d == 1) {
                    if (!isZeroZero(pic.span(p + 1, p + 2))) {
                        text += u"Cento"_s;
                    } else {
                        // "e Cem" only when a higher digit stands before the last group, as in
                        // 1100 ("Mil e Cem"); a bare 100 gives "Cem Euros".
                        text += (p == 7 && !pic.allBlank(1, 6)) ? u"e Cem"_s : u"Cem"_s;
                        skipJoin = true;
                    }
                } else if (d >= 2) {
                    text += Hundreds[d];
                    if (isZeroZero(pic.span(p + 1, p + 2)))
                        skipJoin = true;
                } else {
                    skipJoin = true;
                }
                break;
            case 2: // tens: 2, 5, 8, 11
                if (d == 1) {
                    const int next = pic.digit(p + 1);
                    // 1 followed by 0 is "Dez", otherwise a teen. Skipping the units position
                    // still runs the joiner for it below, so cents 15 at position 11 still get the
                    // cents word.
                    text += next == 0 ? Tens[1] : Teens[next];
                    ++p; // the units digit is spoken with the tens
                } else if (d >= 2) {
                    text += Tens[d];
                    if (pic.digit(p + 1) == 0)
                        skipJoin = true;
                } else {
                    skipJoin = true;
                }
                break;
            default: // units: 3, 6, 9, 12
                if (d == 1) {
                    // A lone millions digit 1 reads "Um Milhão "; with a higher digit it stays
                    // "Um" plus " Milhões ".
                    if (p == 3 && pic.allBlank(1, 2)) {
                        text += u"Um Milhão "_s;
                        skipJoin = true;
                    } else if (p == 6 && (pic.span(4, 6) == u"001" || pic.allBlank(1, 5))) {
                        text += u"Mil "_s;
                        skipJoin = true;
                    } else {
                        text += Units[1];
                    }
                } else if (d >= 2) {
                    text += Units[d];
                } else if (p == 12 && isZeroZero(pic.cents())) {
                    skipJoin = true;
                }
                break;
            }
            if (!skipJoin) {
                switch (p) {
                case 3:
                    text += u" Milhões "_s;
                    break;
                case 6:
                    // After millions with nothing below them: 2000000 gives "Dois Milhões De
                    // Euros".
                    if (pic.span(4, 9) == u"000000")
                        text += u"De"_s;
                    else if (pic.span(4, 6) != u"000")
                        text += u" Mil "_s;
                    break;
                case 9:
                    break;
                case 12:
                    text += pic.cents() == u"01" ? words.oneCent : words.cents;
                    break;
                default:
                    text += u" e "_s;
                    break;
                }
            }
            skipJoin = false;
        }
        // The point itself is no digit, so the currency word is added here, whatever the digit
        // branch did.
        if (p == PointPosition) {
            if (integerIsOne)
                text += words.one;
            else if (integerAboveOne)
                text += words.many;
            else if (amountIsZero)
                text += words.zero;
            // Without an amount above one there is no " e ": 0.50 gives just "Cinquenta Cêntimos".
            if (!isZeroZero(pic.cents()) && amountAboveOne)
                text += u" e "_s;
        }
    }
    return negative ? u"Menos "_s + text : text;
}

} // namespace lv::amountwords
