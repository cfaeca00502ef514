#pragma once

#include "toolkit/Decimal.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

// Small text routines behind Pelk's code and text cleaners. "Blank" is empty
// or made of U+0020 only; positions count in qsizetype, so any length works.
namespace lv::cleaners {

bool isBlank(QStringView text);

// A code padded with "0" in front to `width` when `padding` is on (trimmed
// first, never cut); otherwise the code as it is.
QString padCode(const QString& code, bool padding, int width);

// Every character equal to `what` (one character; any other length matches
// nothing) dropped or replaced.
QString dropCharacter(const QString& text, QStringView what);
QString replaceCharacter(const QString& text, QStringView what, const QString& replacement);
// The text from its first character that differs from `what` on.
QString dropLeading(const QString& text, QStringView what);

// Every occurrence of `upperWord` (already upper-cased) found without regard
// to case, left to right without overlap, becomes `replacement`; the rest
// keeps its case. An empty word changes nothing.
QString replaceWord(const QString& text, const QString& upperWord, const QString& replacement);

// Carriage return and line feed each become one blank; nothing is trimmed.
QString lineBreaksToSingleBlanks(const QString& text);
// Only the digits 0 to 9.
QString digitsOnly(const QString& text);
// True when two characters read as a number: two digits, or a digit with a
// sign or a decimal point.
bool isTwoCharacterNumber(QStringView text);
// The characters of `text` that, upper-cased, equal `upperLetter` (one
// character; any other length counts nothing).
qsizetype countLetter(const QString& text, const QString& upperLetter);
// Reversed by characters; a character outside the basic plane stays whole.
QString reversed(const QString& text);
// Accented letters to plain ones and signs to "_"; other characters stay.
QString plainCharacters(const QString& text);

// A number with `groups` between groups of three whole digits, then
// `decimalMark` and `decimals` digits (0..6, anything else 0), rounded half
// away from zero; the mark is written even without decimals. Empty for a
// value that is not finite.
QString formatValue(double value, int decimals, const QString& decimalMark, const QString& groups);

// The part after the last `separator` (one character): the whole path when
// there is none. The folder up to and including it: empty when there is none.
QString afterLastSeparator(const QString& path, QStringView separator);
QString upToLastSeparator(const QString& path, QStringView separator);

// Creates one folder level when nothing of that name exists.
bool createFolder(const QString& path);

// The description of the first entry that starts with `key` in a list such
// as "01:Lisboa;02:Porto;": the rest past the key and one separator, at most
// 200 characters, trimmed. Empty when no entry starts with it.
QString descriptionOf(const QString& list, const QString& key);

// The character that the first entry of a list such as "0,N;1,S;" gives for
// a number, matching on the entry's first digit; nullopt when none matches.
std::optional<QString> convertByList(const Decimal& value, const QString& list);

} // namespace lv::cleaners
