#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

// The thin rounded frames round a window's data controls (Pelk.CriaShape).
// A window that wants frames holds two hidden templates, the rounded
// rectangle Shape(0) and the line Lines(0) (addFrameTemplates); the frames
// are numbered copies of them, Shape(1..) and Lines(1..), placed on the
// framed control's container beneath the controls.
namespace lv::ui {

// A rounded rectangle drawn in the window-text colour, transparent inside.
class FrameShape final : public QWidget {
    Q_OBJECT

public:
    explicit FrameShape(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A straight line in the window-text colour.
class FrameLine final : public QWidget {
    Q_OBJECT

public:
    explicit FrameLine(QWidget* parent = nullptr);

    // Ends in the parent's pixels.
    void setEnds(QPoint from, QPoint to);
    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_from;
    QPoint m_to;
};

// Gives the window its hidden templates Shape(0) and Lines(0).
void addFrameTemplates(QWidget& window);

// Frames every control of the window whose name begins with "txt", "lbl",
// "lvw", "img" or "mth" (case ignored), replacing the frames drawn before;
// with a control name, frames that control alone and moves elements 1.. of
// each family onto it. Without the templates nothing is drawn. A call that
// changes nothing repaints nothing, so a window may call it from its paint
// and resize handlers.
void CriaShape(QWidget& frmForm, const QString& strNomeControloExclusivo = {});

} // namespace lv::ui
