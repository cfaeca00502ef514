/*
 * Registers with the main window's menu one factory for each of seven export-settings windows, so
 * that the menu can open them without depending on this library. Each provide call binds a window
 * class to its menu entry.
 */
#include "export_settings/ui/MenuWindows.h"

#include "export_settings/ui/frmClientes.h"
#include "export_settings/ui/frmConfig.h"
#include "export_settings/ui/frmFiltrosClientes.h"
#include "export_settings/ui/frmFiltrosMovProduto.h"
#include "export_settings/ui/frmFiltrosProdutos.h"
#include "export_settings/ui/frmLOG.h"
#include "export_settings/ui/frmPedidos.h"
#include "session/ui/WMenu.h"

namespace lv::ui {

namespace {

template <class Window>
void provide(WMenu::MenuWindow which)
{
    // The lambda captures nothing and holds only the window type; each call makes a new window
    // under the parent it is given.
    WMenu::setMenuWindowFactory(which, [](QWidget* parent) -> QWidget* { return new Window(parent); });
}

} // namespace

void provideMenuWindows()
{
    provide<frmFiltrosProdutos>(WMenu::MenuWindow::frmFiltrosProdutos);
    provide<frmFiltrosClientes>(WMenu::MenuWindow::frmFiltrosClientes);
    provide<frmFiltrosMovProduto>(WMenu::MenuWindow::frmFiltrosMovProduto);
    provide<frmPedidos>(WMenu::MenuWindow::frmPedidos);
    provide<frmLOG>(WMenu::MenuWindow::frmLOG);
    provide<frmConfig>(WMenu::MenuWindow::frmConfig);
    provide<frmClientes>(WMenu::MenuWindow::frmClientes);
}

} // namespace lv::ui
