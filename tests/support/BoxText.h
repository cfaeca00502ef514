#pragma once

#include <QImage>
#include <QLineEdit>
#include <QString>

namespace lv::test {

// True when `box` shows `text` whole: a line edit too narrow for its text
// scrolls it to keep the cursor in sight, so the box looks different with
// the cursor at the end and at the start.
inline bool showsWhole(QLineEdit& box, const QString& text)
{
    box.setText(text);
    box.setCursorPosition(int(text.size()));
    const QImage atEnd = box.grab().toImage();
    box.setCursorPosition(0);
    const QImage atStart = box.grab().toImage();
    return atEnd == atStart;
}

} // namespace lv::test
