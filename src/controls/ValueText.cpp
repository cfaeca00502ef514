/*
 * Text and number rules for the value box and the integer spin box, with no state of their own. A
 * held money value becomes a grouped display text, and that text becomes an editable one with a
 * plain "." point. Each typed character gets a verdict from its code, the box text and the maximum
 * length. A typed text is then cut at its first exponent letter, checked against kLargestWhole and
 * rounded to money. The spin functions compare money against 16-bit whole bounds and step by whole
 * units, so any fraction is kept.
 */
#include "controls/ValueText.h"

#include "toolkit/Decimal.h"
#include "toolkit/FuncCtrl.h"
#include "toolkit/MainMod.h"
#include "toolkit/TextTools.h"

namespace lv::controls::valuebox {

QString tooLargeText()
{
    return QStringLiteral("Número demasiado Grande !\ro Máximo é 922,337,203,685,477.00");
}

QString displayForm(Money held, qint16 decimals, const QString& separator, const QString& thousands)
{
    // Blanks around the formatter's result are trimmed, so the shown text starts with the number.
    return text::trimBlanks(FuncCtrl::FormataValor(held, 1, decimals, separator, thousands));
}

QString editForm(const QString& text, const QString& separator, const QString& thousands)
{
    QString edit;
    edit.reserve(text.size());
    for (const QChar c : text) {
        // Only a one-character thousands mark is dropped; an empty or longer mark drops nothing.
        if (thousands.size() == 1 && c == thousands.at(0))
            continue;
        // With separator "," and thousands ".", "1.234,50" gives "1234.50".
        edit.append(separator.size() == 1 && c == separator.at(0) ? QChar(u'.') : c);
    }
    return edit;
}

KeyVerdict pressVerdict(qint16 keyAscii, const QString& text, qint32 maxLength, const QString& thousands)
{
    constexpr qint16 backspace = 8;
    constexpr qint16 enter = 13;
    const bool passes = keyAscii == backspace || keyAscii == enter || keyAscii == kKeyPoint;
    // Backspace, Enter and the point skip this length test. With maxLength 5, "123456" (six
    // characters, no point) refuses "7", while "12345" still takes "6".
    if (!passes && !text.contains(u'.') && text.size() > maxLength)
        return KeyVerdict::Refuse;
    if (keyAscii == enter)
        return KeyVerdict::Enter;
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    if (digit || keyAscii == kKeyMinus || keyAscii == kKeyPoint || keyAscii == backspace)
        return KeyVerdict::Accept;
    if (keyAscii == kKeyComma)
        return thousands == QStringLiteral(",") ? KeyVerdict::Accept : KeyVerdict::RefuseComma;
    return KeyVerdict::Refuse;
}

QString typedForm(const QString& text)
{
    // When the commas do not group thousands, the text is returned as typed, so readLeading stops
    // at the first comma.
    if (!decimal::commasGroupThousands(text))
        return text;
    QString form = text;
    form.remove(u',');
    return form;
}

Reading readNumber(const QString& text)
{
    // Stop before an exponent: the box reads digits, a sign and a point only.
    qsizetype end = 0;
    // "1e5" and "12d3" both read only their digits before the letter, giving 1 and 12.
    while (end < text.size() && text.at(end) != u'e' && text.at(end) != u'E' && text.at(end) != u'd' &&
           text.at(end) != u'D')
        ++end;
    const Decimal number = decimal::readLeading(QStringView(text).left(end));
    // Only the whole part is set, so kLargestWhole itself passes, while kLargestWhole plus any
    // decimals compares greater and is TooLarge.
    Decimal largest;
    largest.whole = QString::number(kLargestWhole);
    if (decimal::compare(number, largest) > 0)
        return {Reading::Kind::TooLarge, {}};
    // Rounding can still fail for a value below the lowest money value; the box then keeps what it
    // held.
    const std::optional<Money> value = decimal::roundHalfEvenToMoney(number);
    if (!value)
        return {Reading::Kind::Unheld, {}};
    return {Reading::Kind::Value, *value};
}

Money valorOf(Money held, qint16 decimals)
{
    return MainMod::ArredondaValor(held, decimals, 1);
}

} // namespace lv::controls::valuebox

namespace lv::controls::spin {
namespace {

Money plus(Money number, qint64 whole)
{
    // whole is scaled by UnitsPerWhole, so the fraction survives: 9.5 plus 1 is 10.5.
    return Money::fromUnits(number.units() + whole * Money::UnitsPerWhole);
}

Money whole(qint16 number)
{
    return Money::fromUnits(qint64(number) * Money::UnitsPerWhole);
}

} // namespace

Money stepUp(Money number, qint16 maximo)
{
    // A number equal to maximo is left as it is, as is one above it.
    return number < whole(maximo) ? plus(number, 1) : number;
}

Money stepDown(Money number, qint16 minimo)
{
    return number > whole(minimo) ? plus(number, -1) : number;
}

Money withinBounds(Money number, qint16 minimo, qint16 maximo)
{
    // With minimo 5, maximo 3 and number 1, the number first rises to 5 and then falls to 3.
    if (number < whole(minimo))
        number = whole(minimo);
    if (number > whole(maximo))
        number = whole(maximo);
    return number;
}

} // namespace lv::controls::spin
