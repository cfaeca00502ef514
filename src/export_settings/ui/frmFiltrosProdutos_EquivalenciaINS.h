#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;

namespace lv::ui {
class PictureButton;
}

// The modal dialog "Equivalências de Produtos": the national code of one
// product in LUMIVART_Equivalencias.
class frmFiltrosProdutos_EquivalenciaINS final : public QDialog {
    Q_OBJECT

public:
    explicit frmFiltrosProdutos_EquivalenciaINS(QWidget* parent = nullptr);

    // Fills the dialog for the product and shows it modally (lv::execDialog);
    // the dialog unloads itself (deleteLater) before returning. False when it
    // could not be filled: a box has said why and nothing was shown.
    bool Abrir(const QString& strCodigoInterno);

protected:
    // Enter and Esc belong to the key preview, which moves the focus: they
    // never accept or reject the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdValidar_Click();
    void centreOnScreen();

    QLabel* Label2;
    QLineEdit* txtCodigoInterno;
    QLabel* lblDescricaoInterno;
    QLabel* Label1;
    QLineEdit* txtCodigoNacional;
    QFrame* Line1;
    lv::ui::PictureButton* cmdValidar;
    lv::ui::PictureButton* cmdFechar;
};
