/*
 * Paints a 20 × 20 calendar icon at run time. The page is white with a grey outline and a red band
 * across the top, over a transparent background. Below the band, three rows of four dark 2 × 2
 * squares stand for days.
 */
#include "toolkit/ui/CalendarPicture.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace lv::ui {

QPixmap calendarPicture()
{
    constexpr int side = 20;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 2, side - 3, side - 4);
    painter.fillRect(2, 3, side - 4, 4, QColor(200, 40, 40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 70, 70));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            painter.drawRect(3 + column * 4, 9 + row * 3, 2, 2);
    }
    return picture;
}

} // namespace lv::ui
