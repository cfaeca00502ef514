/*
 * Builds the hidden "Rotinas" menu with its "ListView_Inverte" submenu of three items. While it
 * lives, it is the list popup handler, and the destructor puts back the handler it replaced. The
 * handler runs the submenu modally, either at the mouse or at a point worked out from the list's
 * on-screen view. Each item's triggered signal only sets one global flag. Placement depends on
 * whether that view sits inside an MDI child window.
 */
#include "toolkit/ui/ListCheckPopup.h"

#include "platform/ui/ScreenTwips.h"
#include "toolkit/SessionState.h"
#include "toolkit/ui/ListView.h"

#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

// The screen list that shows a model, if any.
ListView* viewShowing(const ListViewModel& list)
{
    // A linear scan over all widgets: the first view whose model is this very object, compared by
    // address, wins.
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* view = qobject_cast<ListView*>(widget);
        if (view && &view->list() == &list)
            return view;
    }
    return nullptr;
}

// Walks up the parent chain starting at the widget itself, so a widget that is itself a
// QMdiSubWindow is returned.
QMdiSubWindow* mdiChildOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    }
    return nullptr;
}

} // namespace

ListCheckPopup::ListCheckPopup(QWidget* parent)
    : QMenu(u"Rotinas"_s, parent),
      ListView_Inverte(addMenu(u"ListView_Inverte"_s)),
      Inverte_Select(ListView_Inverte->addAction(u"Inverte Selecção"_s)),
      Inverte_Select_Liga(ListView_Inverte->addAction(u"Ligar Todos"_s)),
      Inverte_Select_Desliga(ListView_Inverte->addAction(u"Desligar Todos"_s))
{
    setObjectName(u"Rotinas"_s);
    ListView_Inverte->setObjectName(u"ListView_Inverte"_s);
    Inverte_Select->setObjectName(u"Inverte_Select"_s);
    Inverte_Select_Liga->setObjectName(u"Inverte_Select_Liga"_s);
    Inverte_Select_Desliga->setObjectName(u"Inverte_Select_Desliga"_s);
    // The menu stays in the menu bar but its entry is not shown; popUpOver opens the submenu
    // directly.
    menuAction()->setVisible(false);

    connect(Inverte_Select, &QAction::triggered, this, &ListCheckPopup::chooseInvert);
    connect(Inverte_Select_Liga, &QAction::triggered, this, &ListCheckPopup::chooseCheckAll);
    connect(Inverte_Select_Desliga, &QAction::triggered, this, &ListCheckPopup::chooseUncheckAll);

    // The handler in place before is kept and handed back by the destructor, so the lambda that
    // captures this is no longer installed once the menu is gone.
    m_previousHandler = setListPopupHandler(
        [this](const ListViewModel& list, bool atMouse) { popUpOver(list, atMouse); });
}

ListCheckPopup::~ListCheckPopup()
{
    setListPopupHandler(std::move(m_previousHandler));
}

void ListCheckPopup::popUpOver(const ListViewModel& list, bool atMouse)
{
    // exec returns once an item was chosen (its flag is then set) or the
    // menu was dismissed.
    ListView_Inverte->exec(atMouse ? QCursor::pos() : fixedPointNear(list));
}

// 800 twips right of and 1400 below the list's place in its window plus the
// window's place in the main window.
QPoint ListCheckPopup::fixedPointNear(const ListViewModel& list) const
{
    const QPoint offset(twips::toPixelsX(800), twips::toPixelsY(1400));
    ListView* view = viewShowing(list);
    QWidget* mainWindow = parentWidget() ? parentWidget()->window() : nullptr;
    // With no view found, the offset is taken from the main window's top-left corner, or used as a
    // raw screen point when the menu has no parent.
    if (!view)
        return mainWindow ? mainWindow->mapToGlobal(offset) : offset;

    if (QMdiSubWindow* child = mdiChildOf(view)) {
        // Positions inside the child are measured from its inner form when it has one, then
        // shifted by the frame's position in the MDI area.
        QWidget* form = child->widget() ? child->widget() : child;
        const QPoint inClientArea = view->mapTo(form, QPoint()) + child->pos() + offset;
        // A subwindow's pos is relative to the area's viewport, so that viewport maps the point to
        // the screen.
        QWidget* clientArea = child->mdiArea() ? child->mdiArea()->viewport() : child->parentWidget();
        return clientArea ? clientArea->mapToGlobal(inClientArea) : inClientArea;
    }
    QWidget* form = view->window();
    const QPoint inMain = view->mapTo(form, QPoint()) + form->pos() + offset;
    // Without a main window, subtracting form->pos() undoes the earlier addition, so the point is
    // mapped from the form itself.
    return mainWindow ? mainWindow->mapToGlobal(inMain) : form->mapToGlobal(inMain - form->pos());
}

void ListCheckPopup::chooseInvert()
{
    // Only records the choice; whoever opened the popup reads the flag after exec returns.
    gblnInverte_Select = true;
}

void ListCheckPopup::chooseCheckAll()
{
    gblnInverte_Select_Liga = true;
}

void ListCheckPopup::chooseUncheckAll()
{
    gblnInverte_Select_Desliga = true;
}

} // namespace lv
