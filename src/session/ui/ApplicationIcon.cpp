/*
 * Builds the program icon from six pixmaps, 16 to 128 pixels, each painted at its own size rather
 * than scaled. Each one is a rounded tile holding a vertical sky gradient, a radial sun, a dark
 * band over the lower part and a light outline.
 */
#include "session/ui/ApplicationIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace lv::ui {
namespace {

QPixmap drawn(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres so it stays sharp. At 32
    // pixels the area runs from 0.5 to 31.5, with a corner radius of 5.76.
    const QRectF area(0.5, 0.5, size - 1.0, size - 1.0);
    const qreal radius = size * 0.18;

    QPainterPath tile;
    tile.addRoundedRect(area, radius, radius);
    painter.setClipPath(tile);

    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0.0, QColor(12, 20, 46));
    sky.setColorAt(0.65, QColor(44, 70, 122));
    sky.setColorAt(1.0, QColor(10, 14, 30));
    painter.fillRect(area, sky);

    const QPointF sunCentre(size * 0.5, size * 0.64);
    QRadialGradient sun(sunCentre, size * 0.30);
    sun.setColorAt(0.0, QColor(255, 214, 140));
    sun.setColorAt(0.55, QColor(240, 140, 90));
    sun.setColorAt(1.0, QColor(240, 140, 90, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(sunCentre, size * 0.30, size * 0.30);

    // The band starts at 0.68 of the height, just below the sun's centre at 0.64, so only the
    // sun's upper part shows. At 64 pixels the centre is at 40.96, the radius is 19.2 and the band
    // starts at 43.52.
    painter.fillRect(QRectF(0, size * 0.68, size, size * 0.32), QColor(14, 19, 38));
    // With clipping off, the whole width of the pen is stroked along the tile's edge, not only its
    // inner half.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(236, 240, 250, 200), size >= 32 ? 1.5 : 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tile);
    return picture;
}

} // namespace

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(drawn(size));
    return icon;
}

} // namespace lv::ui
