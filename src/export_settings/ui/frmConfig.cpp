/*
 * Edits the export service's general configuration: FTP access, ZIP password, country and
 * data-source code, control date and process hours, with the last export date shown read-only. The
 * constructor builds the controls, moving the field column right when the captions need more room,
 * then LoadDados fills them from the stored row or from defaults. Watched boxes are reformatted
 * when left, and form() uses that watch to tell typed values from untouched ones, so untouched
 * columns are listed as kept. The window manages its own frame: it adopts the MDI sub-window when
 * reparented, loads the placement on show and applies the size rule on resizes.
 */
#include "export_settings/ui/frmConfig.h"

#include "export_settings/ConfigStore.h"
#include "platform/MessageSink.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/ui/ScreenTwips.h"
#include "session/KEL.h"
#include "session/LocalConnection.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/ui/ActionError.h"
#include "toolkit/ui/CalendarPicture.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/PictureButton.h"
#include "toolkit/ui/TextBoxes.h"
#include "toolkit/ui/TwipGeometry.h"
#include "toolkit/ui/frmCalendario.h"
#include "toolkit/ui/frmMsgBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;
using lv::ui::pixelRect;

namespace {

// Twips, the frame's outer size handed to the frame helper.
constexpr lv::ui::FrameSize kSize{.width = 10260, .minHeight = 7260};
constexpr int kCaptionLeft = 360;
// Design left edge of the field column; column() adds m_shift to it.
constexpr int kFieldLeft = 2880;
// Right edge of the wide boxes and of the heading lines.
constexpr int kFieldRight = 9780;
// Right edge of the client area, which only the control-date note reaches.
constexpr int kClientRight = 10140;
constexpr int kRowHeight = 285;
// The button frame's height and its gap above the frame's bottom edge, both used by
// applyResizeRule.
constexpr int kButtonsHeight = 1215;
constexpr int kButtonsGap = 500;

// Title of the error boxes shown for saving, deleting and leaving a box.
const QString kSaveFailure = u"Falha na Gravação"_s;
// Shown after a successful save and after a successful delete.
const QString kRestartService = u"Deve parar e arrancar o Serviço LUMIVART."_s;

} // namespace

frmConfig::frmConfig(QWidget* parent)
    : QWidget(parent),
      // A fixed dialog border: a close box, no minimise or maximise box.
      m_frame(*this, kSize,
              Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint,
              lv::ui::ChildWindowFrame::Option::FlagsWhileHidden | lv::ui::ChildWindowFrame::Option::FixedSize),
      m_boxes(*this, [this](QLineEdit& box) { lv::ui::runAction(kSaveFailure, [this, &box] { leaveBox(box); }); })
{
    setObjectName(u"frmConfig"_s);
    setWindowTitle(u"Configurações Gerais"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    // The design client size; the stored placement is applied on the Show event.
    resize(lv::ui::pixelSize(10170, 6330));
    buildControls();
    new lv::ui::KeyPreview(*this);
    // Filled during construction; a failed read leaves the designed texts in place.
    LoadDados();
}

int frmConfig::column(int designLeft) const
{
    // m_shift is set by buildControls before anything is placed; until then this returns the
    // design value.
    return designLeft + m_shift;
}

QLabel* frmConfig::addCaption(const QString& caption, int top, int left, int width)
{
    // A width of 0 means running up to 120 twips short of the field column; with no shift, a
    // caption at 360 is 2880 - 120 - 360 = 2400 twips wide.
    if (width == 0)
        width = column(kFieldLeft) - 120 - left;
    auto* label = new QLabel(caption, this);
    // Captions are numbered in creation order, so the first one made is Label1.
    label->setObjectName(u"Label"_s + QString::number(++m_labels));
    label->setGeometry(pixelRect(left, top, width, kRowHeight));
    return label;
}

void frmConfig::addHeading(const QString& caption, int top)
{
    // A heading runs from 120 twips to kFieldRight, and a sunken line sits right under it.
    QLabel* heading = addCaption(caption, top, 120, kFieldRight - 120);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* line = new QFrame(this);
    line->setObjectName(u"Line"_s + QString::number(++m_lines));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(pixelRect(120, top + kRowHeight, kFieldRight - 120, 30));
}

QLineEdit* frmConfig::addBox(const QString& name, int top, int left, int width, int maxLength, bool centred)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setFrame(false);
    box->setMaxLength(maxLength);
    if (centred)
        box->setAlignment(Qt::AlignCenter);
    box->setGeometry(pixelRect(left, top, width, kRowHeight));
    box->setProperty(lv::ui::kTagProperty, u"1"_s);
    lv::ui::selectTextOnFocus(*box);
    return box;
}

void frmConfig::buildControls()
{
    // The fields move right as far as the longest caption needs: the two
    // long captions do not fit the design width in every font.
    int widest = 0;
    // Only these four captions are measured, with 8 pixels of margin each.
    for (const QString& caption : {u"País / Código da Fonte de Dados"_s, u"Hora Inicial / Final do Processo"_s,
                                   u"Data da Última Exportação"_s, u"Password do Ficheiro ZIP"_s})
        widest = std::max(widest, fontMetrics().horizontalAdvance(caption) + 8);
    // For example, if the widest caption needs 2600 twips, the shift is 360 + 2600 + 120 - 2880 =
    // 200 twips; any narrower result gives 0.
    m_shift = std::max(0, kCaptionLeft + lv::twips::fromPixelsX(widest) + 120 - kFieldLeft);
    const int left = column(kFieldLeft);
    // Wide boxes always end at kFieldRight, so they get narrower as the column moves right.
    const int wide = kFieldRight - left;

    addHeading(u"Configurações de FTP"_s, 120);
    addCaption(u"Servidor"_s, 480);
    txtFTP_Servidor = addBox(u"txtFTP_Servidor"_s, 480, left, wide, 128, false);
    addCaption(u"Utilizador"_s, 840);
    txtFTP_Login = addBox(u"txtFTP_Login"_s, 840, left, wide, 128, false);
    addCaption(u"Password"_s, 1200);
    txtFTP_Password = addBox(u"txtFTP_Password"_s, 1200, left, wide, 128, false);
    lv::ui::maskPassword(*txtFTP_Password);
    addCaption(u"Caminho de Leitura"_s, 1560);
    txtFTP_PathRead = addBox(u"txtFTP_PathRead"_s, 1560, left, wide, 128, false);
    addCaption(u"Caminho de Escrita"_s, 1920);
    txtFTP_PathWrite = addBox(u"txtFTP_PathWrite"_s, 1920, left, wide, 128, false);
    addCaption(u"Porta"_s, 2280);
    // The port box takes at most five characters, and leaveBox rewrites it through portText.
    txtFTP_Porta = addBox(u"txtFTP_Porta"_s, 2280, left, 1335, 5, true);
    chkFTP_Passivo = new QCheckBox(u"Passivo"_s, this);
    chkFTP_Passivo->setObjectName(u"chkFTP_Passivo"_s);
    // column(4320) keeps the checkbox at its design distance from the field column.
    chkFTP_Passivo->setGeometry(pixelRect(column(4320), 2280, 1500, kRowHeight));
    chkFTP_Passivo->setProperty(lv::ui::kTagProperty, u"1"_s);

    addHeading(u"Configurações Diversas"_s, 2760);
    addCaption(u"Password do Ficheiro ZIP"_s, 3120);
    txtZIP_Password = addBox(u"txtZIP_Password"_s, 3120, left, wide, 128, false);
    lv::ui::maskPassword(*txtZIP_Password);
    addCaption(u"País / Código da Fonte de Dados"_s, 3480);
    txtPais = addBox(u"txtPais"_s, 3480, left, 1335, 2, true);
    // Shares the row with the country box and runs to kFieldRight.
    txtCodigoFonteDados = addBox(u"txtCodigoFonteDados"_s, 3480, column(4320), kFieldRight - column(4320), 50, false);
    addCaption(u"Data de Controlo"_s, 3840);
    txtDataControlo = addBox(u"txtDataControlo"_s, 3840, left, 1335, 128, true);
    imgCalendar = new QLabel(this);
    imgCalendar->setObjectName(u"imgCalendar"_s);
    imgCalendar->setPixmap(lv::ui::calendarPicture());
    imgCalendar->setAlignment(Qt::AlignCenter);
    imgCalendar->setGeometry(pixelRect(column(4320), 3840, 360, kRowHeight));
    imgCalendar->setToolTip(u"Calendário"_s);
    imgCalendar->setCursor(Qt::PointingHandCursor);
    // Beside the picture, free to wrap: the field column may have moved right.
    QLabel* note = addCaption(u"(É a partir desta data que são exportados os dados)"_s, 3840, column(4800),
                              kClientRight - column(4800));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The geometry is reset after addCaption has named the note: 30 twips lower and two rows tall,
    // so a wrapped note fits.
    note->setGeometry(pixelRect(column(4800), 3840 + 30, kClientRight - column(4800), 2 * kRowHeight + 30));
    addCaption(u"Hora Inicial / Final do Processo"_s, 4200)->setToolTip(u"<< Serviço >>"_s);
    txtHoraIni = addBox(u"txtHoraIni"_s, 4200, left, 615, 5, true);
    // Both hours whole in today's faces: the end box follows the start box.
    const int hourWidth =
        std::max(615, lv::twips::fromPixelsX(lv::ui::widthToShow(*txtHoraIni, lv::ui::widestNumber(5))) + 15);
    txtHoraIni->setGeometry(pixelRect(left, 4200, hourWidth, kRowHeight));
    // The end box starts at its design column or 105 twips after the start box, whichever is
    // further right.
    txtHoraFim = addBox(u"txtHoraFim"_s, 4200, std::max(column(3600), left + hourWidth + 105), hourWidth, 5, true);
    addCaption(u"Data da Última Exportação"_s, 4560)->setToolTip(u"<< Serviço >>"_s);
    lblDataUltimaExportacao = new QLabel(u"dd-mm-yyyy"_s, this);
    lblDataUltimaExportacao->setObjectName(u"lblDataUltimaExportacao"_s);
    // Written by the export service: never read as markup.
    lblDataUltimaExportacao->setTextFormat(Qt::PlainText);
    lblDataUltimaExportacao->setAlignment(Qt::AlignCenter);
    lblDataUltimaExportacao->setGeometry(pixelRect(left, 4560, 1335, kRowHeight));

    buildButtons();
    lv::ui::addFrameTemplates(*this);

    // textBoxes() is the list of watched boxes and the source of form()'s kept list, so a new box
    // must be added there too.
    for (QLineEdit* box : textBoxes())
        m_boxes.watch(*box);
    // Clicks on the picture reach eventFilter, which opens the picker.
    imgCalendar->installEventFilter(this);
}

std::array<QLineEdit*, 12> frmConfig::textBoxes() const
{
    return {txtFTP_Servidor, txtFTP_Login, txtFTP_Password,     txtFTP_PathRead, txtFTP_PathWrite, txtFTP_Porta,
            txtZIP_Password, txtPais,      txtCodigoFonteDados, txtDataControlo, txtHoraIni,       txtHoraFim};
}

void frmConfig::buildButtons()
{
    fraButt = new QFrame(this);
    fraButt->setObjectName(u"fraButt"_s);
    fraButt->setFrameShape(QFrame::NoFrame);
    // Spans the whole design width at its design top; applyResizeRule later moves it toward the
    // bottom.
    fraButt->setGeometry(pixelRect(0, 4920, kSize.width, kButtonsHeight));
    auto* line = new QFrame(fraButt);
    line->setObjectName(u"Line3"_s);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(pixelRect(0, 0, kSize.width, 30));

    const auto makeButton = [this](const QString& name, const QString& caption, QStyle::StandardPixmap picture,
                                   int left) {
        // All three buttons sit 240 twips below the frame's top line and are 1215 twips wide, at
        // lefts 120, 1440 and 2760.
        return lv::ui::makePictureButton(fraButt, name, caption, picture, left, 240, 1215);
    };
    cmdValidar = makeButton(u"cmdValidar"_s, u"&Gravar"_s, QStyle::SP_DialogSaveButton, 120);
    cmdEliminar = makeButton(u"cmdEliminar"_s, u"&Eliminar"_s, QStyle::SP_TrashIcon, 1440);
    cmdEliminar->setToolTip(
        u"Eliminar as Configurações Gerais (Deixa de ser contemplada na exportação  de dados para KEL)"_s);
    cmdFechar = makeButton(u"cmdFechar"_s, u"&Fechar"_s, QStyle::SP_DialogCloseButton, 2760);

    // The Gravar and Eliminar handlers ignore a click while one of them is still running.
    connect(cmdValidar, &QPushButton::clicked, this, &frmConfig::cmdValidar_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, &frmConfig::cmdEliminar_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmConfig::cmdFechar_Click);
}

void frmConfig::LoadDados()
{
    const lv::db::DbResult<std::optional<lv::config::StoredConfig>> read = [] {
        // The connection lives only inside the lambda, so it is closed before any field is filled.
        lv::session::LocalConnection own;
        return lv::config::readConfig(own.connection());
    }();
    // A failed read leaves the fields as designed; the opener has spoken.
    if (!read.ok())
        return;
    // A successful read with no row shows the defaults; the boxes that have no default keep their
    // design texts.
    if (*read)
        showStored(**read);
    else
        showDefaults();
    // Remembered so that form() can tell whether the checkbox state differs from what was loaded.
    m_passiveShown = chkFTP_Passivo->isChecked();
}

void frmConfig::showDefaults()
{
    const lv::config::ConfigDefaults defaults = lv::config::configDefaults();
    txtFTP_Servidor->setText(defaults.FTP_Servidor);
    txtFTP_Porta->setText(defaults.FTP_Porta);
    txtZIP_Password->setText(defaults.ZIP_Password);
    txtPais->setText(defaults.Pais);
    txtHoraIni->setText(defaults.HoraIni);
    txtHoraFim->setText(defaults.HoraFim);
    // Clears the placeholder, since no stored date exists.
    lblDataUltimaExportacao->setText(QString());
}

void frmConfig::showStored(const lv::config::StoredConfig& row)
{
    // Each box is paired with its column; a null column leaves the box as it was, design text
    // included.
    const std::pair<QLineEdit*, const std::optional<QString>*> boxes[] = {
        {txtFTP_Servidor, &row.FTP_Servidor},   {txtFTP_Login, &row.FTP_Login},
        {txtFTP_Password, &row.FTP_Password},   {txtFTP_PathRead, &row.FTP_PathRead},
        {txtFTP_PathWrite, &row.FTP_PathWrite}, {txtFTP_Porta, &row.FTP_Porta},
        {txtZIP_Password, &row.ZIP_Password},   {txtPais, &row.Pais},
        {txtCodigoFonteDados, &row.CodigoFonteDados}, {txtDataControlo, &row.DataControlo},
        {txtHoraIni, &row.HoraIni},             {txtHoraFim, &row.HoraFim},
    };
    for (const auto& [box, value] : boxes) {
        if (*value)
            box->setText(**value);
    }
    // A null FTP_Passivo leaves the checkbox as designed.
    if (row.FTP_Passivo)
        chkFTP_Passivo->setChecked(*row.FTP_Passivo);
    if (row.DataUltimaExportacao)
        lblDataUltimaExportacao->setText(*row.DataUltimaExportacao);
}

lv::config::ConfigForm frmConfig::form() const
{
    lv::config::ConfigForm f;
    f.FTP_Servidor = txtFTP_Servidor->text();
    f.FTP_Login = txtFTP_Login->text();
    f.FTP_Password = txtFTP_Password->text();
    f.FTP_PathRead = txtFTP_PathRead->text();
    f.FTP_PathWrite = txtFTP_PathWrite->text();
    f.FTP_Passivo = chkFTP_Passivo->isChecked();
    f.FTP_Porta = txtFTP_Porta->text();
    f.ZIP_Password = txtZIP_Password->text();
    f.Pais = txtPais->text();
    f.CodigoFonteDados = txtCodigoFonteDados->text();
    f.DataControlo = txtDataControlo->text();
    f.HoraIni = txtHoraIni->text();
    f.HoraFim = txtHoraFim->text();
    // What the user did not change is left to the row, whatever it holds at
    // the save: a box passed over took only its form, not a value.
    for (const QLineEdit* box : textBoxes()) {
        // The column name is the objectName without its "txt" prefix, so txtFTP_Porta gives
        // FTP_Porta.
        if (!m_boxes.typedIn(*box))
            f.kept.append(box->objectName().mid(3));
    }
    // For example, if the checkbox was loaded checked and is still checked, FTP_Passivo is kept
    // even if the user toggled it twice.
    if (f.FTP_Passivo == m_passiveShown)
        f.kept.append(u"FTP_Passivo"_s);
    return f;
}

void frmConfig::cmdValidar_Click()
{
    if (m_busy)
        return;
    // m_busy drops a second click that arrives while a message box is open, and the rollback
    // clears it however the lambda ends.
    const QScopedValueRollback busy(m_busy, true);
    lv::ui::runAction(kSaveFailure, [this] {
        // Called before form() reads the boxes, so a box still marked as typed is handled first.
        m_boxes.leaveTyped();
        const lv::config::ConfigForm typed = form();
        const lv::config::SaveChecks checks = lv::config::checkForSave(typed);
        // A failure stops the save with its numbered error box, and none of the box messages are
        // shown.
        if (checks.failure) {
            lv::ui::showActionError(checks.failure->number, checks.failure->description, kSaveFailure);
            return;
        }
        // These messages are shown even when the save then goes on.
        for (const lv::Message& message : checks.boxes)
            lv::showMessage(message);
        if (!checks.proceed) {
            // Back to the refused value, selected, so what is typed next replaces it.
            if (auto* box = findChild<QLineEdit*>(u"txt"_s + checks.refusedColumn);
                box && !checks.refusedColumn.isEmpty()) {
                box->setFocus();
                box->selectAll();
            }
            return;
        }
        // Only the first button, Sim, lets the save go on.
        if (frmMsgBox::Mensagem_int(u"Confirma a Gravação?"_s, 1, u"&Sim"_s, u"&Não"_s, false)
            != RespostaMsgBox::RespostaBotao1)
            return;

        lv::db::DbResult<> saved;
        {
            lv::session::LocalConnection own;
            // Declared after the connection, the hourglass is released first, and both are gone
            // before any box appears.
            lv::HourglassGuard hourglass;
            saved = lv::config::saveConfig(own.connection(), typed);
            // The log line is written only after a successful save, while the connection is still
            // open.
            if (saved.ok())
                KEL::GravaLog(u"Actualização de Configurações Gerais"_s);
        }
        if (!saved.ok()) {
            lv::ui::showActionError(saved.error().number, saved.error().description, kSaveFailure);
            return;
        }
        lv::msgBox(kRestartService, lv::MsgIcon::Information);
        cmdFechar->setFocus();
    });
}

void frmConfig::cmdEliminar_Click()
{
    if (m_busy)
        return;
    const QScopedValueRollback busy(m_busy, true);
    // Set inside the lambda and read after runAction returns, so the window closes outside the
    // action handler.
    bool deleted = false;
    lv::ui::runAction(kSaveFailure, [&deleted] {
        if (frmMsgBox::Mensagem_int(u"Confirma a Eliminação?"_s, 2, u"&Sim"_s, u"&Não"_s, false)
            != RespostaMsgBox::RespostaBotao1)
            return;
        lv::db::DbResult<> removed;
        {
            lv::HourglassGuard hourglass;
            {
                lv::session::LocalConnection own;
                // Here the connection closes before the log line is written, though still under
                // the hourglass.
                removed = lv::config::deleteConfig(own.connection());
            }
            if (removed.ok())
                KEL::GravaLog(u"Eliminação de Configurações Gerais"_s);
        }
        if (!removed.ok()) {
            lv::ui::showActionError(removed.error().number, removed.error().description, kSaveFailure);
            return;
        }
        lv::msgBox(kRestartService, lv::MsgIcon::Information);
        deleted = true;
    });
    if (deleted)
        cmdFechar_Click();
}

void frmConfig::cmdFechar_Click()
{
    // Closes the frame that carries the window, which is the sub-window when one has been adopted.
    m_frame.frame().close();
}

void frmConfig::imgCalendar_Click()
{
    txtDataControlo->setFocus();
    const QString chosen = frmCalendario::Calendario(txtDataControlo->text(), objectName());
    // The box is marked as typed only when the picker returns a different date, so an unchanged
    // pick leaves the column in the kept list.
    if (chosen != txtDataControlo->text())
        m_boxes.setTyped(*txtDataControlo);
    txtDataControlo->setText(chosen);
    txtDataControlo->setFocus();
}

void frmConfig::leaveBox(QLineEdit& box)
{
    // Boxes other than the date, port and hour boxes keep exactly what was typed.
    if (&box == txtDataControlo) {
        box.setText(lv::gPelkToolkit().Formata_Texto_Data(box));
    } else if (&box == txtFTP_Porta) {
        box.setText(lv::config::portText(box.text()));
    } else if (&box == txtHoraIni || &box == txtHoraFim) {
        QString typed = box.text();
        box.setText(lv::gPelkToolkit().FormataHora(typed, false));
    }
}

bool frmConfig::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        // Each reparent gives the frame helper the chance to adopt a new MDI sub-window.
        adoptFrame();
        break;
    case QEvent::Show:
        // Every Show event loads the placement and applies the size rule.
        m_frame.loadPlacement();
        applyResizeRule();
        break;
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        // When the window stands alone, its own events drive the rule; inside a sub-window, the
        // sub-window's events arrive through eventFilter.
        if (&m_frame.frame() == this)
            applyResizeRule();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool frmConfig::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgCalendar) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            lv::ui::runAction(u"Calendário"_s, [this] { imgCalendar_Click(); });
        // Returns false, so the label still receives the release.
        return false;
    }
    // Another window taking the activation (a box, the date picker) is not
    // the user leaving the field, nor is a press on "&Gravar".
    m_boxes.filterEvent(watched, *event, *cmdValidar);
    // The adopted sub-window's resizes and state changes reapply the rule.
    if (watched == &m_frame.frame()
        && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        applyResizeRule();
    // Never consumes an event, so every watched control still gets its own.
    return false;
}

void frmConfig::closeEvent(QCloseEvent* event)
{
    // Saves only once placed() holds, so a window that was never placed stores nothing.
    if (m_frame.placed())
        m_frame.savePlacement();
    event->accept();
}

void frmConfig::adoptFrame()
{
    // When adoptSubWindow reports false, no filter is installed.
    if (!m_frame.adoptSubWindow())
        return;
    if (QMdiSubWindow* subWindow = m_frame.subWindow())
        subWindow->installEventFilter(this);
}

void frmConfig::applyResizeRule()
{
    // m_resizing stops the rule from re-entering through the Resize events its own frame resize
    // sends.
    if (m_resizing || !m_frame.placed())
        return;
    const QScopedValueRollback resizing(m_resizing, true);
    // keepSize returns false while minimised or being restored, and then the button frame stays
    // where it is.
    if (!m_frame.keepSize())
        return;
    const int frameHeight = m_frame.heightTwips();
    // For example, at 7260 twips the button frame's top is at 7260 - 1215 - 500 = 5545 twips, and
    // it spans the current width.
    fraButt->setGeometry(0, lv::twips::toPixelsY(frameHeight - kButtonsHeight - kButtonsGap), width(),
                         lv::twips::toPixelsY(kButtonsHeight));
    lv::ui::CriaShape(*this);
}
