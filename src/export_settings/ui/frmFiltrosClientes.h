#pragma once

#include "export_settings/ui/frmFiltrosBase.h"

// Which clients the export service exports: by group, family, subfamily,
// situation and salesman (LUMIVART_Clientes). A child window of the main
// window.
class frmFiltrosClientes final : public frmFiltrosBase {
    Q_OBJECT

public:
    explicit frmFiltrosClientes(QWidget* parent = nullptr);
    ~frmFiltrosClientes() override;

    // Checks the saved criteria in the lists just filled.
    void LoadDados();

protected:
    QList<lv::criteria::CriterionRow> rowsToSave() const override;
    void afterResize() override;

private:
    lv::ListView* lvwGrupos = nullptr;
    lv::ListView* lvwFamilias = nullptr;
    lv::ListView* lvwSubFamilias = nullptr;
    lv::ListView* lvwSituacoes = nullptr;
    lv::ListView* lvwVendedores = nullptr;
};
