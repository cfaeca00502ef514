#include "DialogScript.h"

#include "toolkit/ui/ControlArray.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace lv::test {

DialogScript::DialogScript(std::initializer_list<Step> steps)
    : m_steps(std::make_shared<std::deque<Step>>(steps)), m_handler([steps = m_steps](QDialog& dialog) {
          if (steps->empty()) {
              ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
              return static_cast<int>(QDialog::Rejected);
          }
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

} // namespace lv::test
