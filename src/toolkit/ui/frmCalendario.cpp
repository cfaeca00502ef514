/*
 * Runs the modal date picker. Calendario builds a picker on the stack, parented to the active
 * window. prepare() resets the choice, centres the window, sets the lower bound from the
 * calculation year and selects the start date; the dialog then runs and result() gives the answer.
 * The buttons store into m_escolhida and m_dataRef before closing: Selecionar writes the selected
 * date's text, Cancelar clears the choice, and the hidden cmdSemData clears both. result() returns
 * the chosen text when it is not blank and otherwise returns the reference as it was given.
 */
#include "toolkit/ui/frmCalendario.h"

#include "platform/Clock.h"
#include "platform/ui/DialogSeam.h"
#include "toolkit/DateText.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/PictureButton.h"
#include "toolkit/ui/TwipGeometry.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

// Client area: the calendar and the buttons with the same margin all round.
constexpr int kWidth = 5055;
constexpr int kHeight = 5175;
constexpr int kButtonPictureSize = 24;

} // namespace

frmCalendario::frmCalendario(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      MthCalendario(new QCalendarWidget(this)),
      cmdSelecionar(new lv::ui::PictureButton(this)),
      cmdCancelar(new lv::ui::PictureButton(this)),
      cmdSemData(new QPushButton(this))
{
    setObjectName(u"frmCalendario"_s);
    setWindowTitle(u"Calendário"_s);
    setFixedSize(lv::ui::pixelSize(kWidth, kHeight));

    MthCalendario->setObjectName(u"MthCalendario"_s);
    MthCalendario->setGeometry(lv::ui::pixelRect(120, 120, 4815, 3960));
    // Portuguese month and day names. Portugal's locale data has no short day
    // names ("segunda" for "seg."), which do not fit the columns; Brazil's
    // has, with the same month names and the same first day of the week.
    MthCalendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MthCalendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MthCalendario->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    // This selection is replaced by prepare() before the picker is shown, since Calendario always
    // calls prepare() first.
    MthCalendario->setSelectedDate(QDate(2003, 5, 28));

    cmdSelecionar->setObjectName(u"cmdSelecionar"_s);
    cmdSelecionar->setText(u"&Selecionar"_s);
    cmdSelecionar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdSelecionar->setIconSize(QSize(kButtonPictureSize, kButtonPictureSize));
    cmdSelecionar->setGeometry(lv::ui::pixelRect(120, 4200, 1095, 855));

    cmdCancelar->setObjectName(u"cmdCancelar"_s);
    cmdCancelar->setText(u"&Cancelar"_s);
    cmdCancelar->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cmdCancelar->setIconSize(QSize(kButtonPictureSize, kButtonPictureSize));
    cmdCancelar->setGeometry(lv::ui::pixelRect(1320, 4200, 1095, 855));

    // Designed outside the window and never shown.
    cmdSemData->setObjectName(u"cmdSemData"_s);
    cmdSemData->setText(u"&Não definir Data"_s);
    cmdSemData->setGeometry(lv::ui::pixelRect(5160, 120, 2535, 375));
    cmdSemData->hide();

    lv::ui::addFrameTemplates(*this);

    connect(cmdSelecionar, &QPushButton::clicked, this, &frmCalendario::selectDate);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmCalendario::cancel);
    connect(cmdSemData, &QPushButton::clicked, this, &frmCalendario::clearDate);
    // Clicking a day only moves the focus; the date is taken when Selecionar is pressed.
    connect(MthCalendario, &QCalendarWidget::clicked, this, &frmCalendario::focusSelect);
}

QString frmCalendario::Calendario(const QString& strDataRef_, const QString& strNomeForm)
{
    // The picker is on the stack, so it is destroyed when Calendario returns, after result() has
    // been read.
    frmCalendario picker(QApplication::activeWindow());
    picker.prepare(strDataRef_, strNomeForm);
    lv::execDialog(picker);
    return picker.result();
}

void frmCalendario::prepare(const QString& strDataRef_, const QString& strNomeForm)
{
    m_escolhida.clear();
    m_dataRef = strDataRef_;

    // Centres on the parent's screen when there is a parent, otherwise on the primary screen.
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    lv::ui::CriaShape(*this);

    // The bound comes first, so a start date before it shows the bound.
    if (const auto bound = lv::dates::readDate(u"01-01-"_s + ParametrosGerais().gstrAnoCalculo))
        MthCalendario->setMinimumDate(*bound);

    // A blank reference opens on today. An unreadable reference leaves the previous selection in
    // place, and showSelectedDate pages to whatever is selected.
    const std::optional<QDate> start = lv::text::trimBlanks(strDataRef_).isEmpty()
                                           ? std::optional<QDate>(lv::clock::today())
                                           : lv::dates::readDate(strDataRef_);
    if (start)
        MthCalendario->setSelectedDate(*start);
    MthCalendario->showSelectedDate();

    if (!lv::text::trimBlanks(strNomeForm).isEmpty())
        setWindowTitle(strNomeForm);
}

QString frmCalendario::result() const
{
    // A reference of only blanks that is cancelled comes back as those same blanks; after
    // clearDate, both fields are empty and the result is an empty string.
    return lv::text::trimBlanks(m_escolhida).isEmpty() ? m_dataRef : m_escolhida;
}

void frmCalendario::selectDate()
{
    m_escolhida = lv::dates::shownText(MthCalendario->selectedDate());
    accept();
}

void frmCalendario::cancel()
{
    m_escolhida.clear();
    reject();
}

void frmCalendario::clearDate()
{
    m_escolhida.clear();
    // Clearing both fields makes result() return an empty string even though the dialog was
    // accepted.
    m_dataRef.clear();
    accept();
}

// So that Enter takes the date just clicked.
void frmCalendario::focusSelect()
{
    cmdSelecionar->setFocus(Qt::OtherFocusReason);
}

void frmCalendario::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the picker; only "&Cancelar" and the close box do.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmCalendario::mouseDoubleClickEvent(QMouseEvent* event)
{
    QDialog::mouseDoubleClickEvent(event);
    // The shape from CriaShape is applied again after the base class handles the double click, as
    // it was in prepare().
    lv::ui::CriaShape(*this);
}
