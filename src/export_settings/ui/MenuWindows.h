#pragma once

namespace lv::ui {

// Tells the main window how to make the seven windows of its menus, which live
// in this library above it. The program calls it once at start.
void provideMenuWindows();

} // namespace lv::ui
