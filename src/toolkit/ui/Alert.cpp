/*
 * Shows a modal two-button prompt built from Alert's public texts and returns the caller's choice.
 * DoAlert builds an AlertPrompt and hides any button whose text is blank after trimming. It then
 * runs the prompt through execDialog. The answer comes back as the text of the hidden label
 * retorno: it starts as "0", and a click sets it to 1 or 2 before the dialog accepts.
 */
#include "toolkit/ui/Alert.h"

#include "platform/ui/DialogSeam.h"
#include "toolkit/TextTools.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

qint16 Alert::DoAlert()
{
    lv::ui::AlertPrompt prompt;
    prompt.Label1->setText(Messa);
    prompt.Command1->setVisible(!lv::text::trimBlanks(Opcao1).isEmpty());
    prompt.Command2->setVisible(!lv::text::trimBlanks(Opcao2).isEmpty());
    prompt.Command1->setText(Opcao1);
    prompt.Command2->setText(Opcao2);
    prompt.setWindowTitle(Titulo);
    lv::execDialog(prompt);
    QCoreApplication::processEvents();
    // The text is only ever "0", "1" or "2", so toInt reads it directly. A prompt closed with Esc
    // keeps "0".
    return static_cast<qint16>(prompt.retorno->text().toInt());
}

namespace lv::ui {

AlertPrompt::AlertPrompt(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(new QLabel(this)),
      Command1(new QPushButton(this)),
      Command2(new QPushButton(this)),
      retorno(new QLabel(u"0"_s, this))
{
    setObjectName(u"AlertPrompt"_s);
    Label1->setObjectName(u"Label1"_s);
    // The caller's text is shown as given, never read as markup.
    Label1->setTextFormat(Qt::PlainText);
    Command1->setObjectName(u"Command1"_s);
    Command2->setObjectName(u"Command2"_s);
    retorno->setObjectName(u"retorno"_s);
    retorno->hide();
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(280);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &AlertPrompt::chooseFirst);
    connect(Command2, &QPushButton::clicked, this, &AlertPrompt::chooseSecond);
}

void AlertPrompt::chooseFirst() { answer(1); }

void AlertPrompt::chooseSecond() { answer(2); }

void AlertPrompt::answer(int button)
{
    // The text is set before accept(), so it is in place when execDialog returns to DoAlert.
    retorno->setText(QString::number(button));
    accept();
}

} // namespace lv::ui
