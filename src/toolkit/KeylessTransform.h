#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace lv::keyless {

// Stored passwords of the sibling products' databases are kept in this form,
// so it must never change. Its result is a secret: never log or show it.

// Binary digits, most significant first, at least 8 of them; 0 and any
// negative number give "00000000".
QString toBits(qint16 number);

// Every bit flipped, then the two 4-character halves exchanged.
QString invertBits(QStringView bits);

// Each "1", counted from the end, adds its power of two; anything else is 0.
// nullopt when the value does not fit in 16 signed bits.
std::optional<qint16> fromBits(QStringView bits);

// Each character's ANSI code complemented within 8 bits with its halves
// exchanged; its own inverse.
QString transform(const QString& text);

} // namespace lv::keyless
