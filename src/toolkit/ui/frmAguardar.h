#pragma once

#include <QVariant>
#include <QWidget>

class QLabel;
class QProgressBar;

// The wait window: two message lines and a bar shown only when asked for.
// One instance, loaded on first access and deleted when it closes.
class frmAguardar final : public QWidget {
    Q_OBJECT

public:
    // The loaded window, loading it first when needed.
    static frmAguardar& instance();
    // The loaded window or nullptr.
    static frmAguardar* loaded();

    // Sets the two lines, and the bar when lngValorMax_PRG is above 0 (its
    // maximum, shown); then the bar's value, and shows the window in front.
    // A value the bar cannot take raises (lv::RaisedError).
    QVariant A_Mensagem(const QString& strMensagemA, const QString& strMensagemB, qint32 lngValorMax_PRG,
                        qint32 lngValor_PRG);

    QLabel* lblMensagem;
    QLabel* lblMensagemB;
    QProgressBar* prgBarras;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmAguardar();
    void arrange();
};
