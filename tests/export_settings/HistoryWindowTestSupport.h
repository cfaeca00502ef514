#pragma once

#include "HistoryTestSupport.h"
#include "MdiWindowTestSupport.h"

#include <QPushButton>
#include <QTest>

namespace lv::test {

// A history session whose windows sit in an MDI area of their own.
class HistoryWindowTest : public MdiWindows<HistorySession> {
protected:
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
};

} // namespace lv::test
