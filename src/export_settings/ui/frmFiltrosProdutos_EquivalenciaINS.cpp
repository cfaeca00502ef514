/*
 * A modal dialog that ties a product's internal code to a national code. Abrir fills the internal
 * code, its description and any stored national code, shows the dialog and schedules its deletion,
 * so each instance serves one call. Gravar saves the pair on a connection of its own and closes
 * the dialog only when the save succeeds; Fechar rejects. Escape and Enter are ignored by the
 * dialog itself, and the title bar carries no close button.
 */
#include "export_settings/ui/frmFiltrosProdutos_EquivalenciaINS.h"

#include "export_settings/EquivalenceStore.h"
#include "platform/MessageSink.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogSeam.h"
#include "session/LocalConnection.h"
#include "toolkit/MainMod.h"
#include "toolkit/TextTools.h"
#include "toolkit/ui/ActionError.h"
#include "toolkit/ui/ControlArray.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/PictureButton.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

using namespace Qt::StringLiterals;
using lv::ui::pixelRect;

namespace {

const QString kCaption = u"Equivalências de Produtos"_s;

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    // The product's description comes from the database: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

QLineEdit* makeBox(QWidget* parent, const QString& name, int maxLength, const QRect& place)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFrame(false);
    box->setAlignment(Qt::AlignCenter);
    // 15 characters for the internal code, 13 for the national code.
    box->setMaxLength(maxLength);
    box->setGeometry(place);
    box->setProperty(lv::ui::kTagProperty, u"1"_s);
    return box;
}

// A dialog's buttons take no Enter of their own: the key filter moves on.
lv::ui::PictureButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                                  QStyle::StandardPixmap picture, int left)
{
    // Every button sits at 1320 twips from the top and is 1695 twips wide; only its left edge
    // varies.
    auto* button = lv::ui::makePictureButton(parent, name, caption, picture, left, 1320, 1695);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

frmFiltrosProdutos_EquivalenciaINS::frmFiltrosProdutos_EquivalenciaINS(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"frmFiltrosProdutos_EquivalenciaINS"_s);
    setWindowTitle(kCaption);
    setFixedSize(lv::ui::pixelSize(8685, 2325));

    Label2 = makeLabel(this, u"Label2"_s, u"Código Interno"_s, pixelRect(120, 240, 1815, 255));
    lv::ui::setArrayIndex(*Label2, 2);
    txtCodigoInterno = makeBox(this, u"txtCodigoInterno"_s, 15, pixelRect(1920, 240, 1695, 255));
    txtCodigoInterno->setEnabled(false);
    // The disabled internal-code box takes the button face as its background in all three colour
    // groups, so it reads as a label rather than a field.
    QPalette face = txtCodigoInterno->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        face.setColor(group, QPalette::Base, face.color(group, QPalette::Button));
    txtCodigoInterno->setPalette(face);
    lblDescricaoInterno = makeLabel(this, u"lblDescricaoInterno"_s, QString(), pixelRect(3720, 240, 4815, 255));
    lblDescricaoInterno->setIndent(4);

    Label1 = makeLabel(this, u"Label1"_s, u"Código Nacional"_s, pixelRect(120, 600, 1815, 255));
    txtCodigoNacional = makeBox(this, u"txtCodigoNacional"_s, 13, pixelRect(1920, 600, 1695, 255));
    lv::ui::selectTextOnFocus(*txtCodigoNacional);

    Line1 = new QFrame(this);
    Line1->setObjectName(u"Line1"_s);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(pixelRect(120, 1185, 8400, 30));

    cmdValidar = makeButton(this, u"cmdValidar"_s, u"&Gravar"_s, QStyle::SP_DialogSaveButton, 120);
    cmdFechar = makeButton(this, u"cmdFechar"_s, u"&Fechar"_s, QStyle::SP_DialogCloseButton, 1920);

    lv::ui::addFrameTemplates(*this);
    lv::ui::CriaShape(*this);
    new lv::ui::KeyPreview(*this);

    connect(cmdValidar, &QPushButton::clicked, this, &frmFiltrosProdutos_EquivalenciaINS::cmdValidar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmFiltrosProdutos_EquivalenciaINS::Abrir(const QString& strCodigoInterno)
{
    bool opened = false;
    const lv::db::DbResult<std::optional<QString>> stored = [&] {
        // own lives only inside this lambda, so it goes out of scope before the dialog is shown;
        // opened is kept for the error path below.
        lv::session::LocalConnection own;
        opened = own.opened();
        txtCodigoInterno->setText(strCodigoInterno);
        lblDescricaoInterno->setText(
            MainMod::DevolveCampo(u"Produtos"_s, u"Descricao"_s, u"Codigo"_s, strCodigoInterno, QString(), nullptr));
        return lv::equivalences::readNationalCode(own.connection(), strCodigoInterno);
    }();
    // A dialog that cannot show the stored code would let the user overwrite
    // it unseen: it is not shown. The opener has already said why it failed.
    if (!stored.ok()) {
        if (opened)
            lv::ui::showActionError(stored.error().number, stored.error().description, kCaption);
        // Every path schedules deletion: the caller must not use the dialog after Abrir returns.
        deleteLater();
        return false;
    }
    // No stored code leaves the national box empty.
    if (*stored)
        txtCodigoNacional->setText(**stored);

    centreOnScreen();
    lv::execDialog(*this);
    deleteLater();
    return true;
}

void frmFiltrosProdutos_EquivalenciaINS::keyPressEvent(QKeyEvent* event)
{
    // Ignoring these keys keeps QDialog from rejecting on Escape or pressing a default button on
    // Enter; only Fechar or a successful save closes the dialog.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmFiltrosProdutos_EquivalenciaINS::cmdValidar_Click()
{
    // Events still pending are handled before the boxes are read.
    QCoreApplication::processEvents();
    // An empty internal code does nothing; an empty national code only brings focus to its box.
    if (lv::text::trimBlanks(txtCodigoInterno->text()).isEmpty())
        return;
    if (lv::text::trimBlanks(txtCodigoNacional->text()).isEmpty()) {
        txtCodigoNacional->setFocus();
        return;
    }

    lv::db::DbResult<> saved;
    {
        lv::session::LocalConnection own;
        saved = lv::equivalences::saveNationalCode(own.connection(), txtCodigoInterno->text(),
                                                   txtCodigoNacional->text());
    }
    // On failure the dialog stays open with the typed code, so the user can retry or close.
    if (!saved.ok()) {
        lv::msgBox(u"Falha na Gravação - Gravar\r\n"_s
                   + lv::errorText(saved.error().number, saved.error().description));
        return;
    }
    accept();
}

void frmFiltrosProdutos_EquivalenciaINS::centreOnScreen()
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    const QRect frame = frameGeometry();
    // Example: on a 1920×1080 screen at the origin the centre is (959, 539); a 600×200 frame goes
    // to (659, 439), shifted by pos() − frame.topLeft().
    move(screen->geometry().center() - QPoint(frame.width() / 2, frame.height() / 2) + (pos() - frame.topLeft()));
}
