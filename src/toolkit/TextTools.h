#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>

namespace lv::text {

// Removes leading and trailing blanks only (tabs and line breaks stay).
QString trimBlanks(QStringView text);

// The blank-trimmed text padded with `fill` to `width` characters, in front
// (`inFront`) or behind; a longer text is never cut.
QString padTo(QStringView text, int width, QChar fill, bool inFront = true);

// Pieces between occurrences of a separator (itself trimmed of blanks),
// each trimmed; empty pieces kept. A blank separator gives the whole text.
QVariantList splitTrimmed(const QString& text, const QString& separator);

// Pieces between occurrences of a separator, untrimmed, empty pieces left
// out. Empty when the text is blank; an empty separator gives the whole text.
QVariantList splitSkippingEmpty(const QString& text, const QString& separator);

// A command split at blanks: index 0 stays empty; see QDiv::GetArg.
QStringList splitCommand(const QString& command);

// Every carriage return and line feed becomes a blank; then blank-trimmed.
QString lineBreaksToBlanks(const QString& text);

// Bubble sort; ascending when `ascending`, else descending. Numbers compare
// by value, anything else as text by character codes.
void sortVariants(QVariantList& values, bool ascending);

// The characters a file name may not hold become blanks.
QString fileNameSafe(QString fileName);

} // namespace lv::text
