#pragma once

#include "CriteriaTestSupport.h"
#include "DialogScript.h"
#include "MdiWindowTestSupport.h"
#include "platform/ui/DialogSeam.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/ui/ControlArray.h"
#include "toolkit/ui/ListCheckPopup.h"
#include "toolkit/ui/ListView.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace lv::test {

// A criteria session whose area has the main window's list check popup.
class CriteriaWindows : public MdiWindows<CriteriaSession> {
protected:
    void prepareArea() override { new ListCheckPopup(&area); }

    static ListViewModel& list(const QWidget* window, const QString& name)
    {
        return control<ListView>(window, name)->list();
    }

    // Checks a row as a click on its box does (the list's check event runs).
    static void userCheck(ListViewModel& model, const QString& code, bool checked = true)
    {
        const int r = rowOf(model, code);
        ASSERT_GE(r, 0) << code.toStdString();
        model.setData(model.index(r, 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    using SaveBy = test::SaveBy;

    static int save(const QWidget* window, int answer, SaveBy by = SaveBy::Click)
    {
        return pressGravar(*window, answer, by);
    }

    // A QMenu's exec blocks: answer the check popup from inside its loop by
    // clicking an item, or Esc for an empty one.
    static void answerPopup(const QString& item)
    {
        QTimer::singleShot(0, [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                ADD_FAILURE() << "no popup menu is open";
                return;
            }
            if (item.isEmpty()) {
                QTest::keyClick(menu, Qt::Key_Escape);
                return;
            }
            for (QAction* action : menu->actions()) {
                if (action->text() == item) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    return;
                }
            }
            ADD_FAILURE() << "no item " << item.toStdString();
            menu->close();
        });
    }
};

} // namespace lv::test
