/*
 * Builds the two auto-repeating arrow buttons and turns their clicks into the pair's signals: each
 * click emits UpClick or DownClick first, then steps the stored position and emits Change only
 * when the bound did not stop it.
 */
#include "controls/ui/UpDownButtons.h"

#include <QToolButton>

namespace lv::controls {
namespace {

QToolButton* arrowButton(QWidget* parent, Qt::ArrowType arrow, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::ClickFocus);
    button->setIconSize({6, 6});
    return button;
}

} // namespace

UpDownButtons::UpDownButtons(QWidget* parent)
    : QWidget(parent),
      m_up(arrowButton(this, Qt::UpArrow, QStringLiteral("up"))),
      m_down(arrowButton(this, Qt::DownArrow, QStringLiteral("down")))
{
    setFocusPolicy(Qt::ClickFocus);
    connect(m_up, &QToolButton::clicked, this, &UpDownButtons::up);
    connect(m_down, &QToolButton::clicked, this, &UpDownButtons::down);
}

void UpDownButtons::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The up button gets half the height rounded down and the down button the rest, so a height of
    // 7 gives 3 and 4.
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
}

void UpDownButtons::up()
{
    emit UpClick();
    if (m_value < m_maximum) {
        ++m_value;
        emit Change();
    }
}

void UpDownButtons::down()
{
    emit DownClick();
    if (m_value > m_minimum) {
        --m_value;
        emit Change();
    }
}

} // namespace lv::controls
