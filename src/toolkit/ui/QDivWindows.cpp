// The members of QDiv that take or reach windows.
#include "toolkit/QDiv.h"

#include "platform/Settings.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/RaisedError.h"
#include "toolkit/WindowRules.h"
#include "toolkit/ui/KeyPreview.h"
#include "toolkit/ui/WAlert1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The widget that moves when a window is placed: the child-window frame
// holding it, or the window itself.
QWidget& movingFrame(QWidget& window)
{
    // Inside an MDI area, the QMdiSubWindow parent is what moves, not the form itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
        return *frame;
    return window;
}

} // namespace

// Codes outside 0..255 raise an overflow error. An unmapped code, or no focused widget, does
// nothing.
void QDiv::MandaTeclas(qint32 Key) const
{
    if (Key < 0 || Key > 255)
        throw lv::RaisedError::overflow();
    const std::optional<lv::windows::SynthesisedKey> key = lv::windows::keyOfVirtualKey(Key);
    QWidget* focused = QApplication::focusWidget();
    if (!key || !focused)
        return;
    // Posted, so the key reaches the widget after the current handler, as a
    // typed key would.
    QCoreApplication::postEvent(focused, new QKeyEvent(QEvent::KeyPress, key->qtKey, Qt::NoModifier, key->text));
    // Posted after the press, so the release follows it in the event queue.
    QCoreApplication::postEvent(focused, new QKeyEvent(QEvent::KeyRelease, key->qtKey, Qt::NoModifier, key->text));
}

// Clicks select whole rows instead of single cells.
void QDiv::RowListview(QAbstractItemView& hWnd) const
{
    hWnd.setSelectionBehavior(QAbstractItemView::SelectRows);
}

// Reads X and Y, stored in twips under the application name and the form's object name (both
// default "0"). The frame is then placed there on top, converted to pixels.
void QDiv::FormAlwaysOnTop(QWidget& mForm) const
{
    const QString application = lv::settings::applicationName();
    const qint32 x = lv::windows::storedTwips(lv::settings::get(application, mForm.objectName(), u"X"_s, u"0"_s));
    const qint32 y = lv::windows::storedTwips(lv::settings::get(application, mForm.objectName(), u"Y"_s, u"0"_s));
    QWidget& frame = movingFrame(mForm);
    // Read before the flag changes, because setting the flag hides a visible window.
    const bool shown = frame.isVisible();
    frame.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    frame.move(lv::windows::topmostPixels(x, lv::twips::perPixelX()),
               lv::windows::topmostPixels(y, lv::twips::perPixelY()));
    // Changing the flags hides a window.
    if (shown)
        frame.show();
}

// Returns an empty QVariant on every path. The size comes from the frame geometry, so borders are
// included, and is converted to twips before the centring rules are applied.
QVariant QDiv::CenterForm(QWidget& FormX, QWidget* ParentForm) const
{
    QWidget& frame = movingFrame(FormX);
    const QRect own = frame.frameGeometry();
    const double width = lv::twips::fromPixelsX(own.width());
    const double height = lv::twips::fromPixelsY(own.height());
    lv::windows::TwipPlace place;
    if (ParentForm) {
        const QRect parent = movingFrame(*ParentForm).frameGeometry();
        place = lv::windows::centredOverParent(
            width, height,
            {double(lv::twips::fromPixelsX(parent.x())), double(lv::twips::fromPixelsY(parent.y())),
             double(lv::twips::fromPixelsX(parent.width())), double(lv::twips::fromPixelsY(parent.height()))});
    } else {
        // Without any screen, the form is not moved.
        const QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return {};
        // Uses the whole screen geometry, including any taskbar area.
        const QRect area = screen->geometry();
        place = lv::windows::centredOnScreen(width, height, lv::twips::fromPixelsX(area.width()),
                                             lv::twips::fromPixelsY(area.height()));
    }
    // The twip result is converted back to pixels for the move.
    frame.move(lv::twips::toPixelsX(place.left), lv::twips::toPixelsY(place.top));
    return {};
}

// Every descendant of the form is visited, but only direct children of fraFrame are changed.
// Deeper controls follow their parent's enabled state, as Qt applies it. A Tag of "0" exempts a
// control.
void QDiv::EnableFrame(QWidget& frmForm, QWidget& fraFrame, bool blnValue) const
{
    for (QWidget* control : frmForm.findChildren<QWidget*>()) {
        if (control->property(lv::ui::kTagProperty).toString() == u"0"_s)
            continue;
        if (control->parentWidget() == &fraFrame)
            control->setEnabled(blnValue);
    }
}

QString QDiv::BrowseForFolder(QWidget* lngHwnd, const QString& strPrompt) const
{
    try {
        // Any exception while building or running the dialog gives an empty string, the same as
        // cancelling.
        QFileDialog picker(lngHwnd, strPrompt);
        picker.setObjectName(u"BrowseForFolder"_s);
        picker.setFileMode(QFileDialog::Directory);
        picker.setOption(QFileDialog::ShowDirsOnly);
        picker.setOption(QFileDialog::DontUseNativeDialog);
        if (lv::execDialog(picker) != QDialog::Accepted)
            return {};
        // value(0) gives an empty string if nothing was selected.
        return picker.selectedFiles().value(0);
    } catch (const std::exception&) {
        return {};
    }
}

// WAlert1 writes gintOpcaoEscolhida whenever it closes: 0, or the entry's position counting from
// 1. The value is copied inside the block, before the dialog is destroyed.
qint16 QDiv::Alert(const QString& Titulo, const QVariantList& Opcoes) const
{
    qint16 answer = 0;
    {
        WAlert1 dialog;
        dialog.fill(Titulo, Opcoes);
        lv::execDialog(dialog);
        answer = QDivMod::gintOpcaoEscolhida;
    }
    // Lets pending events, such as repaints of the windows beneath, run before the answer is
    // returned.
    QCoreApplication::processEvents();
    return answer;
}
