/*
 * Tests WidgetMessageSink, which turns a Message (title, text, icon, button set, default button)
 * into a QMessageBox and maps the button used to a MsgAnswer. Some tests let the box run its own
 * modal loop and act on it through whenBoxShows. Others install a ScopedDialogHandler, which
 * receives the visible dialog in place of that loop and returns the dialog's result.
 */
#include "platform/ui/DialogSeam.h"
#include "platform/ui/WidgetMessageSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace lv;

// Runs `action` on the message box once it is up (real exec, no handler).
void whenBoxShows(std::function<void(QMessageBox&)> action)
{
    // The callback holds a shared pointer to itself, so each retry can schedule the same function
    // again until the box appears.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action = std::move(action), poll]() {
        // Checks every 10 ms for a visible message box as the active modal widget, because show()
        // blocks inside exec until the box closes.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            action(*box);
            *poll = nullptr; // break the cycle
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

TEST(WidgetMessageSink, ShowsARealBoxAndReturnsTheButtonClicked)
{
    WidgetMessageSink sink;
    Message m;
    m.title = QStringLiteral("Falha na Gravação");
    m.text = errorText(91, QStringLiteral("Object variable not set"));
    m.icon = MsgIcon::Question;
    m.buttons = MsgButtons::YesNoCancel;
    // defaultButton counts from 1 along the button set, so 2 in Yes/No/Cancel picks No, as checked
    // below.
    m.defaultButton = 2;

    bool checked = false;
    whenBoxShows([&](QMessageBox& box) {
        checked = true;
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Falha na Gravação"));
        // errorText puts the number on the first line and the description on the next.
        EXPECT_EQ(box.text(), QStringLiteral("91\nObject variable not set"));
        // The text is plain, so an error text containing markup is shown as written.
        EXPECT_EQ(box.textFormat(), Qt::PlainText);
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        box.button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(sink.show(m), MsgAnswer::Cancel);
    EXPECT_TRUE(checked);
}

TEST(WidgetMessageSink, EmptyTitleIsTheApplicationsAndEnterTakesTheDefault)
{
    WidgetMessageSink sink;
    Message m;
    m.text = QStringLiteral("Continuar?");
    // Exclamation is shown with the Warning icon, as checked below.
    m.icon = MsgIcon::Exclamation;
    m.buttons = MsgButtons::YesNo;
    m.defaultButton = 2;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenBoxShows([&](QMessageBox& box) {
        title = box.windowTitle();
        icon = box.icon();
        // Return activates the default button, which is No here.
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(sink.show(m), MsgAnswer::No);
    // An empty title is replaced by this fixed title instead of being left blank.
    EXPECT_EQ(title, QStringLiteral("LUMIVART"));
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(WidgetMessageSink, InstalledSinkServesShowMessage)
{
    // Sets the sink that msgBox uses for the whole process; the test removes it at the end so
    // other tests run without it.
    installWidgetMessageSink();
    ASSERT_NE(messageSink(), nullptr);
    whenBoxShows([](QMessageBox& box) {
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        box.button(QMessageBox::Ok)->click();
    });
    // A call given only a text and an icon gets an OK button alone.
    EXPECT_EQ(msgBox(QStringLiteral("Erro"), MsgIcon::Critical), MsgAnswer::Ok);
    setMessageSink(nullptr);
}

TEST(WidgetMessageSink, DialogHandlerDrivesTheBox)
{
    WidgetMessageSink sink;
    Message m;
    m.text = QStringLiteral("Tentar de novo?");
    m.buttons = MsgButtons::AbortRetryIgnore;
    // The handler runs in place of exec while the box is already visible, and the value it returns
    // is used as the dialog's result.
    ScopedDialogHandler handler([](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        EXPECT_NE(box, nullptr);
        EXPECT_TRUE(dialog.isVisible());
        box->button(QMessageBox::Retry)->click();
        // Clicking Retry closes the box and sets its result, which the handler returns for the
        // sink to map.
        return dialog.result();
    });
    EXPECT_EQ(sink.show(m), MsgAnswer::Retry);
    EXPECT_EQ(handler.calls(), 1);
}

TEST(WidgetMessageSink, EscapeAnswersCancelOrOk)
{
    WidgetMessageSink sink;
    ScopedDialogHandler handler([](QDialog& dialog) {
        // Escape answers Cancel on sets that have a Cancel button and Ok on a box with OK alone.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    Message m;
    m.buttons = MsgButtons::OkCancel;
    EXPECT_EQ(sink.show(m), MsgAnswer::Cancel);
    m.buttons = MsgButtons::Ok;
    EXPECT_EQ(sink.show(m), MsgAnswer::Ok);
    m.buttons = MsgButtons::RetryCancel;
    EXPECT_EQ(sink.show(m), MsgAnswer::Cancel);
}

TEST(WidgetMessageSink, YesNoBoxCannotBeEscapedOrClosed)
{
    WidgetMessageSink sink;
    ScopedDialogHandler handler([](QDialog& dialog) {
        // Yes/No and Abort/Retry/Ignore sets have no escape button, so neither Escape nor a close
        // event dismisses the box.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible()) << "Esc does nothing";
        QCloseEvent close;
        QCoreApplication::sendEvent(&dialog, &close);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        // Clicking a button is what ends such a box; the default is the second button, No in
        // Yes/No and Retry in Abort/Retry/Ignore.
        qobject_cast<QMessageBox*>(&dialog)->defaultButton()->click();
        return dialog.result();
    });
    Message m;
    m.buttons = MsgButtons::YesNo;
    m.defaultButton = 2;
    EXPECT_EQ(sink.show(m), MsgAnswer::No);
    m.buttons = MsgButtons::AbortRetryIgnore;
    EXPECT_EQ(sink.show(m), MsgAnswer::Retry);
    EXPECT_EQ(handler.calls(), 2);
}

TEST(WidgetMessageSink, HandlerThatLeavesTheBoxOpenGetsTheEscapeOrDefaultAnswer)
{
    WidgetMessageSink sink;
    // The handler returns 0 and clicks nothing; the sink then gives the escape answer when the set
    // has one (Cancel here), otherwise the default button (No).
    ScopedDialogHandler handler([](QDialog&) { return 0; });
    Message m;
    m.buttons = MsgButtons::YesNoCancel;
    EXPECT_EQ(sink.show(m), MsgAnswer::Cancel);
    m.buttons = MsgButtons::YesNo;
    m.defaultButton = 2;
    EXPECT_EQ(sink.show(m), MsgAnswer::No);
}

} // namespace
