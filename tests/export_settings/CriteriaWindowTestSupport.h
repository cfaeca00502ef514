#pragma once

#include "CriteriaTestSupport.h"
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
#include <QSignalSpy>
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

    enum class SaveBy { Click, AccessKey };

    // Clicks "&Gravar" (or presses Alt+G where the focus is) and answers
    // "Confirma a Gravação?" with its button `answer` (1 "&Sim", 2 "&Não",
    // 0 closes the box); returns how many confirmations were asked.
    static int save(const QWidget* window, int answer, SaveBy by = SaveBy::Click)
    {
        ScopedDialogHandler handler([answer](QDialog& box) {
            EXPECT_EQ(box.findChild<QWidget*>(QStringLiteral("lblMensagem"))->property("text").toString(),
                      QStringLiteral("Confirma a Gravação?"));
            if (answer > 0)
                ui::arrayMember<QPushButton>(box, QStringLiteral("cmdOpcao"), answer)->click();
            return box.result();
        });
        auto* cmdValidar = control<QPushButton>(window, QStringLiteral("cmdValidar"));
        if (by == SaveBy::Click) {
            QTest::mouseClick(cmdValidar, Qt::LeftButton);
            return handler.calls();
        }
        // The access key's click comes after a short press animation; the
        // save has run when the spy, connected after it, hears the click.
        QSignalSpy clicked(cmdValidar, &QAbstractButton::clicked);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; })) << "Alt+G clicked no Gravar";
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
};

} // namespace lv::test
