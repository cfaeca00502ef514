#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;

// The answer of frmMsgBox::Mensagem_int: the number of the button pressed.
enum class RespostaMsgBox : qint16 {
    RespostaCancelar = 0, // "&Cancelar", Esc, the box closed without a button, or a failure
    RespostaBotao1 = 1,
    RespostaBotao2 = 2,
};

// The program's own modal question box: the question above two or three
// buttons, cmdOpcao(1), cmdOpcao(2) and cmdOpcao(0) "&Cancelar". Callers act
// only on RespostaBotao1.
class frmMsgBox final : public QDialog {
    Q_OBJECT

public:
    // Shows a fresh box (through lv::execDialog) and returns the button
    // pressed. intBotao_Default names the button that has the focus when the
    // box comes up; closing the box without pressing a button answers
    // RespostaCancelar, never the default. A non-blank link text adds a link
    // line under the buttons that shows Link_Form_, modally when
    // intLink_TipoShowForm_ is 1. A failure of the box itself shows
    // "FALHA - Mensagem Int" and answers RespostaCancelar.
    static RespostaMsgBox Mensagem_int(const QString& strMensagem, qint16 intBotao_Default = 1,
                                       const QString& strCaption_Botao1 = QStringLiteral("&Sim"),
                                       const QString& strCaption_Botao2 = QStringLiteral("&Não"),
                                       bool blnApareceBotCancelar = true, const QString& strFormCaption = {},
                                       const QString& strLink_Texto = {}, QWidget* Link_Form_ = nullptr,
                                       qint16 intLink_TipoShowForm_ = 0);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmMsgBox(QWidget* parent);

    void layOut(const QString& strMensagem, qint16 intBotao_Default, const QString& strCaption_Botao1,
                const QString& strCaption_Botao2, bool blnApareceBotCancelar, const QString& strFormCaption,
                const QString& strLink_Texto, QWidget* Link_Form_, qint16 intLink_TipoShowForm_);
    void focusDefaultButton();
    void chooseOption(int index);
    void openLink();
    RespostaMsgBox answer() const;

    QLabel* lblMensagem;
    std::array<QPushButton*, 3> cmdOpcao{};
    QFrame* LnLinha;
    QLabel* lblLink;

    qint16 m_defaultButton = 0;
    std::optional<int> m_pressed;
    QPointer<QWidget> m_linkForm;
    qint16 m_linkKind = 0;
};
