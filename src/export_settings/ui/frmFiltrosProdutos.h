#pragma once

#include "export_settings/ui/frmFiltrosBase.h"

class EquivalenciasPage;
class QCheckBox;

// Which products the export service exports: by group, family, subfamily,
// situation, supplier and usual salesman, and whether only medicines go out
// (LUMIVART_Produtos). A child window of the main window.
class frmFiltrosProdutos final : public frmFiltrosBase {
    Q_OBJECT

public:
    explicit frmFiltrosProdutos(QWidget* parent = nullptr);
    ~frmFiltrosProdutos() override;

    // Checks the saved criteria in the lists just filled.
    void LoadDados();

protected:
    QList<lv::criteria::CriterionRow> rowsToSave() const override;
    void fitListHeights(int tabHeight) override;
    void afterResize() override;

private:
    void tabPagina_Click(int page);

    lv::ListView* lvwGrupos = nullptr;
    lv::ListView* lvwFamilias = nullptr;
    lv::ListView* lvwSubFamilias = nullptr;
    lv::ListView* lvwSituacoes = nullptr;
    lv::ListView* lvwFornecedores = nullptr;
    lv::ListView* lvwVendedores = nullptr;
    QCheckBox* chkApenasMedic = nullptr;
    EquivalenciasPage* m_equivalencias = nullptr;
};
