/*
 * Tests frmMsgBox::Mensagem_int, the modal question box whose buttons are held in the cmdOpcao
 * control array: indexes 1 and 2 carry the two given captions, and index 0 is &Cancelar, which can
 * be hidden. Through ScopedDialogHandler, each test acts on the box as a user would, by clicking,
 * typing, closing, doing nothing or throwing. It then checks the RespostaMsgBox answer, the focus,
 * the layout and the effects on the mouse pointer and the message sink. Answers are compared as
 * ints, with 0 meaning cancel.
 */
#include "toolkit/ui/frmMsgBox.h"

#include "platform/MousePointer.h"
#include "platform/RecordingMessageSink.h"
#include "platform/ui/DialogSeam.h"
#include "toolkit/RaisedError.h"
#include "toolkit/ui/ControlArray.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QPushButton* option(QDialog& box, int index)
{
    return lv::ui::arrayMember<QPushButton>(box, u"cmdOpcao"_s, index);
}

// A key typed into the control that has the focus.
void type(QDialog& box, Qt::Key key)
{
    QTest::keyClick(box.focusWidget(), key);
}

int asInt(RespostaMsgBox answer)
{
    // The cast lets answers be compared with plain numbers, the same as the button indexes.
    return static_cast<int>(answer);
}

// Asks "Confirma a Gravação?" with three buttons, default `preset`, and lets
// `act` answer the box as a user would.
int ask(qint16 preset, const std::function<void(QDialog&)>& act, bool withCancel = true)
{
    // After act, the box's own result code is returned; a box left open still has result 0, which
    // comes out as cancel.
    lv::ScopedDialogHandler handler([&](QDialog& box) {
        act(box);
        return box.result();
    });
    return asInt(frmMsgBox::Mensagem_int(u"Confirma a Gravação?"_s, preset, u"&Sim"_s, u"&Não"_s, withCancel));
}

TEST(frmMsgBox, AnswersTheButtonPressedAndCancelWhenDismissed)
{
    // preset is the index of the default button; Enter answers it, while Esc, a window-manager
    // close and a handler that does nothing all answer 0, whatever the preset.
    const struct {
        const char* what;
        qint16 preset;
        std::function<void(QDialog&)> act;
        int expected;
    } cases[] = {
        {"first button", 2, [](QDialog& b) { option(b, 1)->click(); }, 1},
        {"second button", 1, [](QDialog& b) { option(b, 2)->click(); }, 2},
        {"cancel button", 1, [](QDialog& b) { option(b, 0)->click(); }, 0},
        {"Enter takes the default button", 2, [](QDialog& b) { type(b, Qt::Key_Return); }, 2},
        {"Esc is a cancel, not the default", 1, [](QDialog& b) { type(b, Qt::Key_Escape); }, 0},
        {"closed by the window manager", 1, [](QDialog& b) { b.close(); }, 0},
        {"handler gives up without a button", 2, [](QDialog&) {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ask(c.preset, c.act), c.expected);
    }
}

TEST(frmMsgBox, SaveQuestionWithoutCancelAnswersOnlyOnAButton)
{
    // The callers hide "&Cancelar"; a box closed any other way saves nothing.
    for (const qint16 preset : {qint16(0), qint16(1), qint16(2)}) {
        SCOPED_TRACE(preset);
        // Even with &Cancelar hidden, Esc and a plain close answer 0 for every preset.
        EXPECT_EQ(ask(preset, [](QDialog& b) { type(b, Qt::Key_Escape); }, false), 0);
        EXPECT_EQ(ask(preset, [](QDialog& b) { b.close(); }, false), 0);
    }
}

TEST(frmMsgBox, DefaultButtonTakesTheFocus)
{
    // focused is the index of the button that must hold focus when the box appears.
    const struct {
        qint16 preset;
        bool withCancel;
        int focused;
    } cases[] = {
        {1, true, 1}, {2, true, 2}, {0, true, 0},
        {0, false, 1}, // "&Cancelar" hidden: the first button
        {7, true, 1},  // no such button
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset);
        QWidget* focused = nullptr;
        QWidget* expected = nullptr;
        ask(c.preset, [&](QDialog& b) {
            focused = b.focusWidget();
            expected = option(b, c.focused);
        }, c.withCancel);
        EXPECT_EQ(focused, expected);
    }
}

TEST(frmMsgBox, LaysTheBoxOutAsDesigned)
{
    lv::ScopedDialogHandler handler([](QDialog& box) {
        EXPECT_EQ(box.windowTitle(), u"Confirmação"_s);
        EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        const auto* message = box.findChild<QLabel*>(u"lblMensagem"_s);
        // The & in the message stays literal text, unlike in the button captions.
        EXPECT_EQ(message->text(), u"Gravar A & B?"_s);
        EXPECT_EQ(message->geometry(), QRect(8, 8, 377, 40));
        EXPECT_EQ(option(box, 1)->geometry(), QRect(8, 58, 121, 27));
        EXPECT_EQ(option(box, 1)->text(), u"&Gravar"_s);
        EXPECT_EQ(option(box, 2)->text(), u"&Não"_s);
        EXPECT_EQ(option(box, 0)->text(), u"&Cancelar"_s);
        EXPECT_TRUE(option(box, 0)->isHidden());
        // The second button stands where "&Cancelar" would, flush with the message.
        EXPECT_EQ(option(box, 2)->geometry().right(), message->geometry().right());
        EXPECT_TRUE(box.findChild<QLabel*>(u"lblLink"_s)->isHidden());
        EXPECT_TRUE(box.findChild<QFrame*>(u"LnLinha"_s)->isHidden());
        // With the link and its line hidden, the box ends 10 pixels below the button row, whose
        // bottom is 58 + 27 = 85.
        EXPECT_EQ(box.height(), 95);
        return 0;
    });
    // A whitespace-only title falls back to Confirmação, as the handler's first check expects.
    frmMsgBox::Mensagem_int(u"Gravar A & B?"_s, 1, u"&Gravar"_s, u"&Não"_s, false, u"   "_s);
}

TEST(frmMsgBox, TitleAndLinkWhenGiven)
{
    QDialog linked;
    linked.setObjectName(u"frmLigado"_s);
    // The handler is called twice, first for the box and then for the linked dialog opened over
    // it, and tells them apart by address.
    lv::ScopedDialogHandler handler([&](QDialog& box) {
        if (&box == &linked) {
            linked.done(0); // the link window, opened modally over the box
            return 0;
        }
        EXPECT_EQ(box.windowTitle(), u"Eliminar"_s);
        auto* link = box.findChild<QLabel*>(u"lblLink"_s);
        EXPECT_FALSE(link->isHidden());
        EXPECT_EQ(link->text(), u"Ver pedidos"_s);
        EXPECT_FALSE(box.findChild<QFrame*>(u"LnLinha"_s)->isHidden());
        // The click opens the linked dialog modally; once the handler has closed it, the box must
        // still be up.
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_TRUE(box.isVisible()); // the box still waits for its answer
        option(box, 1)->click();
        return box.result();
    });
    EXPECT_EQ(asInt(frmMsgBox::Mensagem_int(u"Eliminar?"_s, 2, u"&Sim"_s, u"&Não"_s, true, u"Eliminar"_s,
                                            u"Ver pedidos"_s, &linked, 1)),
              1);
    EXPECT_EQ(handler.calls(), 2);
}

TEST(frmMsgBox, CallersPointerIsReplacedWhileTheBoxIsUp)
{
    // The hourglass stands in for the caller's pointer: the box shows the default pointer while up
    // and restores the hourglass afterwards, and the test resets it at the end for later tests.
    lv::setMousePointer(lv::Pointer::Hourglass);
    lv::Pointer whileUp = lv::Pointer::Hourglass;
    ask(1, [&](QDialog& b) {
        whileUp = lv::mousePointer();
        option(b, 1)->click();
    });
    EXPECT_EQ(whileUp, lv::Pointer::Default);
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Hourglass);
    lv::setMousePointer(lv::Pointer::Default);
}

TEST(frmMsgBox, FailureOfTheBoxShowsItsOwnBoxAndAnswersCancel)
{
    lv::ScopedRecordingMessageSink sink;
    // The RaisedError escapes from the handler; Mensagem_int catches it, shows one Ok box with no
    // icon giving code 5 and its text on two lines, and answers 0.
    const int answer = ask(1, [](QDialog&) { throw lv::RaisedError(5, u"Chamada de procedimento inválida"_s); });
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().title, u"FALHA - Mensagem Int"_s);
    EXPECT_EQ(sink.last().text, u"5\r\nChamada de procedimento inválida"_s);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::None);
    EXPECT_EQ(sink.last().buttons, lv::MsgButtons::Ok);
}

} // namespace
