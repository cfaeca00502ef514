#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

// The progress window: a fixed message over a bar whose bounds the caller
// sets (pgMax, pgMin) before ShowForm, then steps with SetValor. One
// instance, created on first access and deleted when it closes, so the next
// use starts again with bounds 0 and 0.
class frmProcessando final : public QWidget {
    Q_OBJECT

public:
    static frmProcessando& instance();
    static frmProcessando* loaded();

    void pgMax(qint32 vNewValue) { m_max = vNewValue; }
    void pgMin(qint32 vNewValue) { m_min = vNewValue; }
    // Gives the bar the kept bounds and shows the window (not modal). Bounds
    // the bar cannot take (a maximum not above the minimum) raise
    // (lv::RaisedError) and leave the bar as it was.
    void ShowForm();
    // A value outside the bar's bounds leaves the bar as it was.
    void SetValor(qint32 Valor);
    void UnloadForm();

    QFrame* Frame1;
    QLabel* Label1;
    QProgressBar* pgBar;

protected:
    bool event(QEvent* event) override;

private:
    frmProcessando();
    void centreOverMainWindow();

    qint32 m_max = 0;
    qint32 m_min = 0;
};
