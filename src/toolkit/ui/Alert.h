#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// A prompt with a message and up to two buttons. DoAlert shows it modally
// and answers 1 for the first button, 2 for the second, 0 when the prompt
// is left otherwise (Esc).
class Alert {
public:
    QString Titulo;
    QString Opcao1;
    QString Opcao2;
    QString Messa;

    qint16 DoAlert();
};

namespace lv::ui {

// The prompt window of Alert. The number of the button pressed is left as
// the text of the hidden label `retorno`.
class AlertPrompt final : public QDialog {
    Q_OBJECT

public:
    explicit AlertPrompt(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* Command1;
    QPushButton* Command2;
    QLabel* retorno;

private:
    void chooseFirst();
    void chooseSecond();
    void answer(int button);
};

} // namespace lv::ui
