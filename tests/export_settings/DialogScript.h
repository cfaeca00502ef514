#pragma once

#include "platform/ui/DialogSeam.h"

#include <QDialog>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

namespace lv::test {

// Answers the modal dialogs that come up, one step per dialog, in order; a
// dialog beyond the script is a test failure and is cancelled.
class DialogScript {
public:
    using Step = std::function<int(QDialog&)>;
    explicit DialogScript(std::initializer_list<Step> steps);
    int remaining() const { return static_cast<int>(m_steps->size()); }

private:
    std::shared_ptr<std::deque<Step>> m_steps;
    ScopedDialogHandler m_handler;
};

// A step that presses button `index` of frmMsgBox (1 "&Sim", 2 "&Não", 0 "&Cancelar").
DialogScript::Step pressOption(int index);

enum class SaveBy { Click, AccessKey };

// Clicks the window's "&Gravar" (cmdValidar), or presses Alt+G where the
// focus is, and answers "Confirma a Gravação?" with its button `answer`
// (1 "&Sim", 2 "&Não", 0 closes the box); returns how many confirmations
// were asked.
int pressGravar(const QWidget& window, int answer, SaveBy by);

} // namespace lv::test
