/*
 * Builds the window-test fixture on top of the session fixture. SetUp points the settings store at
 * a temporary folder, seeds the server and login that the login window reads, and replaces the
 * program end with a counter. TearDown deletes any session windows and clears the menu-window
 * factories, the web opener, the program end and the store path before the base class resets the
 * connections. settle and the window finders let tests wait for queued work and find the visible
 * login or main window.
 */
#include "SessionUiTestSupport.h"

#include "platform/Settings.h"
#include "session/ProgramEnd.h"
#include "session/ui/SessionWindows.h"
#include "session/ui/WMenu.h"
#include "session/ui/frmAbout.h"
#include "session/ui/frmLogin.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace lv::test {
namespace {

// Scans only top-level widgets and returns the first visible one of type T, so hidden windows of
// that type are skipped.
template <class T>
T* visibleWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

} // namespace

void SessionUiTest::SetUp()
{
    SessionTest::SetUp();
    // Stops the test if the temporary folder could not be made, before anything is written to a
    // path inside it.
    ASSERT_TRUE(m_settings.isValid());
    settings::setStorePath(m_settings.filePath(u"settings.ini"_s));
    settings::save(settings::applicationName(), u"frmLogin"_s, u"Servidor"_s, fixture.server());
    settings::save(settings::applicationName(), u"frmLogin"_s, u"Login"_s, fixture.login());
    // The lambda captures this, and TearDown clears it before the fixture goes away.
    session::setProgramEnd([this] { ++programEnds; });
}

void SessionUiTest::TearDown()
{
    // Runs before SessionTest::TearDown, so the windows are gone before the shared connections are
    // reset.
    ui::deleteSessionWindows();
    for (WMenu::MenuWindow which :
         {WMenu::MenuWindow::frmFiltrosProdutos, WMenu::MenuWindow::frmFiltrosClientes,
          WMenu::MenuWindow::frmFiltrosMovProduto, WMenu::MenuWindow::frmPedidos, WMenu::MenuWindow::frmLOG,
          WMenu::MenuWindow::frmConfig, WMenu::MenuWindow::frmClientes})
        WMenu::setMenuWindowFactory(which, {});
    frmAbout::setWebOpener({});
    session::setProgramEnd({});
    settings::setStorePath(QString());
    SessionTest::TearDown();
}

void SessionUiTest::settle()
{
    // Three rounds let handlers that post further events run as well; deferred deletes are flushed
    // last, so windows given deleteLater are gone when settle returns.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmLogin* SessionUiTest::showLoginWindow(const QString& password)
{
    frmLogin* window = frmLogin::showLogin(password);
    // EXPECT rather than ASSERT, since the method returns a value; a window that never becomes
    // active is still returned.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    settle();
    return window;
}

frmLogin* SessionUiTest::visibleLogin()
{
    return visibleWindow<frmLogin>();
}

WMenu* SessionUiTest::visibleMenu()
{
    return visibleWindow<WMenu>();
}

} // namespace lv::test
