#pragma once

#include <QVariant>

namespace lv::ui {

// The direct entry: fills the session from the command string
// "[server];[company code];[SQL login];[password];[SQL or WIN];" (see
// lv::session::enterDirectly) and shows the main window without the login
// window. True when the main window is shown.
bool EntradaDirectaMenu(const QVariant& strCommand);

} // namespace lv::ui
