#pragma once

#include <functional>

// How the program ends at once, without closing its windows one by one (an
// unconfigured company). Tests replace it to see that it happened.
namespace lv::session {

void endProgram();

// Installs how the program ends and returns the one it replaces; empty
// restores the default, QCoreApplication::exit(0).
std::function<void()> setProgramEnd(std::function<void()> end);

} // namespace lv::session
