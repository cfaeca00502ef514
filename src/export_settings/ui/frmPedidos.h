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

// The history of the export requests in LUMIVART_Pedidos, all or of one
// date, and the addition of a daily request. A child window of the main
// window; it lists every request when it opens and is deleted when closed.
class frmPedidos final : public HistoryWindowBase {
    Q_OBJECT

public:
    explicit frmPedidos(QWidget* parent = nullptr);
    ~frmPedidos() override;

private:
    void load();
    void search();
    void addRequest();

    lv::ListView* lvwPedidos;
    QFrame* fraButt;
    QFrame* Line1;
    lv::ui::PictureButton* cmdRefresh;
    lv::ui::PictureButton* cmdAdicionarPedido;
    lv::ui::PictureButton* cmdFechar;
    QLabel* Label1;
    QLineEdit* txtData;
    QLabel* imgCalendar;
};
