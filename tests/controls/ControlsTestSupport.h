#pragma once

#include "platform/RecordingMessageSink.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace lv::test {

// A shown, active window holding one control at its design size, with a
// second box to move the focus to; message boxes are recorded.
template <class Control>
class ControlWindow {
public:
    ControlWindow()
    {
        window.setObjectName(QStringLiteral("frmTeste"));
        window.resize(400, 200);
        control = new Control(&window);
        control->move(10, 10);
        other = new QLineEdit(&window);
        other->setObjectName(QStringLiteral("txtOutro"));
        other->setGeometry(10, 150, 100, 24);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QLineEdit* box() const { return control->template findChild<QLineEdit*>(QStringLiteral("Text1")); }

    // Gives the control the focus as a user's Tab would (from the other box,
    // so the control gains it even when the window gave it the focus first).
    void enter()
    {
        other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    void leave()
    {
        other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    ScopedRecordingMessageSink sink;
    QWidget window;
    Control* control = nullptr;
    QLineEdit* other = nullptr;
};

// Types each character with its key, as a keyboard does (press and release).
inline void typeText(QWidget* into, const QString& text)
{
    for (const QChar c : text) {
        // Latin keys are their upper-case character codes ("." is Key_Period).
        const int key = c.toUpper().unicode();
        QTest::sendKeyEvent(QTest::Click, into, static_cast<Qt::Key>(key), QString(c), Qt::NoModifier);
    }
}

// Runs a body under each locale the texts must not depend on.
class UnderLocales : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace lv::test
