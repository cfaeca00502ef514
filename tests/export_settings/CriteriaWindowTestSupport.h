#pragma once

#include "CriteriaTestSupport.h"
#include "platform/ui/DialogSeam.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/ui/ControlArray.h"
#include "toolkit/ui/ListCheckPopup.h"
#include "toolkit/ui/ListView.h"

#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace lv::test {

// A criteria session with an MDI area of its own, shown and active, that
// holds the editors as the main window would, and the main window's list
// check popup.
class CriteriaWindows : public CriteriaSession {
protected:
    void SetUp() override
    {
        CriteriaSession::SetUp();
        new ListCheckPopup(&area);
        area.resize(1000, 760);
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }

    // Creates the editor (its load runs) and shows it as a child window.
    template <class Window>
    Window* open()
    {
        auto* window = new Window;
        QMdiSubWindow* frame = area.addSubWindow(window);
        frame->show();
        area.setActiveSubWindow(frame);
        QCoreApplication::processEvents();
        return window;
    }

    template <class Control>
    static Control* control(const QWidget* window, const QString& name)
    {
        auto* found = window->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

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

    // Clicks "&Gravar" and answers "Confirma a Gravação?" with its button
    // `answer` (1 "&Sim", 2 "&Não", 0 closes the box); returns how many
    // confirmations were asked.
    static int save(const QWidget* window, int answer)
    {
        ScopedDialogHandler handler([answer](QDialog& box) {
            EXPECT_EQ(box.findChild<QWidget*>(QStringLiteral("lblMensagem"))->property("text").toString(),
                      QStringLiteral("Confirma a Gravação?"));
            if (answer > 0)
                ui::arrayMember<QPushButton>(box, QStringLiteral("cmdOpcao"), answer)->click();
            return box.result();
        });
        QTest::mouseClick(control<QPushButton>(window, QStringLiteral("cmdValidar")), Qt::LeftButton);
        return handler.calls();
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

    QMdiArea area;
};

} // namespace lv::test
