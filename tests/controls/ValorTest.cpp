/*
 * Drives the Valor money box through a test window that hosts one control. The tests type real key
 * events and read back the inner QLineEdit, the held Money value, raised events and recorded
 * messages. The box keeps two texts: an edit form with a plain point and no grouping while typing,
 * and a display form with the chosen decimal and thousands marks once the box is left or Enter is
 * pressed. host.sink records messages the box shows, so an empty sink means none was raised.
 * Property tests save to and load from an in-memory store.
 */
#include "controls/ui/Valor.h"

#include "ControlsTestSupport.h"
#include "MoneyLiteral.h"
#include "controls/OleColor.h"

#include <QKeyEvent>
#include <QSignalSpy>

#include <vector>

using namespace Qt::StringLiterals;
using lv::Money;
using lv::controls::MemoryPropertyStore;
using lv::controls::PropertyBag;

namespace {

using lv::test::money;

// Fixture holding one hosted Valor with default settings; box() and text() reach the control and
// its line edit.
class ValueBox : public ::testing::Test {
protected:
    lv::test::ControlWindow<Valor> host;

    Valor& box() { return *host.control; }
    QLineEdit* text() { return host.box(); }
};

using ValueBoxTyping = lv::test::UnderLocales;

} // namespace

// What the user types, as keys, and what the box shows and holds once left.
TEST_P(ValueBoxTyping, KeysTypedIntoTheBoxFollowItsRules)
{
    // Each row sets length, decimals and marks, then checks the text while typing, the text after
    // leaving and the resulting value.
    const struct {
        const char* what;
        QString keys;
        qint16 decimals;
        QString separator;
        QString thousands;
        qint32 length;
        QString whileTyping;
        QString shown;
        Money valor;
    } cases[] = {
        {"grouped with defaults", u"1234.5"_s, 2, u"."_s, u","_s, 10, u"1234.5"_s, u"1,234.50"_s, money(u"1234.5")},
        {"other marks", u"1234.5"_s, 2, u","_s, u"."_s, 10, u"1234.5"_s, u"1.234,50"_s, money(u"1234.5")},
        {"letters refused", u"1a2b3"_s, 2, u"."_s, u","_s, 10, u"123"_s, u"123.00"_s, money(u"123")},
        {"sign and point anywhere", u"-1.5"_s, 2, u"."_s, u","_s, 10, u"-1.5"_s, u"-1.50"_s, money(u"-1.5")},
        {"no limit takes one digit, then a point", u"12.34"_s, 2, u"."_s, u","_s, 0, u"1.34"_s, u"1.34"_s,
         money(u"1.34")},
        {"the box's own maximum", u"123456"_s, 0, u"."_s, u","_s, 4, u"1234"_s, u"1,234."_s, money(u"1234")},
        {"rounded to the decimals", u"2.0005"_s, 3, u"."_s, u","_s, 10, u"2.0005"_s, u"2.001"_s, money(u"2.001")},
    };
    // With length 0, typing 12.34 shows 1.34 while typing. The first digit is taken and the 2 is
    // refused because no point has been typed yet; then the point and the digits after it pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh host for each case, so settings and text from the last case cannot carry over.
        lv::test::ControlWindow<Valor> host;
        Valor& box = *host.control;
        box.setComprimento(c.length);
        box.setDecimais(c.decimals);
        box.setSeparador(c.separator);
        box.setSepMilhares(c.thousands);
        // Typing is bracketed by host.enter() and host.leave(), so whileTyping is the edit form
        // and shown the form after leaving.
        host.enter();
        lv::test::typeText(host.box(), c.keys);
        EXPECT_EQ(host.box()->text(), c.whileTyping);
        host.leave();
        EXPECT_EQ(host.box()->text(), c.shown);
        // Texto returns the same display form that the line edit shows.
        EXPECT_EQ(box.Texto(), c.shown);
        EXPECT_EQ(box.getValor(), c.valor);
        // No typing case here may raise a message.
        EXPECT_TRUE(host.sink.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ValueBoxTyping, ::testing::Values("pt_PT", "en_US"));

// A comma groups thousands only where a group can stand; one meant as the
// point is refused with a message, never read as grouping.
TEST(ValueBoxComma, ACommaMeantAsThePointIsRefusedWithAMessage)
{
    const QString message = u"A vírgula só separa os milhares (1,234.50): use o ponto para as casas decimais (7.5)."_s;
    // Every refused case keeps the earlier value 3 with its display 3.00 and raises exactly one
    // message. Accepted grouping raises none.
    const struct {
        const char* what;
        QString keys;
        bool enter; // Enter instead of leaving the box
        QString thousands;
        QString shown;
        Money valor;
        int messages;
    } cases[] = {
        {"7,5", u"7,5"_s, false, u","_s, u"3.00"_s, money(u"3"), 1},
        {"12,5", u"12,5"_s, false, u","_s, u"3.00"_s, money(u"3"), 1},
        {"four digits after", u"1,2345"_s, false, u","_s, u"3.00"_s, money(u"3"), 1},
        // A group stands only after one to three digits not led by a zero.
        {"a zero group", u"0,500"_s, false, u","_s, u"3.00"_s, money(u"3"), 1},
        {"an eighth", u"0,125"_s, false, u","_s, u"3.00"_s, money(u"3"), 1},
        {"two zeros", u"00,250"_s, false, u","_s, u"3.00"_s, money(u"3"), 1},
        {"nothing before", u",500"_s, false, u","_s, u"3.00"_s, money(u"3"), 1},
        {"a sign before", u"-,500"_s, false, u","_s, u"3.00"_s, money(u"3"), 1},
        {"four digits before", u"1234,567"_s, false, u","_s, u"3.00"_s, money(u"3"), 1},
        {"after the point", u"1.5,000"_s, false, u","_s, u"3.00"_s, money(u"3"), 1},
        {"one thousand groups", u"7,500"_s, false, u","_s, u"7,500.00"_s, money(u"7500"), 0},
        {"on Enter", u"7,5"_s, true, u","_s, u"3.00"_s, money(u"3"), 1},
        {"grouped", u"1,234.50"_s, false, u","_s, u"1,234.50"_s, money(u"1234.5"), 0},
        {"grouped twice", u"1,234,567"_s, false, u","_s, u"1,234,567.00"_s, money(u"1234567"), 0},
        {"grouped, then Enter", u"1,234.5"_s, true, u","_s, u"1,234.50"_s, money(u"1234.5"), 0},
        // Where "." groups, a comma can only be meant as the point: refused as typed.
        {"other marks", u"7,5"_s, false, u"."_s, u"75.00"_s, money(u"75"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lv::test::ControlWindow<Valor> host;
        Valor& box = *host.control;
        box.setSepMilhares(c.thousands);
        // A known starting value, so a refused entry can be seen to leave 3 in place.
        box.setValor(money(u"3"));
        host.enter();
        lv::test::typeText(host.box(), c.keys);
        if (c.enter)
            QTest::keyClick(host.box(), Qt::Key_Return);
        else
            host.leave();
        EXPECT_EQ(host.box()->text(), c.shown);
        EXPECT_EQ(box.getValor(), c.valor);
        // ASSERT stops the case on a wrong count before sink.last() is read.
        ASSERT_EQ(host.sink.count(), c.messages);
        if (c.messages) {
            EXPECT_EQ(host.sink.last().text, message);
        }
    }
}

TEST_F(ValueBox, EnteringTheBoxShowsTheEditFormWhollySelected)
{
    box().setSeparador(u","_s);
    box().setSepMilhares(u"."_s);
    box().setValor(money(u"1234.5"));
    // Display form before entering: a comma as the point and dot grouping.
    EXPECT_EQ(text()->text(), u"1.234,50"_s);
    host.enter();
    // Entering switches to the edit form, with a plain point and no grouping, and selects all of
    // it. For example 1.234,50 becomes 1234.50.
    EXPECT_EQ(text()->text(), u"1234.50"_s);
    EXPECT_EQ(text()->selectedText(), u"1234.50"_s);
}

TEST_F(ValueBox, AfterEnterTheValueIsReadFromTheEditFormNotTheDisplay)
{
    std::vector<QString> order;
    QObject::connect(&box(), &Valor::Enter, [&] { order.push_back(u"Enter"_s); });
    box().KeyPress.set([&](qint16& KeyAscii) {
        order.push_back(u"KeyPress %1"_s.arg(KeyAscii));
        KeyAscii = 0; // a copy: changes nothing
    });
    host.enter();
    lv::test::typeText(text(), u"1234.5"_s);
    QTest::keyClick(text(), Qt::Key_Return);
    // On Return the Enter signal comes before the KeyPress handler, which receives 13, the
    // carriage-return code.
    EXPECT_EQ(order, (std::vector<QString>{u"Enter"_s, u"KeyPress 13"_s}));
    EXPECT_EQ(text()->text(), u"1,234.50"_s);
    EXPECT_EQ(box().getValor(), money(u"1234.5")); // not 1, the number before the comma
    // Typing on goes on in the edit form.
    lv::test::typeText(text(), u"7"_s);
    // Typing after Enter goes back to the edit form and appends at the end.
    EXPECT_EQ(text()->text(), u"1234.507"_s);
    QTest::keyClick(text(), Qt::Key_Return);
    // A second Return rounds to the two decimals, so 1234.507 becomes 1,234.51.
    EXPECT_EQ(text()->text(), u"1,234.51"_s);
    EXPECT_EQ(box().getValor(), money(u"1234.51"));
}

TEST_F(ValueBox, ArrowsRaiseKeyDownThenKeyUpAndOtherKeysKeyUpOnly)
{
    std::vector<QString> events;
    box().KeyDown.set([&](qint16& KeyCode, qint16& Shift) {
        events.push_back(u"KeyDown %1 %2"_s.arg(KeyCode).arg(Shift));
        KeyCode = 0; // the host may write; the box does not read it back
    });
    box().KeyUp.set([&](qint16& KeyCode, qint16&) { events.push_back(u"KeyUp %1"_s.arg(KeyCode)); });
    box().setValor(money(u"12"));
    host.enter();
    // Deselecting first shows that it is the Up key that selects the whole text again.
    text()->deselect();
    QTest::keyClick(text(), Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(text()->selectedText(), text()->text());
    // The expected list has Up raising KeyDown with code 38 and shift mask 1, then KeyUp 38. The
    // digit 5 raises only KeyUp 53, with no KeyDown.
    lv::test::typeText(text(), u"5"_s);
    // The Shift key's own release is a key release too.
    EXPECT_EQ(events, (std::vector<QString>{u"KeyDown 38 1"_s, u"KeyUp 38"_s, u"KeyUp 16"_s, u"KeyUp 53"_s}));
}

TEST_F(ValueBox, AnArrowThatArrivesWhileTheLastIsHandledStartsNoSecondCall)
{
    int calls = 0;
    box().KeyDown.set([&](qint16&, qint16&) {
        // The box lets waiting events run after this: a key already waiting
        // would otherwise start the same handler inside it.
        if (++calls == 1)
            QCoreApplication::postEvent(text(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    });
    host.enter();
    QTest::keyClick(text(), Qt::Key_Up);
    // The Down posted from inside the handler arrived while it ran and started no second call.
    EXPECT_EQ(calls, 1);
    QTest::keyClick(text(), Qt::Key_Up);
    // A later Up is handled again, so the guard is released once the handler returns.
    EXPECT_EQ(calls, 2);
}

TEST_F(ValueBox, ANumberTooLargeIsRefusedWithAMessageWhenTheKeyIsReleased)
{
    // Length 16 lets all sixteen digits past the key check, so it is the size check that refuses
    // them.
    box().setComprimento(16);
    host.enter();
    lv::test::typeText(text(), u"1234567890123456"_s);
    ASSERT_EQ(host.sink.count(), 1);
    EXPECT_EQ(host.sink.last().text, u"Número demasiado Grande !\ro Máximo é 922,337,203,685,477.00"_s);
    // A refused number sets the text to 0 and the value to an empty Money.
    EXPECT_EQ(text()->text(), u"0"_s);
    EXPECT_EQ(box().getValor(), Money());
}

TEST_F(ValueBox, RefusedKeysMoveTheCaretToTheEnd)
{
    host.enter();
    lv::test::typeText(text(), u"123"_s);
    text()->setCursorPosition(1);
    lv::test::typeText(text(), u"x"_s);
    EXPECT_EQ(text()->text(), u"123"_s);
    // After a refused key the caret sits at the end, index 3 of 123, not at the position set
    // before.
    EXPECT_EQ(text()->cursorPosition(), 3);
}

TEST_F(ValueBox, SeparatorsAndTextWritesFollowTheirOwnTiming)
{
    box().setValor(money(u"1234.5"));
    box().setSepMilhares(u" "_s);
    EXPECT_EQ(text()->text(), u"1,234.50"_s); // until next formatted
    box().setTexto(u"99"_s);
    // setTexto leaves both the text and the value unchanged here.
    EXPECT_EQ(text()->text(), u"1,234.50"_s);
    EXPECT_EQ(box().getValor(), money(u"1234.5"));
    box().setDecimais(0);
    // Changing the decimals reformats. At 0 decimals 1234.5 rounds to 1235, is grouped with the
    // space set above and ends with the point.
    EXPECT_EQ(text()->text(), u"1 235."_s);
    box().setDecimais(u"x"_s);
    // Decimais is still 0 after the text write.
    EXPECT_EQ(box().Decimais(), 0);
    // Out-of-range writes return false, and the length keeps its default of 10.
    EXPECT_FALSE(box().setDecimais(40000));
    EXPECT_FALSE(box().setComprimento(-1));
    EXPECT_EQ(box().Comprimento(), 10);
}

TEST_F(ValueBox, PropertiesAreSavedWithoutDefaultsAndLoadedThroughTheirWrites)
{
    MemoryPropertyStore store;
    PropertyBag bag(store);
    box().WriteProperties(bag);
    EXPECT_EQ(store.size(), 2); // "texto" (its default is "0") and the font
    EXPECT_FALSE(store.contains(u"separador"_s));

    box().setDecimais(3);
    box().setSeparador(u","_s);
    box().setSepMilhares(u"."_s);
    box().setValor(money(u"2.0005"));
    box().setBackCor(0x00FFFF);
    box().setLocked(true);
    box().setAcesso(false);
    box().WriteProperties(bag);
    // The value is saved rounded to the three decimals, so 2.0005 is stored as 2.001.
    EXPECT_EQ(store.find(u"VALOR"_s), u"2.001"_s);

    Valor loaded(&host.window);
    loaded.ReadProperties(PropertyBag(store));
    EXPECT_EQ(loaded.Decimais(), 3);
    EXPECT_EQ(loaded.getValor(), money(u"2.001"));
    // The loaded text uses the saved marks: 2.001 shows as 2,001 with a comma as the point.
    EXPECT_EQ(loaded.findChild<QLineEdit*>(u"Text1"_s)->text(), u"2,001"_s);
    EXPECT_EQ(loaded.BackCor(), 0x00FFFF);
    // BackCor is an OLE colour laid out as 0x00BBGGRR, so 0x00FFFF gives full red, full green and
    // no blue.
    EXPECT_EQ(loaded.findChild<QLineEdit*>(u"Text1"_s)->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_TRUE(loaded.Locked());
    EXPECT_FALSE(loaded.Acesso());
    // Acesso false also leaves the box disabled.
    EXPECT_FALSE(loaded.Enabled());

    // "Enabled", read after "Acesso", decides when the two differ.
    MemoryPropertyStore mixed;
    mixed.put(u"acesso"_s, u"False"_s);
    mixed.put(u"ENABLED"_s, u"True"_s);
    loaded.ReadProperties(PropertyBag(mixed));
    EXPECT_TRUE(loaded.Acesso());
    // Separador comes back as a dot because the mixed store lacks it. Reading resets a missing
    // property rather than keeping the earlier comma.
    EXPECT_EQ(loaded.Separador(), u"."_s);
}

TEST_F(ValueBox, ALockedBoxKeepsItsTextAndADisabledOneTakesNoKeys)
{
    box().setValor(money(u"5"));
    box().setLocked(true);
    host.enter();
    lv::test::typeText(text(), u"9"_s);
    // The locked box drops the typed 9 and keeps 5.00.
    EXPECT_EQ(text()->text(), u"5.00"_s);
    EXPECT_EQ(box().getValor(), money(u"5"));

    box().setLocked(false);
    box().setAcesso(false);
    EXPECT_FALSE(box().Enabled());
    // Acesso false disables the inner line edit too, so typed keys no longer reach the box.
    EXPECT_FALSE(text()->isEnabled());
    lv::test::typeText(text(), u"9"_s);
    EXPECT_EQ(box().getValor(), money(u"5"));
}
