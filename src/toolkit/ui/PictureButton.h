#pragma once

#include <QPushButton>
#include <QStyle>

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

// A button with a standard picture over its caption, 855 twips high, in the
// Tag chain; place in twips.
PictureButton* makePictureButton(QWidget* parent, const QString& name, const QString& caption,
                                 QStyle::StandardPixmap picture, int left, int top, int width);

} // namespace lv::ui
