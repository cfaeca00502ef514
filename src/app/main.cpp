#include "export_settings/ui/MenuWindows.h"
#include "platform/FreshMemory.h"
#include "platform/ui/WidgetMessageSink.h"
#include "platform/ui/WidgetPointerDisplay.h"
#include "session/MainModSession.h"
#include "session/ui/ApplicationIcon.h"
#include "session/ui/SessionWindows.h"
#include "session/ui/frmLogin.h"
#include "toolkit/ui/ScreenFonts.h"
#include "platform/NumericLocale.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    lv::memory::keepFreedMemory();
    QApplication app(argc, argv);
    lv::keepCNumbers();
    QApplication::setWindowIcon(lv::ui::applicationIcon());
    lv::installWidgetMessageSink();
    lv::installWidgetPointerDisplay();
    lv::ui::installScreenFonts();
    lv::ui::provideMenuWindows();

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
