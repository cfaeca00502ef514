/*
 * Direct entry: the main window opens only when the command string leaves the session Ready.
 */
#include "session/ui/EntradaDirectaMenu.h"

#include "session/DirectEntry.h"
#include "session/ui/WMenu.h"

namespace lv::ui {

bool EntradaDirectaMenu(const QVariant& strCommand)
{
    if (session::enterDirectly(strCommand.toString()) != session::DirectEntryStatus::Ready)
        return false;
    // open() gives nullptr when the company fails to load.
    return WMenu::open() != nullptr;
}

} // namespace lv::ui
