#pragma once

#include <QDialog>
#include <QString>

class QCalendarWidget;
class QPushButton;

// The modal date picker: a month calendar that never offers a day before
// 1 January of the company's calculation year, with "&Selecionar" and
// "&Cancelar".
class frmCalendario final : public QDialog {
    Q_OBJECT

public:
    // Opens on strDataRef_ (today when blank) and returns the chosen date as
    // "dd-mm-yyyy", whatever the locale, so the date normalisers read it
    // back; strDataRef_ unchanged when cancelled or closed. strNomeForm is
    // the title when not blank, else "Calendário". Shown through
    // lv::execDialog.
    static QString Calendario(const QString& strDataRef_, const QString& strNomeForm);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    explicit frmCalendario(QWidget* parent);

    void prepare(const QString& strDataRef_, const QString& strNomeForm);
    void selectDate();
    void cancel();
    void clearDate();
    void focusSelect();
    QString result() const;

    QCalendarWidget* MthCalendario;
    QPushButton* cmdSelecionar;
    QPushButton* cmdCancelar;
    QPushButton* cmdSemData;

    QString m_dataRef;   // as given, untrimmed
    QString m_escolhida; // empty until "&Selecionar"
};
