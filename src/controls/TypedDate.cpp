/*
 * Reads typed dates and completes short typed forms for the date box. parse picks a row by the
 * trimmed length and whether a dash is present. It fills day and month through the box's helper
 * and takes missing parts from today, then checks the completed dd-mm-yyyy text with readDate.
 * Eight characters with a dash, and ten or more characters, go straight to readDate. storedForm,
 * shownForm and longDate only format a date already read.
 */
#include "controls/TypedDate.h"

#include "toolkit/DateText.h"
#include "toolkit/QDiv.h"
#include "toolkit/TextTools.h"

#include <QRegularExpression>

namespace lv::controls::datebox {
namespace {

const QRegularExpression& dayFirstPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([0-9]{1,2})([-/.])([0-9]{1,2}|\p{L}+)\2([0-9]{1,2}|[0-9]{4})$)"));
    return pattern;
}

const QRegularExpression& yearFirstPattern()
{
    // The year needs four digits and the same separator twice: "2024.03.05" reads as 5 March 2024.
    static const QRegularExpression pattern(QStringLiteral(R"(^([0-9]{4})([-/.])([0-9]{1,2})\2([0-9]{1,2})$)"));
    return pattern;
}

std::optional<int> monthOf(QStringView text)
{
    bool isNumber = false;
    // A digit string is taken as it is; dateOf later refuses a month such as 13.
    const int number = text.toInt(&isNumber);
    if (isNumber)
        return number;
    for (int month = 1; month <= 12; ++month) {
        for (const bool full : {false, true}) {
            // Each month is tried with its short name, then its full one, and the first match
            // wins.
            if (text.compare(dates::monthName(month, full).value_or(QString()), Qt::CaseInsensitive) == 0)
                return month;
        }
    }
    return std::nullopt;
}

std::optional<QDate> dateOf(int year, int month, int day)
{
    const QDate date(year, month, day);
    // QDate refuses days the month lacks, so 31 April gives nullopt.
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Characters `from`..`to` of `text`, counted from 1; nullopt for a cut of
// negative length.
std::optional<QString> cut(const QString& text, int from, int to)
{
    const int length = to - from + 1;
    if (length < 0)
        return std::nullopt;
    // cut("0503", 3, 4) is "03"; a start past the end gives a shorter or empty text, not an error.
    return text.mid(from - 1, length);
}

// Day and month: trimmed, zero-filled on the left to two characters by the
// helper, then cut to two.
QString twoDigits(const std::optional<QString>& part, const QDiv& helper)
{
    if (!part)
        return {};
    qint16 width = 2;
    QString fill = QStringLiteral("0");
    // left(2) keeps only the first two characters of a part longer than two.
    return helper.Zerar(*part, width, fill, true).left(2);
}

// The year of a cut: trimmed and filled up with blanks on the right.
QString yearPart(const std::optional<QString>& part)
{
    return part ? text::padTo(*part, 4, u' ', false) : QString();
}

Parsed rejected()
{
    return {Outcome::Rejected, {}, {}};
}

} // namespace

std::optional<QDate> readDate(QStringView text)
{
    const QString trimmed = text::trimBlanks(text);
    if (const QRegularExpressionMatch m = yearFirstPattern().match(trimmed); m.hasMatch())
        return dateOf(m.capturedView(1).toInt(), m.capturedView(3).toInt(), m.capturedView(4).toInt());
    const QRegularExpressionMatch m = dayFirstPattern().match(trimmed);
    if (!m.hasMatch())
        return std::nullopt;
    const std::optional<int> month = monthOf(m.capturedView(3));
    if (!month)
        return std::nullopt;
    const QStringView yearText = m.capturedView(4);
    int year = yearText.toInt();
    // One or two digits take their century from the pivot: 24 becomes 2024 and 45 becomes 1945. A
    // four-digit year below 100, such as 0099, is refused.
    if (yearText.size() <= 2)
        year += year < kTwoDigitYearPivot ? 2000 : 1900;
    else if (year < 100)
        return std::nullopt;
    return dateOf(year, *month, m.capturedView(1).toInt());
}

QString storedForm(QDate date)
{
    return date.toString(QStringLiteral("dd-MM-yyyy"));
}

QString shownForm(QDate date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(dates::monthName(date.month(), false).value_or(QString()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

Parsed parse(const QString& typed, QDate today, const QDiv& helper)
{
    const QString& T = typed;
    // L is the trimmed length, while the cuts below are taken from the untrimmed text.
    const int L = int(text::trimBlanks(T).size());
    if (L == 0)
        return {Outcome::Emptied, {}, {}};
    // p is the 1-based place of the first dash, and 0 when there is none.
    const int p = int(T.indexOf(u'-')) + 1;
    const bool dash = p > 0;

    // Month and year from today fill in the forms that leave them out.
    const QString thisYear = QString::number(today.year()).rightJustified(4, u'0');
    const QString thisMonth = QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0'));

    QString day;
    QString month = thisMonth;
    QString year = thisYear;
    bool checked = true;
    bool twoDigitYear = false;

    if (L <= 2 && !dash) {
        // One or two characters are the day: "5" becomes 05 of this month and year.
        day = twoDigits(T, helper);
    } else if (L == 3 && !dash) {
        day = twoDigits(cut(T, 1, 2), helper);
        // Three characters split as two for the day and one for the month: "053" gives day 05,
        // month 03.
        month = twoDigits(cut(T, 3, 3), helper);
    } else if ((L == 4 || L == 5) && !dash) {
        day = twoDigits(cut(T, 1, 2), helper);
        month = twoDigits(cut(T, 3, 4), helper);
        // "0503" completes to 05-03 of this year but is stored without a check.
        checked = false;
    } else if ((L == 4 || L == 5) && dash) {
        // The day is everything before the dash and the month everything after it: for "5-12", p
        // is 2, so the day is "05" and the month "12".
        day = twoDigits(cut(T, 1, p - 1), helper);
        month = twoDigits(cut(T, p + 1, L), helper);
    } else if (L == 6 && !dash) {
        day = twoDigits(cut(T, 1, 2), helper);
        month = twoDigits(cut(T, 3, 4), helper);
        year = yearPart(cut(T, 5, 6));
        checked = false;
        // "050324" completes to "05-03-24" with the year blank-filled; readDate trims the blanks
        // and reads the year as 2024.
        twoDigitYear = true;
    } else if (L == 6 && dash) {
        day = twoDigits(cut(T, 1, p - 1), helper);
        month = twoDigits(cut(T, p + 1, 5), helper);
    } else if (L == 8 && !dash) {
        day = twoDigits(cut(T, 1, 2), helper);
        month = twoDigits(cut(T, 3, 4), helper);
        // "05032024" completes to "05-03-2024".
        year = yearPart(cut(T, 5, 8));
        checked = false;
    } else if (L == 8 || L >= 10) {
        // The general rule: the text as it is must be a date.
        const std::optional<QDate> date = readDate(T);
        if (!date)
            return rejected();
        // Both texts are rebuilt from the date, so a year-first or month-name entry is stored as
        // dd-MM-yyyy.
        return {Outcome::Stored, storedForm(*date), shownForm(*date)};
    } else {
        // One or two characters, or three, with a dash; seven; nine.
        return rejected();
    }

    // The parts are always joined with dashes, so readDate reads the result through its day-first
    // pattern.
    const QString completed = day + u'-' + month + u'-' + year;
    const std::optional<QDate> date = readDate(completed);
    if (checked) {
        if (!date)
            return rejected();
        return {Outcome::Stored, completed, shownForm(*date)};
    }
    // Unchecked: a text that is no date stays as completed (it reads as no
    // date, so leaving the box rejects it).
    if (!date)
        return {Outcome::StoredUnchecked, completed, completed};
    // Only the six-digit row rewrites the stored text, so its two-digit year is stored with four
    // digits; other unchecked rows keep the completed text.
    const QString stored = twoDigitYear ? storedForm(*date) : completed;
    return {Outcome::StoredUnchecked, stored, shownForm(*date)};
}

std::optional<QString> longDate(const QString& stored)
{
    const std::optional<QDate> date = readDate(stored);
    if (!date)
        return std::nullopt;
    // The day is taken from the first two characters of the trimmed stored text: "05-12-2024"
    // gives "05 de ", the full month name, " de 2024".
    return text::trimBlanks(stored).left(2) + QStringLiteral(" de ") +
           dates::monthName(date->month(), true).value_or(QString()) + QStringLiteral(" de ") +
           QString::number(date->year());
}

} // namespace lv::controls::datebox
