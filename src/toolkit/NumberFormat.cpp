/*
 * Turns money values into display text and SQL text. The field helpers start from
 * decimal::writeFixed, whose text groups with "," and uses "." as the point. They swap in the
 * caller's marks and then cut or pad the text to width with fitField. roundToTens works on the
 * value rounded to a whole number.
 */
#include "toolkit/NumberFormat.h"

#include "toolkit/Decimal.h"

#include <algorithm>

namespace lv::numfmt {

QString withMarks(Money value, int decimals, const QString& thousands, const QString& decimalMark)
{
    const QString fixed = decimal::writeFixed(decimal::fromMoney(value), decimals, true);
    const qsizetype point = fixed.indexOf(u'.');
    QString whole = fixed.left(point);
    // Only the whole part is rewritten, so a thousands mark of "." is never confused with the
    // point.
    whole.replace(u',', thousands);
    return whole + decimalMark + fixed.mid(point + 1);
}

QString fitField(const QString& text, int width, bool right)
{
    // The cut keeps the left side even when the text is set right, so a number that is too long
    // loses its last digits.
    if (text.size() >= width)
        return text.left(width);
    return right ? text.rightJustified(width, u' ') : text.leftJustified(width, u' ');
}

std::optional<int> fieldWidth(int code)
{
    switch (code) {
    case 1: return 8;
    case 2: return 14;
    case 3: return 18;
    default: return std::nullopt;
    }
}

QString fixedWidthNumber(Money value, int decimals, int alignment, int fieldCode,
                         const QString& thousands, const QString& decimalMark)
{
    const std::optional<int> width = fieldWidth(fieldCode);
    if (!width)
        return {};
    return fitField(withMarks(value, decimals, thousands, decimalMark), *width, alignment == 2);
}

QString valueField(Money value, int alignment, int decimals, const QString& decimalSeparator,
                   const QString& thousandsSeparator)
{
    // Only the first character of each separator counts, and an empty separator becomes a blank.
    const QChar thousandsMark = thousandsSeparator.isEmpty() ? QChar(u' ') : thousandsSeparator.at(0);
    const QChar decimalMark = decimalSeparator.isEmpty() ? QChar(u' ') : decimalSeparator.at(0);
    QString text = decimal::writeFixed(decimal::fromMoney(value), std::max(decimals, 0), true);
    // One pass, so a "." put in for the grouping is not then taken for the point.
    for (QChar& c : text) {
        if (c == u',')
            c = thousandsMark;
        else if (c == u'.')
            c = decimalMark;
    }
    return fitField(text, 30, alignment == 2);
}

QString sqlLiteral(Money value)
{
    QString text = value.toString();
    for (QChar& c : text) {
        if (!(c >= u'0' && c <= u'9') && c != u'-')
            c = u'.';
    }
    return text;
}

std::optional<Money> roundToTens(Money value, bool up)
{
    const std::optional<Money> whole = roundHalfAwayFromZero(value, 0);
    if (!whole)
        return std::nullopt;
    // Integer division of whole units gives the integer. For example, 47.5 rounds to 48, which
    // gives tens 40, or 50 with up. -47.5 gives -48, then -40 because C++ % keeps the sign, or -50
    // with up.
    const qint64 units = whole->units() / Money::UnitsPerWhole;
    qint64 tens = units - units % 10;
    if (up)
        tens += units < 0 ? -10 : 10;
    return Money::fromWhole(tens);
}

} // namespace lv::numfmt
