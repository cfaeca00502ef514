/*
 * Gives each composite control its design size and a minimum height, places its children again
 * after every resize, and puts colour values into a child's palette.
 */
#include "controls/ui/CompositeControl.h"

#include "controls/OleColor.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QApplication>
#include <QPalette>

namespace lv::controls {

CompositeControl::CompositeControl(QWidget* parent, int designWidth, int designHeight)
    : QWidget(parent), m_designSize(ui::pixelSize(designWidth, designHeight))
{
    setMinimumHeight(twips::toPixelsY(kMinimumHeightTwips));
    resize(m_designSize);
}

void CompositeControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void applyColors(QWidget& child, qint32 foreColor, qint32 backColor)
{
    // The application palette for the child resolves system-colour values. Only Text and Base
    // change; the child's other roles stay.
    const QPalette standard = QApplication::palette(&child);
    QPalette palette = child.palette();
    palette.setColor(QPalette::Text, toColor(foreColor, standard));
    palette.setColor(QPalette::Base, toColor(backColor, standard));
    child.setPalette(palette);
}

} // namespace lv::controls
