#pragma once

#include "toolkit/ui/ChildWindowFrame.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;

namespace lv {
class ListView;
}

// What the two history windows (frmPedidos, frmLOG) share: a list over a
// frame of buttons and a date box with its calendar picture, the same size
// rule and the placement kept under the window's objectName. Each window
// makes its own controls, in its own order, and hands them over.
class HistoryWindowBase : public QWidget {
    Q_OBJECT

protected:
    // Twips.
    static constexpr lv::ui::FrameSize kSize{.width = 10425, .minHeight = 7260};
    static constexpr int kFrameHeight = 1095;

    explicit HistoryWindowBase(QWidget* parent);
    ~HistoryWindowBase() override;

    // Places the list and the button frame (its line), makes `calendar` the
    // picture that opens the date picker and watches both date controls.
    void setUpParts(lv::ListView& list, QFrame& buttons, QFrame& line, QLineEdit& dateBox, QLabel& calendar);

    void closeWindow();
    void normaliseDate();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickDate();
    void layOut();

    lv::ListView* m_list = nullptr;
    QFrame* m_buttons = nullptr;
    QLineEdit* m_dateBox = nullptr;
    QLabel* m_calendar = nullptr;

    lv::ui::ChildWindowFrame m_frame;
    bool m_normalising = false;
};
