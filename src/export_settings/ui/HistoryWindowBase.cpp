/*
 * Gives the two history windows the behaviour they share, once a subclass has built its controls
 * and handed them to setUpParts, which places them in twips. The event filter watches the date box
 * and the calendar picture. Leaving the date box rewrites its text as a date through the toolkit,
 * and a left click on the picture opens the date picker. The placement is loaded on the first
 * show, once the window sits in its frame, and saved on close. After that, each resize reapplies
 * the size rule, stretches the list and keeps the button frame near the bottom.
 */
#include "export_settings/ui/HistoryWindowBase.h"

#include "platform/ui/ScreenTwips.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/ui/ActionError.h"
#include "toolkit/ui/CalendarPicture.h"
#include "toolkit/ui/ControlFrames.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/TwipGeometry.h"
#include "toolkit/ui/frmCalendario.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

HistoryWindowBase::HistoryWindowBase(QWidget* parent)
    : QWidget(parent), m_frame(*this, kSize)
{
    // The window is destroyed when it closes, and closeEvent saves the placement before that
    // happens.
    setAttribute(Qt::WA_DeleteOnClose);
    // Starts at the minimum size; the stored placement replaces it on the first show.
    resize(lv::ui::pixelSize(kSize.width, kSize.minHeight));
}

HistoryWindowBase::~HistoryWindowBase() = default;

void HistoryWindowBase::setUpParts(lv::ListView& list, QFrame& buttons, QFrame& line, QLineEdit& dateBox,
                                   QLabel& calendar)
{
    // Stored for layOut, which does nothing until m_list is set.
    m_list = &list;
    m_buttons = &buttons;
    m_dateBox = &dateBox;
    m_calendar = &calendar;

    list.setGeometry(lv::ui::pixelRect(120, 120, 9975, 5175));
    list.setProperty(lv::ui::kTagProperty, u"1"_s);

    buttons.setObjectName(u"fraButt"_s);
    buttons.setFrameShape(QFrame::NoFrame);
    buttons.setGeometry(lv::ui::pixelRect(120, 5400, 9975, kFrameHeight));
    line.setObjectName(u"Line1"_s);
    line.setFrameShape(QFrame::HLine);
    line.setFrameShadow(QFrame::Sunken);
    line.setGeometry(lv::ui::pixelRect(0, 0, 9975, 60));

    dateBox.setAlignment(Qt::AlignCenter);
    dateBox.installEventFilter(this);

    calendar.setObjectName(u"imgCalendar"_s);
    calendar.setPixmap(lv::ui::calendarPicture());
    calendar.setAlignment(Qt::AlignCenter);
    calendar.setToolTip(u"Calendário"_s);
    calendar.installEventFilter(this);
}

void HistoryWindowBase::closeWindow()
{
    // Closes the frame that carries the window, which is the MDI sub-window when there is one.
    m_frame.frame().close();
}

void HistoryWindowBase::pickDate()
{
    lv::ui::runAction(QString(), [this] {
        m_dateBox->setFocus();
        // The box gets the focus before the picker opens and again after it returns, so the user
        // ends up in the box holding the chosen date.
        m_dateBox->setText(frmCalendario::Calendario(m_dateBox->text(), objectName()));
        m_dateBox->setFocus();
    });
}

void HistoryWindowBase::normaliseDate()
{
    // The invalid-date box moves the focus and would bring us back here.
    if (m_normalising)
        return;
    // The rollback clears the flag when the function returns, however runAction's lambda ends.
    const QScopedValueRollback normalising(m_normalising, true);
    lv::ui::runAction(QString(), [this] { m_dateBox->setText(lv::gPelkToolkit().Formata_Texto_Data(*m_dateBox)); });
}

bool HistoryWindowBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dateBox && event->type() == QEvent::FocusOut) {
        // Not when another window (a box, the picker) takes the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            normaliseDate();
    } else if (watched == m_calendar && event->type() == QEvent::MouseButtonRelease
               && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pickDate();
        // The release is consumed, so the label does nothing more with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HistoryWindowBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // placed() is checked so the stored placement is read only on the first show that reaches
    // here.
    if (m_frame.placed())
        return;
    // Only now does the window sit in its frame (the MDI sub-window).
    m_frame.loadPlacement();
    layOut();
}

void HistoryWindowBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void HistoryWindowBase::layOut()
{
    // Before the window has handed its controls over.
    if (m_list == nullptr)
        return;
    // keepSize applies the size rule and returns false while the frame is minimised or on its way
    // back to normal, and then nothing moves.
    if (!m_frame.keepSize())
        return;
    const int height = m_frame.heightTwips();
    // The list takes the height less 1900 twips, so at the minimum 7260 twips it is 5360 twips
    // high.
    m_list->setGeometry(lv::ui::pixelRect(120, 120, 9975, height - 1900));
    // The button frame sits 500 twips above the bottom; at 7260 twips its top is at 7260 - 1095 -
    // 500 = 5665 twips.
    m_buttons->move(m_buttons->x(), lv::twips::toPixelsY(height - kFrameHeight - 500));
    lv::ui::CriaShape(*this);
}

void HistoryWindowBase::closeEvent(QCloseEvent* event)
{
    // Saved on every close, at whatever size and place the frame has at that moment.
    m_frame.savePlacement();
    event->accept();
}
