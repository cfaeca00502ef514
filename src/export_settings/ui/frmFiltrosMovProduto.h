#pragma once

#include "export_settings/CriteriaMovement.h"
#include "export_settings/ui/frmFiltrosBase.h"

class QLabel;
class QLineEdit;
class QModelIndex;
class QRadioButton;

// Which product movements the export service exports and how it treats
// their quantities: salesmen, warehouses, movement types with their
// transaction types, the hours of the day, and a percentage with its
// decimals and rounding (LUMIVART_MovProduto). A child window of the main
// window.
class frmFiltrosMovProduto final : public frmFiltrosBase {
    Q_OBJECT

public:
    explicit frmFiltrosMovProduto(QWidget* parent = nullptr);
    ~frmFiltrosMovProduto() override;

    // Checks the saved criteria in the lists just filled and shows the
    // saved hours, percentage, decimals and rounding.
    void LoadDados();

protected:
    void normaliseBox(QLineEdit& box) override;
    bool checkBeforeSaving() override;
    QList<lv::criteria::CriterionRow> rowsToSave() const override;
    void afterResize() override;
    void showEvent(QShowEvent* event) override;

private:
    // A box of at most 8 typed characters, placed by the caller (widthOnPage
    // gives the width a text of `length` digits needs).
    QLineEdit* addBox(QWidget& page, const QString& name, const QString& text, Qt::Alignment alignment);
    static int widthOnPage(const QLineEdit& box, int length);
    QLabel* addLabel(QWidget& page, const QString& name, int index, const QString& text, int left, int top,
                     int width, int height);
    void fillTransactionTypes();
    lv::criteria::MovementValues currentValues() const;
    void showValues(const lv::criteria::MovementValues& values);
    void lvwTipos_ItemClick();
    void lvwTiposTransaccoes_ItemClick(const QModelIndex& index);
    void tabPagina_Click();

    lv::ListView* lvwVendedores = nullptr;
    lv::ListView* lvwArmazens = nullptr;
    lv::ListView* lvwTipos = nullptr;
    lv::ListView* lvwTiposTransaccoes = nullptr;
    QLineEdit* txtHoraIni = nullptr;
    QLineEdit* txtHoraFim = nullptr;
    QLineEdit* txtPercentagem = nullptr;
    QLineEdit* txtCasasDec = nullptr;
    QRadioButton* optArrDefeito = nullptr;
    QRadioButton* optArrNormal = nullptr;
    QRadioButton* optArrExcesso = nullptr;
};
