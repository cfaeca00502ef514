/*
 * Implements a widget that prints text into its own image and paints that image on every paint
 * event, so printed lines persist. print converts the twip drawing position to pixels, grows the
 * image to fit the text, draws one line and moves the position to the start of the next line.
 * resizeEvent grows the image to the widget's size. The image only ever grows, and what was drawn
 * stays anchored at the top left.
 */
#include "toolkit/ui/PictureBox.h"

#include "platform/ui/ScreenTwips.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lv::ui {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    // New image area is transparent, so this Base background shows through wherever nothing was
    // printed.
    setBackgroundRole(QPalette::Base);
}

bool PictureBox::setFontName(const QString& family)
{
    if (!QFontDatabase::hasFamily(family))
        return false;
    QFont face = font();
    face.setFamily(family);
    setFont(face);
    return true;
}

bool PictureBox::setFontSize(double points)
{
    if (!std::isfinite(points) || points <= 0)
        return false;
    QFont face = font();
    face.setPointSizeF(points);
    setFont(face);
    return true;
}

void PictureBox::print(const QString& text)
{
    const QPoint at(twips::toPixelsX(m_currentX), twips::toPixelsY(m_currentY));
    const QFontMetrics metrics(font());
    // The image needs at least the widget's size, and more where the text runs past the right or
    // bottom edge.
    const QSize needed(std::max(width(), at.x() + metrics.horizontalAdvance(text) + 1),
                       std::max(height(), at.y() + metrics.height()));
    growTo(needed);
    {
        QPainter painter(&m_drawing);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(at, QSize(m_drawing.width() - at.x(), metrics.height())),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    m_currentX = 0;
    m_currentY += twips::fromPixelsY(metrics.height());
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, m_drawing);
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    growTo(size());
}

void PictureBox::growTo(const QSize& size)
{
    if (size.width() <= m_drawing.width() && size.height() <= m_drawing.height())
        return;
    // expandedTo keeps each side at least as large as before, so growing one side never crops the
    // other: 200x100 asked for 150x300 becomes 200x300.
    QImage larger(size.expandedTo(m_drawing.size()), QImage::Format_ARGB32_Premultiplied);
    larger.fill(Qt::transparent);
    QPainter(&larger).drawImage(0, 0, m_drawing);
    m_drawing = larger;
}

} // namespace lv::ui
