#pragma once

#include <QString>

class QLineEdit;

namespace lv::ui {

// The outer width, in pixels, that `box` needs to show `text` whole in its
// font, as a line edit lays its text out: frame, text margins, its own
// margin and the cursor. A narrower box scrolls its text and hides a part.
int widthToShow(const QLineEdit& box, const QString& text);

// The widest text of `length` characters a numeric box keeps: digits only
// (separators are narrower).
inline QString widestNumber(int length)
{
    return QString(length, u'0');
}

// Password boxes all hide their text behind the same character, "*".
void maskPassword(QLineEdit& box);

} // namespace lv::ui
