// The members of PelkToolkit that take or reach windows.
#include "toolkit/PelkToolkit.h"

#include "platform/MousePointer.h"
#include "platform/Settings.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/TextTools.h"
#include "toolkit/WindowRules.h"
#include "toolkit/ui/LoadedWindows.h"
#include "toolkit/ui/PictureBox.h"
#include "toolkit/ui/frmAguardar.h"

#include <QInputDialog>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace lv {

namespace {

QWidget* namedWindow(InOut<QString>& strNomeForm)
{
    *strNomeForm = windows::askedName(*strNomeForm);
    return ui::loadedWindowNamed(*strNomeForm);
}

void switchControls(QWidget& form, const windows::TagSwitches& switches, bool enabled)
{
    // findChildren is recursive, so controls inside frames and tabs are switched too; which ones
    // are switched is decided by isSwitched from the object name alone.
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (windows::isSwitched(control->objectName(), switches))
            control->setEnabled(enabled);
    }
}

} // namespace

bool PelkToolkit::IsLoaded(InOut<QString> strNomeForm) const
{
    return namedWindow(strNomeForm) != nullptr;
}

void PelkToolkit::Form_Fecha(InOut<QString> strNomeForm) const
{
    if (QWidget* window = namedWindow(strNomeForm))
        ui::unloadWindow(*window);
}

void PelkToolkit::Form_Fecha_TODAS() const
{
    const QString mainWindow = QString::fromUtf16(windows::kMainWindowName);
    // Every window loaded now is visited, though closing one may delete others.
    for (const QPointer<QWidget>& window : ui::loadedWindows()) {
        if (window && !windows::isWindowNamed(window->objectName(), mainWindow))
            ui::unloadWindow(*window);
    }
}

bool PelkToolkit::Enabled_FORM(InOut<QString> strNomeForm, bool blnEnabled_Form) const
{
    if (QWidget* window = namedWindow(strNomeForm))
        window->setEnabled(blnEnabled_Form);
    return false;
}

void PelkToolkit::Enabled_Objectos(QWidget& Forme, bool FechaTXT, bool FechaCMD, bool FechaQVAL, bool FechaQINT,
                                   bool FechaQDAT, bool FechaCHK, bool FechaQSEL, bool FechaCMB, bool FechaOPT,
                                   bool FechaLBL) const
{
    // The ten flags go into TagSwitches in this order; Enabled_Objectos_FALSE passes its flags in
    // the same order but enables the controls instead of disabling them.
    switchControls(Forme,
                   {FechaTXT, FechaCMD, FechaQVAL, FechaQINT, FechaQDAT, FechaCHK, FechaQSEL, FechaCMB, FechaOPT,
                    FechaLBL},
                   false);
}

void PelkToolkit::Enabled_Objectos_FALSE(QWidget& Forme, bool AbreTXT, bool AbreCMD, bool AbreQVAL, bool AbreQINT,
                                         bool AbreQDAT, bool AbreCHK, bool AbreQSEL, bool AbreCMB, bool AbreOPT,
                                         bool AbreLBL) const
{
    switchControls(Forme,
                   {AbreTXT, AbreCMD, AbreQVAL, AbreQINT, AbreQDAT, AbreCHK, AbreQSEL, AbreCMB, AbreOPT, AbreLBL},
                   true);
}

void PelkToolkit::Barras(qint32 lngValor, qint32 lngTotal, bool blnMostraBarra) const
{
    // The single wait window is shown and raised on every call, so a caller can report progress
    // without opening it first.
    frmAguardar& wait = frmAguardar::instance();
    wait.show();
    wait.raise();
    QProgressBar& bar = *wait.prgBarras;
    bar.setVisible(blnMostraBarra);
    // A maximum not above the minimum would make the bar a busy indicator.
    if (lngTotal > bar.minimum())
        bar.setMaximum(lngTotal);
    // Values outside the bar's range are not passed on, and the bar keeps its last value.
    if (lngValor >= bar.minimum() && lngValor <= bar.maximum())
        bar.setValue(lngValor);
    // repaint draws at once instead of waiting for the event loop, as update would.
    bar.repaint();
    // Reaching the total closes the window; a value of 0 with a total of 0 closes it at once.
    if (lngValor == lngTotal)
        wait.close();
}

void PelkToolkit::Print_no_Pricture(ui::PictureBox& Picture, qint16 intX, qint16 intY, const QString& strTexto,
                                    const QString& strFonte_Nome, const QString& intFonte_Tamanho) const
{
    Picture.setCurrentX(intX);
    Picture.setCurrentY(intY);
    Picture.setFontName(strFonte_Nome);
    // Accepts a decimal comma, so " 10,5" becomes 10.5 points; text that is not a number leaves
    // the size unchanged.
    QString size = text::trimBlanks(intFonte_Tamanho);
    bool isNumber = false;
    const double points = size.replace(u',', u'.').toDouble(&isNumber);
    if (isNumber)
        Picture.setFontSize(points);
    Picture.print(strTexto);
}

void PelkToolkit::Imagem_Ajustrar(QLabel& ImgImagemm, qint32 lngAltura_Max, qint32 lngLargura_Max,
                                  qint32 lngCentrar_Left, qint32 lngCentrar_Top) const
{
    // The image at the size of its picture.
    const QSize natural = ImgImagemm.pixmap().isNull() ? ImgImagemm.size() : ImgImagemm.pixmap().size();
    const windows::PictureSize picture{static_cast<float>(twips::fromPixelsX(natural.width())),
                                       static_cast<float>(twips::fromPixelsY(natural.height()))};
    const std::optional<windows::PictureSize> fitted = windows::shrinkIntoBox(picture, lngLargura_Max, lngAltura_Max);
    // Nothing is moved or resized when shrinkIntoBox gives no size.
    if (!fitted)
        return;

    // The pointer is put back to what it was before, not to the default.
    const Pointer before = mousePointer();
    setMousePointer(Pointer::Hourglass);
    // Scaled contents make the pixmap fill the label at its new size.
    ImgImagemm.setScaledContents(true);
    ImgImagemm.hide();
    ImgImagemm.resize(twips::toPixelsX(fitted->width), twips::toPixelsY(fitted->height));
    ImgImagemm.show();
    QPoint at = ImgImagemm.pos();
    // Centring is done per axis, and only for a positive offset: a box 3000 twips wide, a fitted
    // width of 2000 and an offset of 100 put x at 3000/2 - 1000 + 100 = 600 twips.
    if (lngCentrar_Left > 0)
        at.setX(twips::toPixelsX(lngLargura_Max / 2.0 - fitted->width / 2.0 + lngCentrar_Left));
    if (lngCentrar_Top > 0)
        at.setY(twips::toPixelsY(lngAltura_Max / 2.0 - fitted->height / 2.0 + lngCentrar_Top));
    ImgImagemm.move(at);
    setMousePointer(before);
}

void PelkToolkit::AlterarCaptions(QPushButton& cmdBotao, qint16 intBotaoRato) const
{
    // Only button 2 opens the rename dialog; any other value returns at once.
    if (intBotaoRato != 2)
        return;
    QInputDialog box(&cmdBotao);
    box.setObjectName(u"AlteracaoDeNomes"_s);
    box.setWindowTitle(u"Alteração de Nomes"_s);
    box.setLabelText(u"Nome do Botão seleccionado"_s);
    box.setTextValue(cmdBotao.text());
    // Cancelling gives an empty answer, and a blank answer, like a cancel, keeps the current
    // caption.
    const QString answer = execDialog(box) == QDialog::Accepted ? box.textValue() : QString();
    if (text::trimBlanks(answer).isEmpty())
        return;
    cmdBotao.setText(answer);
    // The new caption is saved with the application name, the name of the button's form and the
    // button's own name.
    settings::save(settings::applicationName(), ui::formOf(cmdBotao).objectName(), cmdBotao.objectName(), answer);
}

} // namespace lv
