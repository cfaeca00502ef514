/*
 * Implements the helpers tests use to answer modal dialogs through ScopedDialogHandler. A
 * DialogScript keeps its steps in a shared deque, and its handler lambda takes one step from the
 * front for each dialog that comes up. pressOption builds a step that clicks one button of a
 * confirmation box. pressGravar installs its own handler that checks the save question, then
 * clicks cmdValidar or sends Alt+G to the focused widget, and returns how many times the handler
 * ran.
 */
#include "DialogScript.h"

#include "toolkit/ui/ControlArray.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace lv::test {

// The lambda captures the shared deque rather than this, so each step it pops also shows in
// remaining(). m_steps is declared before m_handler, so the deque is already built when the
// handler is made.
DialogScript::DialogScript(std::initializer_list<Step> steps)
    : m_steps(std::make_shared<std::deque<Step>>(steps)), m_handler([steps = m_steps](QDialog& dialog) {
          // Once the script has run out of steps, any further dialog records a failure and is
          // rejected. An empty script (DialogScript none{}) therefore fails on any box that opens.
          if (steps->empty()) {
              ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
              return static_cast<int>(QDialog::Rejected);
          }
          // The step is copied out before pop_front, so the function being run is not destroyed
          // while it runs.
          const Step step = steps->front();
          steps->pop_front();
          return step(dialog);
      })
{
}

DialogScript::Step pressOption(int index)
{
    return [index](QDialog& box) {
        auto* button = ui::arrayMember<QPushButton>(box, u"cmdOpcao"_s, index);
        EXPECT_NE(button, nullptr) << "not a confirmation box: " << box.objectName().toStdString();
        if (button)
            button->click();
        return box.result();
    };
}

int pressGravar(const QWidget& window, int answer, SaveBy by)
{
    // With answer 0 no button is clicked, and the box's current result is returned.
    ScopedDialogHandler handler([answer](QDialog& box) {
        EXPECT_EQ(box.findChild<QWidget*>(u"lblMensagem"_s)->property("text").toString(), u"Confirma a Gravação?"_s);
        if (answer > 0)
            ui::arrayMember<QPushButton>(box, u"cmdOpcao"_s, answer)->click();
        return box.result();
    });
    auto* cmdValidar = window.findChild<QPushButton*>(u"cmdValidar"_s);
    if (!cmdValidar) {
        ADD_FAILURE() << "no cmdValidar in " << window.objectName().toStdString();
        return 0;
    }
    if (by == SaveBy::Click) {
        QTest::mouseClick(cmdValidar, Qt::LeftButton);
        return handler.calls();
    }
    // The access key's click comes after a short press animation; the save
    // has run when the spy, connected after it, hears the click.
    QSignalSpy clicked(cmdValidar, &QAbstractButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; })) << "Alt+G clicked no Gravar";
    return handler.calls();
}

} // namespace lv::test
