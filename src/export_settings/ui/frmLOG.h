#pragma once

#include "export_settings/ui/HistoryWindowBase.h"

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
class frmLOG final : public HistoryWindowBase {
    Q_OBJECT

public:
    explicit frmLOG(QWidget* parent = nullptr);
    ~frmLOG() override;

private:
    void load();
    void search();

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
};
