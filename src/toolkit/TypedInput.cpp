/*
 * Normalises typed values, dates and times into the program's shown forms. The private readers
 * pull whole numbers or Money from the start of a text through Decimal, and the public routines
 * use them to complete partial input with parts of today's date. Typed dates are built as year,
 * month and day joined by the caller's separator, checked with dates::readDate, and only then
 * turned into the shown form.
 */
#include "toolkit/TypedInput.h"

#include "toolkit/DateText.h"
#include "toolkit/TextTools.h"

#include <array>

using namespace Qt::StringLiterals;

namespace lv::typed {
namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The whole part of the number a text begins with, 0 when none.
qint64 leadingWhole(QStringView text)
{
    const Decimal value = decimal::readLeading(text);
    // Keeping at most the last 15 digits makes the text fit in a qint64.
    const QString digits = value.whole.right(15); // a day or hour never needs more
    const qint64 whole = digits.isEmpty() ? 0 : digits.toLongLong();
    return value.negative ? -whole : whole;
}

// A text that is exactly a whole number (blanks around allowed).
std::optional<qint64> strictWhole(QStringView text)
{
    const QString trimmed = text::trimBlanks(text);
    bool ok = false;
    // toLongLong fails on any text that is not a whole number in base 10, which gives nullopt.
    const qint64 value = trimmed.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The exact number a text begins with, as money (0 when none or too large).
Money leadingMoney(QStringView text)
{
    return decimal::roundHalfEvenToMoney(decimal::readLeading(text)).value_or(Money());
}

QString plus(Money value, qint64 whole)
{
    qint64 units = 0;
    // Only the addition is checked; when it overflows, the value's own text is returned unchanged.
    if (qAddOverflow(value.units(), whole * Money::UnitsPerWhole, &units))
        return value.toString();
    return Money::fromUnits(units).toString();
}

} // namespace

QString valueText(const Decimal& value, qint32 decimals, const QString& thousands,
                  const QString& decimalMark)
{
    // Value 1234.5 with 2 decimals, thousands "." and mark "," gives "1.234,50".
    const int written = (decimals >= 1 && decimals <= 10) ? decimals : 0;
    QString text;
    for (QChar c : decimal::writeFixed(value, written, !thousands.isEmpty())) {
        if (c == u',')
            text.append(thousands);
        else if (c == u'.')
            text.append(decimalMark);
        else
            text.append(c);
    }
    // Only a count of exactly 0 drops a trailing mark; a count outside 1..10 still writes no
    // decimals but keeps any mark at the end.
    if (decimals == 0 && !decimalMark.isEmpty() && text.endsWith(decimalMark))
        text.chop(decimalMark.size());
    return text;
}

TypedDate typedToShown(const QString& typed, QDate today, const QString& separator)
{
    // "--" is replaced by today's shown text, which then goes through the switch like a typed
    // date.
    const QString text = typed == u"--" ? dates::shownText(today) : typed;
    QString day;
    QString month;
    QString year;
    switch (text.size()) {
    case 1:
        // One digit is padded in front: "5" becomes day "05".
        day = text::padTo(text, 2, u'0');
        break;
    case 2:
        day = text;
        break;
    case 4:
        day = text.mid(0, 2);
        month = text.mid(2, 2);
        break;
    case 6:
        day = text.mid(0, 2);
        month = text.mid(2, 2);
        // Six digits take the century from the first two digits of today's year.
        year = today.toString(u"yyyy").left(2) + text.mid(4, 2);
        break;
    case 8:
        day = text.mid(0, 2);
        month = text.mid(2, 2);
        year = text.mid(4, 4);
        break;
    case 10:
        day = text.mid(0, 2);
        // Ten characters are read at fixed places, so the characters at positions 2 and 5 may be
        // any separator.
        month = text.mid(3, 2);
        year = text.mid(6, 4);
        break;
    // Other lengths set no part, so a non-blank text of such a length is completed entirely from
    // today.
    default:
        break;
    }
    // Blank input is tested only after the switch and comes back as it was, not marked invalid.
    if (text::trimBlanks(text).isEmpty())
        return {text, false};

    if (day.isEmpty())
        day = today.toString(u"dd");
    if (month.isEmpty())
        month = today.toString(u"MM");
    if (year.isEmpty())
        year = today.toString(u"yyyy");
    const QString built = year + separator + month + separator + day;
    // A built text that is no date, such as day 31 of a 30-day month, gives an empty text flagged
    // invalid.
    if (!dates::readDate(built))
        return {QString(), true};
    return {dates::toShown(built), false};
}

QString rollOverSixty(const QString& text)
{
    if (text.size() < 2 || !text.endsWith(u"60"))
        return text;
    // "0960" gives 9 + 1, so "10:00"; the hour is not padded, so "0860" gives "9:00".
    return QString::number(leadingWhole(QStringView(text).left(2)) + 1) + u":00"_s;
}

QString shortTime(const QString& text)
{
    QString hour;
    QString minutes;
    QString time;
    // Eight positions are read, and positions past the end count as blanks. At position 2 the hour
    // so far is padded and closed with ":".
    for (qsizetype i = 0; i < 8; ++i) {
        const QString c = i < text.size() ? text::trimBlanks(QStringView(text).mid(i, 1)) : QString();
        const bool digit = c.size() == 1 && isDigit(c.at(0));
        if (i == 2)
            time = text::padTo(hour, 2, u'0') + u':';
        if (i < 2 && digit)
            hour.append(c);
        else if (i >= 2 && digit)
            minutes.append(c);
    }
    // Extra minute digits are cut by left(5): "09123" gives "09:12".
    time = (time + text::padTo(minutes, 2, u'0')).left(5);
    if (time.left(2).toInt() > 24 || time.right(2).toInt() > 59)
        return QStringLiteral("00:00");
    return time;
}

QString longTime(const QString& text)
{
    std::array<QString, 3> parts;
    // "9:5" gives parts "09" and "5". Each ":" pads the parts already begun, the end pads the
    // rest, and the result is "09:05:00". Characters beyond six filled places are dropped.
    for (QChar c : text) {
        if (c == u':') {
            for (QString& part : parts) {
                if (!part.isEmpty())
                    part = text::padTo(part, 2, u'0');
            }
            continue;
        }
        for (QString& part : parts) {
            if (part.size() < 2) {
                part.append(c);
                break;
            }
        }
    }
    return text::padTo(parts[0], 2, u'0') + u':' + text::padTo(parts[1], 2, u'0') + u':'
        + text::padTo(parts[2], 2, u'0');
}

qint32 timeTextToMinutes(const QString& text)
{
    // "09:30" gives 9 * 60 from "09" plus 30 from "30", so 570 minutes.
    const qint64 hours = strictWhole(QStringView(text).left(2)).value_or(0);
    const qint64 minutes = leadingWhole(QStringView(text).right(2));
    return static_cast<qint32>(hours * 60 + minutes);
}

QDate dateFromParts(QString& day, QString& month, QString& year, QDate today,
                    const QString& separator)
{
    if (text::trimBlanks(year).isEmpty())
        year = today.toString(u"yyyy");
    if (text::trimBlanks(month).isEmpty())
        month = today.toString(u"MM");
    if (text::trimBlanks(day).isEmpty())
        day = today.toString(u"dd");

    const Money monthValue = leadingMoney(month);
    // Month "0" becomes 12 and month "-1" becomes 11, each with the year one less. This happens
    // only once, so a result still at or below 0 is left as it is.
    if (monthValue <= Money()) {
        month = plus(monthValue, 12);
        year = plus(leadingMoney(year), -1);
    }
    const QString text = year + separator + text::padTo(month, 2, u'0') + separator
        + text::padTo(day, 2, u'0');
    // Parts that make no date give `today`.
    return dates::readDate(text).value_or(today);
}

QString correctDay(const QString& shownDate, int correction)
{
    if (shownDate.isEmpty())
        return {};
    // A text that is already a date comes back unchanged.
    QString text = shownDate;
    // The day only moves one way, so once it has passed every day a month
    // can have, no further step can give a date.
    while (!dates::readDate(text)) {
        if (correction == 0)
            return {};
        const qint64 day = leadingWhole(QStringView(text).left(2)) + correction;
        // The day must stay in 1..31. A day of 31 in a 30-day month with a correction of -1
        // becomes 30 on the first step.
        if ((correction > 0 && day > 31) || (correction < 0 && day < 1))
            return {};
        // The rest of the text is kept from its third character on, up to ten characters.
        text = text::padTo(QString::number(day), 2, u'0') + text.mid(2, 10);
    }
    return text;
}

QString timeOfDay(const QDateTime& moment)
{
    if (!moment.isValid())
        return QStringLiteral("00:00:00");
    return moment.time().toString(u"HH:mm:ss");
}

} // namespace lv::typed
