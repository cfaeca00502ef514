#pragma once

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace lv::test {

// A session with an MDI area of its own, shown and active, that holds the
// windows as the main window would.
template <class Session>
class MdiWindows : public Session {
protected:
    void SetUp() override
    {
        Session::SetUp();
        prepareArea();
        area.resize(1000, 760);
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }

    // What the main window adds to its area before it shows.
    virtual void prepareArea() {}

    // Creates the window (its load runs) and shows it as a child window.
    template <class Window>
    Window* open()
    {
        auto* window = new Window;
        QMdiSubWindow* frame = area.addSubWindow(window);
        frame->show();
        area.setActiveSubWindow(frame);
        QCoreApplication::processEvents();
        return window;
    }

    // Closes the window after a save, whose boxes left the area inactive,
    // and makes the area active again for the next window.
    void closeAfterSave(QWidget* window)
    {
        window->parentWidget()->close();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }

    template <class Control>
    static Control* control(const QWidget* window, const QString& name)
    {
        auto* found = window->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    QMdiArea area;
};

} // namespace lv::test
