/*
 * Text helpers that treat only U+0020 as a blank: trimming, padding, splitting, command splitting
 * and line-break flattening. Every splitter and the padder trim through trimBlanks. sortVariants
 * orders a list in place with greater, which compares two values by number only when neither is a
 * string or byte array and both convert to Decimal; any other pair compares as case-sensitive
 * text.
 */
#include "toolkit/TextTools.h"

#include "toolkit/Decimal.h"

#include <optional>

namespace lv::text {
namespace {

// Numbers by value; any other pair as text.
bool greater(const QVariant& a, const QVariant& b)
{
    // Strings and byte arrays are kept out of the numeric path even when they hold a number, so
    // "10" and "9" as text compare as text.
    const auto isNumber = [](const QVariant& v) {
        return v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray
            && decimal::fromVariant(v).has_value();
    };
    if (isNumber(a) && isNumber(b))
        return decimal::compare(*decimal::fromVariant(a), *decimal::fromVariant(b)) > 0;
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive) > 0;
}

} // namespace

QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin).toString();
}

QString padTo(QStringView text, int width, QChar fill, bool inFront)
{
    const QString core = trimBlanks(text);
    const QString padding(std::max<qsizetype>(width - core.size(), 0), fill);
    return inFront ? padding + core : core + padding;
}

QVariantList splitTrimmed(const QString& text, const QString& separator)
{
    const QString sep = trimBlanks(separator);
    // With no occurrence, or a separator that trims to nothing, the result is one piece: the
    // trimmed text.
    if (sep.isEmpty() || !text.contains(sep, Qt::CaseSensitive))
        return {trimBlanks(text)};
    QVariantList pieces;
    qsizetype start = 0;
    // "a; b;" split on " ; " gives "a", "b" and "", since the separator is first trimmed to ";".
    for (qsizetype at = text.indexOf(sep, 0); at >= 0; at = text.indexOf(sep, start)) {
        pieces.append(trimBlanks(QStringView(text).mid(start, at - start)));
        start = at + sep.size();
    }
    pieces.append(trimBlanks(QStringView(text).mid(start)));
    return pieces;
}

QVariantList splitSkippingEmpty(const QString& text, const QString& separator)
{
    // The list starts with one empty entry, so it never comes back empty. A blank text returns
    // that single empty string.
    QVariantList pieces{QString()};
    if (trimBlanks(text).isEmpty())
        return pieces;
    if (separator.isEmpty()) {
        pieces[0] = text;
        return pieces;
    }
    const auto store = [&pieces](const QString& piece) {
        // An empty piece is held in an empty last slot, and the next piece overwrites it. "a,,b"
        // on "," gives "a" and "b", while "a,," ends with an empty entry.
        if (!pieces.last().toString().isEmpty())
            pieces.append(QString());
        pieces.last() = piece;
    };
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype at = text.indexOf(separator, pos);
        if (at < 0) {
            store(text.mid(pos));
            break;
        }
        store(text.mid(pos, at - pos));
        pos = at + separator.size();
    }
    return pieces;
}

QStringList splitCommand(const QString& command)
{
    // The list holds one slot per blank plus two. Index 0 stays empty, and slots left unfilled
    // stay empty.
    const qsizetype blanks = command.count(u' ');
    if (blanks == 0)
        return {QString(), command};
    QStringList argv(blanks + 2);
    qsizetype index = 1;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < command.size()) {
        if (command.at(i) == u' ') {
            argv[index++] = trimBlanks(QStringView(command).mid(start, i - start));
            start = i + 1;
            // With two blanks in a row the second is never tested, so "a  b" gives "a" and then "
            // b". The last piece is taken untrimmed.
            i += 2; // the character after a blank starts a piece and is not tested
        } else {
            ++i;
        }
    }
    argv[index] = command.mid(start);
    return argv;
}

QString lineBreaksToBlanks(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return trimBlanks(result);
}

void sortVariants(QVariantList& values, bool ascending)
{
    bool swapped = true;
    // Passes repeat until one makes no swap. Only a strictly greater neighbour is swapped, so
    // equal values keep their order.
    while (swapped) {
        swapped = false;
        for (qsizetype i = 0; i + 1 < values.size(); ++i) {
            const bool outOfOrder = ascending ? greater(values.at(i), values.at(i + 1))
                                              : greater(values.at(i + 1), values.at(i));
            if (outOfOrder) {
                values.swapItemsAt(i, i + 1);
                swapped = true;
            }
        }
    }
}

QString fileNameSafe(QString fileName)
{
    // Backslash, slash, colon, asterisk, question mark, quote, angle brackets and bar each become
    // a blank; the length is kept.
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : fileName) {
        if (forbidden.contains(c))
            c = u' ';
    }
    return fileName;
}

} // namespace lv::text
