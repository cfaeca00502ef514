#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;

namespace lv {
class ListView;
namespace ui {
class PictureButton;
}
} // namespace lv

// The event log (LUMIVART_Log) by date and by the beginning of the event
// text; every search is itself logged. A child window of the main window; it
// lists today's events when it opens and is deleted when closed.
class frmLOG final : public QWidget {
    Q_OBJECT

public:
    explicit frmLOG(QWidget* parent = nullptr);
    ~frmLOG() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void search();
    void closeWindow();
    void pickDate();
    void normaliseDate();
    void layOut();

    lv::ListView* lvwLog;
    QFrame* fraButt;
    QFrame* Line1;
    lv::ui::PictureButton* cmdRefresh;
    lv::ui::PictureButton* cmdFechar;
    QLabel* Label1;
    QLineEdit* txtData;
    QLabel* imgCalendar;
    QLabel* Label2;
    QLineEdit* txtEvento;

    bool m_placed = false;
    bool m_normalising = false;
};
