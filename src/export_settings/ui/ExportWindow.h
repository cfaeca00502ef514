#pragma once

#include "platform/MessageSink.h"
#include "platform/MousePointer.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/RaisedError.h"
#include "toolkit/ui/ListView.h"
#include "toolkit/ui/WindowPlacement.h"

#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <exception>

// What the export-settings windows share.
namespace lv::ui {

class PictureButton;

// A button with a standard picture over its caption, 855 twips high, in the
// Tag chain; place in twips.
PictureButton* makePictureButton(QWidget* parent, const QString& name, const QString& caption,
                                 QStyle::StandardPixmap picture, int left, int top, int width);

// The widget that carries a window's size and place: the MDI sub-window
// holding it, or the window itself when it stands alone.
inline QWidget& placementFrame(QWidget& window)
{
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(window.parentWidget()))
        return *subWindow;
    return window;
}

// "Me_Height", "Me_Top" and "Me_Left" under the window's objectName
// (defaults 7260, 0, 0 twips). Call the load once the window sits in its
// frame (its first show), the save when it unloads.
inline void loadExportPlacement(QWidget& window)
{
    loadPlacement(window, placementFrame(window));
}

inline void saveExportPlacement(QWidget& window)
{
    savePlacement(window, placementFrame(window));
}

// The box of a failed action: number, line break, description, critical icon.
inline void showActionError(int number, const QString& description, const QString& title)
{
    msgBox(errorText(number, description), MsgIcon::Critical, MsgButtons::Ok, title);
}

// Runs an action handler so that no exception leaves it: one that does
// restores the default pointer and shows the action's error box.
template <class Action>
void runAction(const QString& title, Action&& action)
{
    try {
        action();
    } catch (const RaisedError& e) {
        setMousePointer(Pointer::Default);
        showActionError(e.number(), e.description(), title);
    } catch (const std::exception& e) {
        setMousePointer(Pointer::Default);
        showActionError(0, QString::fromLocal8Bit(e.what()), title);
    }
}

// The size rule of a child window (twips, the frame's outer size): a
// maximised window goes back to normal, the width stays fixed and the height
// at least minHeight. False while the window is minimised or on its way
// back to normal, when its controls need not move.
inline bool keepExportSize(QWidget& window, int width, int minHeight)
{
    QWidget& frame = placementFrame(window);
    if (frame.isMinimized())
        return false;
    if (frame.isMaximized()) {
        // Not from inside the resize that maximised it.
        QMetaObject::invokeMethod(&frame, &QWidget::showNormal, Qt::QueuedConnection);
        return false;
    }
    const QSize wanted(twips::toPixelsX(width), std::max(frame.height(), twips::toPixelsY(minHeight)));
    if (frame.size() != wanted)
        frame.resize(wanted);
    return true;
}

// Widens a list column that cannot show `sample` in the list's font (the
// given widths suit the old system font, which is narrower), taking the
// difference from the last column so that the row keeps its width.
inline void fitColumnTo(ListView& view, int column, const QString& sample)
{
    ListViewModel& list = view.list();
    const int last = list.columnHeaderCount() - 1;
    if (column < 0 || column >= last)
        return;
    const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 4;
    const double needed = twips::fromPixelsX(view.fontMetrics().horizontalAdvance(sample) + margins);
    const double missing = needed - list.columnHeader(column).Width;
    if (missing <= 0)
        return;
    list.setColumnWidth(column, needed);
    list.setColumnWidth(last, std::max(0.0, list.columnHeader(last).Width - missing));
}

// The small calendar drawn beside date boxes (the images that open the date
// picker).
inline QPixmap calendarPicture()
{
    constexpr int side = 20;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 2, side - 3, side - 4);
    painter.fillRect(2, 3, side - 4, 4, QColor(200, 40, 40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 70, 70));
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            painter.drawRect(3 + column * 4, 9 + row * 3, 2, 2);
    }
    return picture;
}

} // namespace lv::ui
