#pragma once

#include <QWidget>

class QToolButton;

namespace lv::controls {

// Width of the pair beside the box of a composite control.
inline constexpr int kSpinWidthTwips = 240;

// An up-down pair of arrow buttons, the spin part of the composite controls
// (Qt has no stand-alone one). Holding a button repeats its click. It keeps a
// position of its own between its bounds, moved by its clicks: a click
// raises UpClick or DownClick, then Change when the position moved. Clicking
// it takes the focus, so the box beside it finishes its editing first.
class UpDownButtons final : public QWidget {
    Q_OBJECT

public:
    explicit UpDownButtons(QWidget* parent = nullptr);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }
    void setMinimum(int minimum) { m_minimum = minimum; }
    void setMaximum(int maximum) { m_maximum = maximum; }

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void UpClick();
    void DownClick();
    void Change();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void up();
    void down();

    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum = 0;
    int m_maximum = 10;
    int m_value = 0;
};

} // namespace lv::controls
