#include "toolkit/Cheque.h"

#include "toolkit/DateText.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"

using namespace Qt::StringLiterals;

namespace lv::cheque {

WordLines splitWords(const QString& words)
{
    if (words.size() <= kWordsLineLength)
        return {words, QString()};
    const qsizetype blank = words.left(kWordsLineLength).lastIndexOf(u' ');
    if (blank < 0)
        return {QString(), words};
    return {words.left(blank + 1), words.mid(blank + 1)};
}

std::optional<QString> dateText(const QString& date)
{
    const std::optional<QDate> d = dates::readDate(date.trimmed());
    if (!d)
        return std::nullopt;
    return u"%1   %2  %3"_s.arg(d->day()).arg(d->month()).arg(d->year());
}

namespace {

// A position given as text: a number with "." or "," as its decimal mark.
double positionOf(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        throw RaisedError::typeMismatch();
    return value;
}

} // namespace

QList<PlacedText> copyTexts(const Cheque& cheque, const QString& words)
{
    const std::optional<QString> date = dateText(cheque.date);
    if (!date)
        throw RaisedError::typeMismatch();
    const Position dateAt{positionOf(cheque.dateX), positionOf(cheque.dateY)};
    const WordLines lines = splitWords(words.trimmed());
    // Two decimals, right in a 14-character field, "," between thousands and
    // the formatter's own decimal mark.
    const QString figures = gQDiv().FDNum(cheque.amount, qint32(2), qint16(2), qint16(2), u","_s, u" "_s);
    return {
        {cheque.amountAt.xMm, cheque.amountAt.yMm, figures},
        {cheque.placeAt.xMm, cheque.placeAt.yMm, cheque.place},
        {dateAt.xMm, dateAt.yMm, *date},
        {cheque.payeeAt.xMm, cheque.payeeAt.yMm, cheque.payee},
        {cheque.wordsAt.xMm, cheque.wordsAt.yMm, lines.first},
        {cheque.wordsAt.xMm, cheque.wordsAt.yMm + kSecondLineOffsetMm, lines.second},
    };
}

void printCopies(Canvas& canvas, const QList<PlacedText>& texts, int copies)
{
    for (int copy = 1; copy <= copies; ++copy) {
        for (const PlacedText& t : texts)
            canvas.text(t);
        if (copies > 1)
            canvas.newPage();
    }
}

} // namespace lv::cheque
