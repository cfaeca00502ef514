#pragma once

#include <QDialog>
#include <QVariantList>

class QListWidget;
class QPushButton;

// The list-choice dialog behind QDiv.Alert: a list of entries over
// "&Selecionar" and "&Cancelar". Every way of leaving it writes the answer
// into QDivMod::gintOpcaoEscolhida: the chosen entry's position from 1, or
// 0 (cancelled, or nothing selected).
class WAlert1 final : public QDialog {
    Q_OBJECT

public:
    explicit WAlert1(QWidget* parent = nullptr);

    // Caption and entries; sizes the list to the entries and the dialog
    // around it, centred on the screen.
    void fill(const QString& Titulo, const QVariantList& Opcoes);

    QListWidget* List1;
    QPushButton* GravarG;
    QPushButton* CancelarG;

public slots:
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose();
    void cancel();

    bool m_answered = false;
    bool m_activated = false;
};
