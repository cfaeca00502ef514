#pragma once

#include <QtGlobal>

#include <functional>

namespace lv {

// The main window's progress bar as the ERP part drives it: prgMenu shows it
// for a count (or hides it), prgMenu_Value steps it. The window layer
// installs both at start; until then they do nothing.
struct MenuProgress {
    std::function<void(bool blnActivaPRG, qint32 lngContaReggitt)> prgMenu;
    std::function<void()> prgMenu_Value;
};

void setMenuProgress(MenuProgress progress);
const MenuProgress& menuProgress();

} // namespace lv
