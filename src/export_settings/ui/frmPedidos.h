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

// The history of the export requests in LUMIVART_Pedidos, all or of one
// date, and the addition of a daily request. A child window of the main
// window; it lists every request when it opens and is deleted when closed.
class frmPedidos final : public QWidget {
    Q_OBJECT

public:
    explicit frmPedidos(QWidget* parent = nullptr);
    ~frmPedidos() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void search();
    void addRequest();
    void closeWindow();
    void pickDate();
    void normaliseDate();
    void layOut();

    lv::ListView* lvwPedidos;
    QFrame* fraButt;
    QFrame* Line1;
    lv::ui::PictureButton* cmdRefresh;
    lv::ui::PictureButton* cmdAdicionarPedido;
    lv::ui::PictureButton* cmdFechar;
    QLabel* Label1;
    QLineEdit* txtData;
    QLabel* imgCalendar;

    bool m_placed = false;
    bool m_normalising = false;
};
