#include "toolkit/Cheque.h"

#include "toolkit/DateText.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace lv::cheque {

std::optional<QStringList> wordLines(const QString& words, qsizetype firstLength, qsizetype otherLength)
{
    QStringList lines;
    QString rest = words;
    for (qsizetype length = firstLength; rest.size() > length; length = otherLength) {
        const qsizetype blank = length < 1 ? -1 : rest.left(length).lastIndexOf(u' ');
        if (blank >= 0) {
            lines << rest.left(blank + 1);
            rest = rest.mid(blank + 1);
        } else if (lines.isEmpty()) {
            lines << QString(); // the first line stays empty, as it always did
        } else {
            return std::nullopt;
        }
    }
    lines << rest;
    if (lines.size() < 2)
        lines << QString();
    return lines;
}

QString amountInWords(Money amount)
{
    return gQDiv().Extenso(QVariant::fromValue(amount), ParametrosGerais().gstrCambioDef).trimmed();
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
// toDouble also reads "nan" and "inf", which are no place on a page.
double positionOf(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw RaisedError::typeMismatch();
    return value;
}

RaisedError doesNotFit(const QString& what, const QString& text)
{
    return {RaisedError::invalidArgument().number(), u"%1 não cabe no cheque: %2"_s.arg(what, text)};
}

RaisedError wordsDoNotFit(const QString& words) { return doesNotFit(u"O valor por extenso"_s, words); }

// A hair of slack for sums of millimetres that end exactly at an edge.
constexpr double kSlackMm = 1e-6;

// Whole characters of the font between x and the page's right edge.
qsizetype charactersRightOf(double xMm, const Room& room)
{
    if (room.charWidthMm <= 0)
        return kWordsLineLength;
    const double count = std::floor((room.pageWidthMm - xMm) / room.charWidthMm + kSlackMm);
    return count < 0 ? 0 : static_cast<qsizetype>(std::min<double>(count, double(std::numeric_limits<int>::max())));
}

// Where a text's ink lies: from its first to its last non-blank character.
struct Box {
    double left, top, right, bottom;
};

std::optional<Box> boxOf(const PlacedText& t, const Room& room)
{
    qsizetype first = 0;
    qsizetype last = t.text.size() - 1;
    while (first <= last && t.text.at(first).isSpace())
        ++first;
    while (last >= first && t.text.at(last).isSpace())
        --last;
    if (first > last)
        return std::nullopt;
    return Box{t.xMm + double(first) * room.charWidthMm, t.yMm, t.xMm + double(last + 1) * room.charWidthMm,
               t.yMm + room.lineHeightMm};
}

// Ink that starts left of or above the page, or ends past its right edge or
// foot, would print cut.
bool outside(const Box& box, const Room& room)
{
    return box.left < -kSlackMm || box.top < -kSlackMm || box.right > room.pageWidthMm + kSlackMm
           || box.bottom > room.pageHeightMm + kSlackMm;
}

bool overlap(const Box& a, const Box& b)
{
    return a.left < b.right - kSlackMm && b.left < a.right - kSlackMm && a.top < b.bottom - kSlackMm
           && b.top < a.bottom - kSlackMm;
}

} // namespace

QList<PlacedText> copyTexts(const Cheque& cheque, const QString& words, const std::optional<Room>& room)
{
    const std::optional<QString> date = dateText(cheque.date);
    if (!date)
        throw RaisedError::typeMismatch();
    const Position dateAt{positionOf(cheque.dateX), positionOf(cheque.dateY)};
    const QString trimmed = words.trimmed();
    // The first line keeps to 48 characters; the second, which never had a
    // limit of its own, now ends at the page's edge, and what is left of the
    // words goes on further lines.
    const qsizetype available = room ? charactersRightOf(cheque.wordsAt.xMm, *room) : kWordsLineLength;
    const std::optional<QStringList> lines = wordLines(trimmed, std::min(kWordsLineLength, available), available);
    if (!lines)
        throw wordsDoNotFit(trimmed);
    // Two decimals, right in a 14-character field, "," between thousands and
    // the formatter's own decimal mark.
    const QString figures = gQDiv().FDNum(cheque.amount, qint32(2), qint16(2), qint16(2), u","_s, u" "_s);
    QList<PlacedText> texts = {
        {cheque.amountAt.xMm, cheque.amountAt.yMm, figures},
        {cheque.placeAt.xMm, cheque.placeAt.yMm, cheque.place},
        {dateAt.xMm, dateAt.yMm, *date},
        {cheque.payeeAt.xMm, cheque.payeeAt.yMm, cheque.payee},
    };
    const qsizetype others = texts.size();
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const PlacedText line{cheque.wordsAt.xMm, cheque.wordsAt.yMm + kLineOffsetMm * double(i), lines->at(i)};
        if (room && !line.text.isEmpty()) {
            const std::optional<Box> box = boxOf(line, *room);
            if (line.yMm + room->lineHeightMm > room->pageHeightMm + kSlackMm || (box && outside(*box, *room)))
                throw wordsDoNotFit(trimmed);
            // A line beyond the two the layout has room for must not print
            // over another text of the cheque.
            for (qsizetype k = 0; i >= 2 && box && k < others; ++k) {
                const std::optional<Box> other = boxOf(texts.at(k), *room);
                if (other && overlap(*box, *other))
                    throw wordsDoNotFit(trimmed);
            }
        }
        texts.append(line);
    }
    // The figures, place, date and payee stand where the caller put them:
    // beyond any edge of the page they would print cut.
    if (room) {
        static const QString names[] = {u"O valor em algarismos"_s, u"O local de emissão"_s, u"A data"_s,
                                        u"O beneficiário"_s};
        for (qsizetype k = 0; k < others; ++k) {
            const std::optional<Box> box = boxOf(texts.at(k), *room);
            if (box && outside(*box, *room))
                throw doesNotFit(names[k], texts.at(k).text.trimmed());
        }
    }
    return texts;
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
