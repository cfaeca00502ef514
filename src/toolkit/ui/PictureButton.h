#pragma once

#include <QPushButton>

namespace lv::ui {

// A command button with its caption under a picture, the look of the
// program's graphical buttons. The caption keeps its access key.
class PictureButton final : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lv::ui
