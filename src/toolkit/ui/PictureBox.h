#pragma once

#include <QImage>
#include <QWidget>

namespace lv::ui {

// A picture box that keeps what is printed into it (its drawing survives
// repaints): a drawing position in twips, a font, and print().
class PictureBox final : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }
    void setCurrentX(double twips) { m_currentX = twips; }
    void setCurrentY(double twips) { m_currentY = twips; }

    // False, keeping the font, for a family the system does not have.
    bool setFontName(const QString& family);
    // False, keeping the size, for a size that is no positive number.
    bool setFontSize(double points);

    // Draws the text with its top at the drawing position, then moves the
    // position to the start of the next line.
    void print(const QString& text);

    // What has been drawn so far.
    const QImage& drawing() const { return m_drawing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void growTo(const QSize& size);

    QImage m_drawing;
    double m_currentX = 0;
    double m_currentY = 0;
};

} // namespace lv::ui
