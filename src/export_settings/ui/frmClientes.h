#pragma once

#include "export_settings/ui/frmFiltrosBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Clientes": classifies the company's clients for the export service, each
// as a pharmacy with a percentage or a wholesaler with its movement types
// (LUMIVART_ClientesPer). The client list is the working copy: "&Actualizar"
// applies the right-hand side to the selected client, "&Gravar" writes the
// whole list. A child window of the main window. The rules live in
// export_settings/ClientClassification.
class frmClientes final : public frmFiltrosBase {
    Q_OBJECT

public:
    explicit frmClientes(QWidget* parent = nullptr);
    ~frmClientes() override;

    // Marks the saved classifications in the client list and shows the
    // selected client. A failed read turns "&Gravar" off.
    void LoadDados();

protected:
    void normaliseBox(QLineEdit& box) override;
    bool checkBeforeSaving() override;
    lv::db::DbResult<> writeSaved() override;
    void fitListHeights(int tabHeight) override;
    void afterResize() override;
    void showEvent(QShowEvent* event) override;

private:
    lv::ListView* addList(const QString& name, int left, int top, int width, int height);
    QRadioButton* addOption(const QString& name, const QString& caption, int top);

    void showRow(int row);
    void lvwClientes_ItemCheck(int row);
    void optFamacia_Click(bool selected);
    void optArmazenista_Click(bool selected);
    void keepOneOptionStop();
    void cmdActualizar_Click();
    void normalisePercentage();
    static void refusePercentage(const QString& text, const QString& client);
    QStringList checkedTypes() const;

    lv::ListView* lvwClientes = nullptr;
    QRadioButton* optSemEfeito = nullptr;
    QRadioButton* optFamacia = nullptr;
    QRadioButton* optArmazenista = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtPerc = nullptr;
    lv::ListView* lvwTipos = nullptr;
    QPushButton* cmdActualizar = nullptr;
};
