#pragma once

#include "export_settings/EquivalenceStore.h"

#include <QWidget>

class QPushButton;

namespace lv {
class ListView;
}

// The equivalence part of the product criteria editor's third page,
// "Vendedores e Equivalências( &3 )": the buttons "A&lterar Equivalência",
// "Actualizar Grelha" and "&Eliminar Equivalência" above the grid
// lvwEquivalencias. The editor places it at 4080, 480 on that page (7815 x
// 4695 twips at design); the buttons keep their places inside it and the
// grid takes the height below them. The grid lists the products that the
// editor's group, family, subfamily and situation lists choose, as they are
// checked when it is refreshed.
class EquivalenciasPage final : public QWidget {
    Q_OBJECT

public:
    // `lists` must outlive the page (they are the editor's own lists). The
    // grid's columns are built here; it stays empty until refreshGrid().
    EquivalenciasPage(lv::equivalences::FilterLists lists, QWidget* parent);

    // "Actualizar Grelha": also the last step of the editor's LoadDados.
    void refreshGrid();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void cmdAlterar_Click();
    void cmdEliminar_Click();
    void lvwEquivalencias_ColumnClick(qint16 column);
    // The selected grid row, or -1 when there is none to act on.
    int selectedRow() const;
    void showStoredCode(int row);
    void focusGrid();

    QPushButton* cmdAlterar;
    QPushButton* cmdActualizaEquiva;
    QPushButton* cmdEliminar;
    lv::ListView* lvwEquivalencias;

    lv::equivalences::FilterLists m_lists;
};
