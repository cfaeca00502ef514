#include "export_settings/ui/frmConfig.h"
#include "export_settings/ui/frmFiltrosClientes.h"
#include "export_settings/ui/frmFiltrosMovProduto.h"
#include "export_settings/ui/frmFiltrosProdutos.h"
#include "export_settings/ui/frmLOG.h"
#include "export_settings/ui/frmPedidos.h"
#include "platform/ui/WidgetMessageSink.h"
#include "platform/ui/WidgetPointerDisplay.h"
#include "session/MainModSession.h"
#include "session/ui/ApplicationIcon.h"
#include "session/ui/SessionWindows.h"
#include "session/ui/WMenu.h"
#include "session/ui/frmLogin.h"

#include <QApplication>

namespace {

// The main window's menus open windows of the library above it.
template <class Window>
void provide(WMenu::MenuWindow which)
{
    WMenu::setMenuWindowFactory(which, [](QWidget* parent) -> QWidget* { return new Window(parent); });
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(lv::ui::applicationIcon());
    lv::installWidgetMessageSink();
    lv::installWidgetPointerDisplay();
    provide<frmFiltrosProdutos>(WMenu::MenuWindow::frmFiltrosProdutos);
    provide<frmFiltrosClientes>(WMenu::MenuWindow::frmFiltrosClientes);
    provide<frmFiltrosMovProduto>(WMenu::MenuWindow::frmFiltrosMovProduto);
    provide<frmPedidos>(WMenu::MenuWindow::frmPedidos);
    provide<frmLOG>(WMenu::MenuWindow::frmLOG);
    provide<frmConfig>(WMenu::MenuWindow::frmConfig);

    // Holds the single-instance lock while the program runs.
    const lv::session::StartResult start = MainMod::Main(
        lv::session::currentStartEnvironment(QCoreApplication::arguments()), [] { frmLogin::showLogin(); });
    if (start.outcome != lv::session::StartOutcome::Running)
        return start.outcome == lv::session::StartOutcome::Failed ? 1 : 0;
    const int result = QApplication::exec();
    lv::ui::deleteSessionWindows();
    lv::removeWidgetPointerDisplay();
    return result;
}
