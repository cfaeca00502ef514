#pragma once

#include <functional>

namespace lv {

class ListViewModel;

// The list check popup belongs to the main window; the window layer installs
// how it pops up over a list. The call returns once the user has chosen an
// item (its handler has then set its flag) or dismissed the menu.
using ListPopupHandler = std::function<void(const ListViewModel& list, bool atMouse)>;

// Installs a handler (empty removes it) and returns the one it replaces.
ListPopupHandler setListPopupHandler(ListPopupHandler handler);

// Pops the menu up through the installed handler; false when there is none.
bool popUpListMenu(const ListViewModel& list, bool atMouse);

} // namespace lv
