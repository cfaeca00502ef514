/*
 * Implements the cleaners on top of the lv::text helpers and Decimal. Routines that take a
 * one-character argument pass it through singleCharacter, so an argument of any other length
 * leaves the text unchanged. The list routines split on ";" with splitTrimmed, read the entries in
 * order and stop at the first match. plainCharacter does the per-character mapping behind
 * plainCharacters, and formatValue sends a double through an exact Decimal text before the
 * caller's marks are put in.
 */
#include "toolkit/TextCleaners.h"

#include "toolkit/TextTools.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

using namespace Qt::StringLiterals;

namespace lv::cleaners {
namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A view of exactly one code unit gives that character; an empty or longer view gives nullopt.
std::optional<QChar> singleCharacter(QStringView text)
{
    return text.size() == 1 ? std::optional(text.front()) : std::nullopt;
}

QChar plainCharacter(QChar c)
{
    switch (c.unicode()) {
    case u'Ã':
    case u'Á':
    case u'À':
    case u'Â':
        return u'A';
    case u'ã':
    case u'á':
    case u'à':
    case u'â':
        return u'a';
    case u'È':
    case u'É':
    case u'Ê':
        return u'E';
    case u'è':
    case u'é':
    case u'ê':
        return u'e';
    case u'Ì':
    case u'Í':
        return u'I';
    case u'ì':
    case u'í':
        return u'i';
    case u'Ó':
    case u'Ò':
    case u'Ô':
    case u'Õ':
        return u'O';
    case u'ó':
    case u'ò':
    case u'ô':
    case u'õ':
        return u'o';
    case u'Ù':
    case u'Ú':
        return u'U';
    case u'ù':
    case u'ú':
        return u'u';
    case u'Ç':
        return u'C';
    case u'ç':
        return u'c';
    default:
        break;
    }
    // The sign set is checked only after the accent cases, so an accented letter never becomes
    // "_".
    static const QString signs = u".,|!#$%&/()=?«»{}[]@£§;:-ºª^~*+¨´`€\\<>\""_s;
    return signs.contains(c) ? QChar(u'_') : c;
}

} // namespace

bool isBlank(QStringView text) { return text::trimBlanks(text).isEmpty(); }

QString padCode(const QString& code, bool padding, int width)
{
    return padding ? text::padTo(code, width, u'0', true) : code;
}

QString dropCharacter(const QString& text, QStringView what)
{
    const std::optional<QChar> c = singleCharacter(what);
    if (!c)
        return text;
    QString result = text;
    result.remove(*c, Qt::CaseSensitive);
    return result;
}

QString replaceCharacter(const QString& text, QStringView what, const QString& replacement)
{
    const std::optional<QChar> c = singleCharacter(what);
    if (!c)
        return text;
    QString result = text;
    result.replace(*c, replacement, Qt::CaseSensitive);
    return result;
}

QString dropLeading(const QString& text, QStringView what)
{
    const std::optional<QChar> c = singleCharacter(what);
    if (!c)
        return text;
    // Counts the run of matching characters at the start; a text made only of `what` gives an
    // empty string.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == *c)
        ++i;
    return text.mid(i);
}

QString replaceWord(const QString& text, const QString& upperWord, const QString& replacement)
{
    const qsizetype n = upperWord.size();
    if (n == 0)
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // Each slice is upper-cased before comparing, so `upperWord` must already be upper case. A
        // slice cut short at the end of the text is shorter than the word and does not match.
        if (QStringView(text).mid(i, n).toString().toUpper() == upperWord) {
            result += replacement;
            i += n;
        } else {
            result += text.at(i);
            ++i;
        }
    }
    return result;
}

QString lineBreaksToSingleBlanks(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return result;
}

QString digitsOnly(const QString& text)
{
    QString result;
    for (QChar c : text) {
        if (isAsciiDigit(c))
            result += c;
    }
    return result;
}

bool isTwoCharacterNumber(QStringView text)
{
    if (text.size() != 2)
        return false;
    const auto isMark = [](QChar c) { return c == u'+' || c == u'-' || c == u'.'; };
    const QChar a = text.at(0);
    const QChar b = text.at(1);
    return (isAsciiDigit(a) && (isAsciiDigit(b) || isMark(b))) || (isMark(a) && isAsciiDigit(b));
}

qsizetype countLetter(const QString& text, const QString& upperLetter)
{
    if (upperLetter.size() != 1)
        return 0;
    qsizetype count = 0;
    for (QChar c : text) {
        // The character is compared upper-cased as a one-character string.
        if (QString(c).toUpper() == upperLetter)
            ++count;
    }
    return count;
}

QString reversed(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = text.size(); i > 0;) {
        qsizetype from = i - 1;
        // A low surrogate preceded by a high surrogate is copied with it as a pair, so the pair
        // keeps its order in the reversed text.
        if (from > 0 && text.at(from).isLowSurrogate() && text.at(from - 1).isHighSurrogate())
            --from;
        result += QStringView(text).mid(from, i - from);
        i = from;
    }
    return result;
}

QString plainCharacters(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = plainCharacter(c);
    return result;
}

QString formatValue(double value, int decimals, const QString& decimalMark, const QString& groups)
{
    if (!std::isfinite(value))
        return {};
    // The double is written in its shortest round-trip form and read back as an exact Decimal, so
    // decimal rounding works on the digits the double shows.
    const std::optional<Decimal> exact = decimal::readWhole(
        QString::number(value, 'f', QLocale::FloatingPointShortest));
    if (!exact)
        return {};
    // A count outside 1..6 writes no decimals.
    const int places = decimals >= 1 && decimals <= 6 ? decimals : 0;
    // Written with the program's fixed marks, then each put in its place.
    const QString fixed = decimal::writeFixed(*exact, places, true);
    QString result;
    // The fixed text uses "," between groups and "." as the point. With mark "," and groups ".",
    // "1,234.50" becomes "1.234,50".
    for (QChar c : fixed) {
        if (c == u',')
            result += groups;
        else if (c == u'.')
            result += decimalMark;
        else
            result += c;
    }
    return result;
}

QString afterLastSeparator(const QString& path, QStringView separator)
{
    const std::optional<QChar> c = singleCharacter(separator);
    if (!c)
        return path;
    // lastIndexOf gives -1 when there is no separator, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(*c) + 1);
}

QString upToLastSeparator(const QString& path, QStringView separator)
{
    const std::optional<QChar> c = singleCharacter(separator);
    if (!c)
        return {};
    // With no separator, left(0) gives an empty string.
    return path.left(path.lastIndexOf(*c) + 1);
}

bool createFolder(const QString& path)
{
    const QFileInfo info(path);
    // A dangling symbolic link reports no existence but still holds the name, so it is refused
    // too. A relative path is created under the current directory by QDir().
    if (path.isEmpty() || info.exists() || info.isSymLink())
        return false;
    return QDir().mkdir(path);
}

QString descriptionOf(const QString& list, const QString& key)
{
    const qsizetype k = key.size();
    for (const QVariant& entry : text::splitTrimmed(list, u";"_s)) {
        const QString e = entry.toString();
        // The key must match case-sensitively at the entry's start. mid(k + 1) then skips one
        // character of any kind, so key "02" on "02:Porto" gives "Porto".
        if (e.size() >= k && QStringView(e).left(k) == key)
            return text::trimBlanks(QStringView(e).mid(k + 1).left(200));
    }
    return {};
}

std::optional<QString> convertByList(const Decimal& value, const QString& list)
{
    for (const QVariant& entry : text::splitTrimmed(list, u";"_s)) {
        const QString e = entry.toString();
        // Only the entry's first character counts: "10,X" is read as 1. An entry that does not
        // start with a digit, including the empty one after a trailing ";", counts as 0.
        const int number = !e.isEmpty() && isAsciiDigit(e.front()) ? e.front().unicode() - u'0' : 0;
        Decimal entryNumber;
        entryNumber.whole = QString::number(number);
        if (decimal::compare(value, entryNumber) == 0)
            return e.isEmpty() ? QString() : QString(e.back());
    }
    return std::nullopt;
}

} // namespace lv::cleaners
