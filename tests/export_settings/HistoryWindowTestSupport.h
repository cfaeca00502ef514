#pragma once

#include "HistoryTestSupport.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace lv::test {

// A history session with an MDI area of its own, shown and active, that
// holds the windows as the main window would.
class HistoryWindowTest : public HistorySession {
protected:
    void SetUp() override
    {
        HistorySession::SetUp();
        area.resize(1000, 760);
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }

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

    template <class Control>
    static Control* control(const QWidget* window, const QString& name)
    {
        auto* found = window->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    static void click(const QWidget* window, const QString& button)
    {
        QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
    }

    // Types text as key presses; QTest::keyClicks takes ASCII only.
    static void type(QWidget* into, const QString& text)
    {
        for (const QChar typed : text) {
            QTest::sendKeyEvent(QTest::Click, into, static_cast<Qt::Key>(typed.toUpper().unicode()), QString(typed),
                                Qt::NoModifier);
        }
    }

    QMdiArea area;
};

} // namespace lv::test
