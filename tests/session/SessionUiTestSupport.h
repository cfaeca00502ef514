#pragma once

#include "SessionTestSupport.h"

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

class frmLogin;
class WMenu;

namespace lv::test {

// Window tests of a session on the fixture server: a settings store of
// their own with the fixture's server and login remembered by the login
// window, and a program end that is only counted. Windows left open are
// deleted without their closing steps.
class SessionUiTest : public SessionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lets queued handlers (a listing, an activation) run to their end.
    static void settle();

    // Shows a login window and waits until its activation has been handled.
    frmLogin* showLoginWindow(const QString& password = {});
    // The visible window of that kind, or nullptr.
    static frmLogin* visibleLogin();
    static WMenu* visibleMenu();

    template <class T>
    static T* child(const QWidget* window, const QString& name)
    {
        return window ? window->findChild<T*>(name) : nullptr;
    }

    int programEnds = 0;

private:
    QTemporaryDir m_settings;
};

} // namespace lv::test
