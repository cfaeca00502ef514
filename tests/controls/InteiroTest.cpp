/*
 * Tests Inteiro, a number box made of an inner line edit named Text1, a Valor child named Valor1,
 * and spin arrows. The tests drive it by typing, by arrow keys and by clicks on the tool buttons
 * named up and down, then read getValor as Money along with the shown text. They pin down four
 * rules: a step checks only the bound it moves toward, Minimo and Maximo apply when the box loses
 * the focus, every step raises Change, and WriteProperties always stores the bounds. A last test
 * checks that the date, value and spin controls show their widest text whole at design size and at
 * 21 pixels high.
 */
#include "controls/ui/Inteiro.h"

#include "ControlsTestSupport.h"
#include "MoneyLiteral.h"
#include "controls/ui/QDatas.h"
#include "controls/ui/Valor.h"

#include "BoxText.h"

#include <QSignalSpy>
#include <QToolButton>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using lv::Money;
using lv::controls::MemoryPropertyStore;
using lv::controls::PropertyBag;

namespace {

using lv::test::money;

class SpinBox : public ::testing::Test {
protected:
    lv::test::ControlWindow<Inteiro> host;

    Inteiro& box() { return *host.control; }
    QLineEdit* text() { return host.box(); }
    // The spin arrows are QToolButtons found by the object names "up" and "down".
    QToolButton* spin(const char* name) { return box().findChild<QToolButton*>(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(SpinBox, LeavingTheBoxBringsTheNumberWithinTheBounds)
{
    // Typed values are brought within Minimo..Maximo only when the box is left: 25 becomes 10, -3
    // becomes 0, and 7.5 keeps its fraction.
    const struct {
        QString typed;
        qint16 minimo;
        qint16 maximo;
        Money number;
    } cases[] = {
        {u"25"_s, 0, 10, money(u"10")},
        {u"-3"_s, 0, 10, money(u"0")},
        {u"7.5"_s, 0, 10, money(u"7.5")},
        {u"4"_s, 5, 3, money(u"3")}, // crossed bounds end at the maximum
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The bounds are written before the box is entered, so the check on leaving uses them; the
        // same box is reused for every case.
        box().setMinimo(c.minimo);
        box().setMaximo(c.maximo);
        host.enter();
        lv::test::typeText(text(), c.typed);
        host.leave();
        EXPECT_EQ(box().getValor(), c.number);
    }
}

TEST_F(SpinBox, StepsRaiseChangeAlsoAtTheBound)
{
    QSignalSpy changes(&box(), &Inteiro::Change);
    // With the default bounds 0 and 10, Down moves 9.5 to 8.5, and the box shows 8.50 wholly
    // selected with one Change.
    box().setValor(money(u"9.5"));
    host.enter();
    QTest::keyClick(text(), Qt::Key_Down);
    EXPECT_EQ(box().getValor(), money(u"8.5")); // stepped, not re-read from "8.50" as 8
    EXPECT_EQ(text()->text(), u"8.50"_s);
    EXPECT_EQ(text()->selectedText(), u"8.50"_s);
    EXPECT_EQ(changes.count(), 1);
    // From 8.5, the two Up presses give 9.5 and then 10.5, because each step checks only that the
    // starting value is below Maximo.
    QTest::keyClick(text(), Qt::Key_Up);
    QTest::keyClick(text(), Qt::Key_Up); // 9.5 is below the maximum: one more step
    EXPECT_EQ(box().getValor(), money(u"10.5"));
    EXPECT_EQ(changes.count(), 3);
    QTest::keyClick(text(), Qt::Key_Up); // at the bound: no step, still a Change
    EXPECT_EQ(box().getValor(), money(u"10.5"));
    EXPECT_EQ(changes.count(), 4);
    host.leave();
    // Leaving applies Maximo, so 10.5 becomes 10.
    EXPECT_EQ(box().getValor(), money(u"10"));
}

TEST_F(SpinBox, ASpinClickRaisesChangeForTheStepAndForItsOwnPosition)
{
    QSignalSpy changes(&box(), &Inteiro::Change);
    // Maximo is raised to 2000 so that 1234 lies within the bounds. The down click adds one
    // Change, and the up click adds two.
    box().setMaximo(2000);
    box().setValor(money(u"1234"));
    QTest::mouseClick(spin("down"), Qt::LeftButton);
    EXPECT_EQ(box().getValor(), money(u"1233"));
    EXPECT_EQ(changes.count(), 1); // its own position sits at its lower bound
    QTest::mouseClick(spin("up"), Qt::LeftButton);
    EXPECT_EQ(box().getValor(), money(u"1234"));
    EXPECT_EQ(changes.count(), 3);
    // The shown text groups thousands with "," and has two decimals.
    EXPECT_EQ(text()->text(), u"1,234.00"_s);

}

// A step looks only at its own bound; the bounds apply when the box is left.
TEST_F(SpinBox, StepsApplyNoOtherBoundAndLeavingTheBoxBringsTheNumberWithin)
{
    // As traced here, -2.5 steps down to -3.5 because the step ignores Minimo, and leaving brings
    // it to -3. A value of 10 does not step up, being at Maximo, while 3.25 rises to 4.25 and
    // stays there.
    const struct {
        const char* arrow;
        bool byKey; // the arrow key, not the spin arrow
        QString typed;
        Money stepped;
        Money left;
    } cases[] = {
        {"up", false, u"9.5"_s, money(u"10.5"), money(u"10")},
        {"up", false, u"3.25"_s, money(u"4.25"), money(u"4.25")},
        {"up", false, u"10"_s, money(u"10"), money(u"10")},
        {"down", false, u"25"_s, money(u"24"), money(u"10")},
        {"down", false, u"-2.5"_s, money(u"-3.5"), money(u"-3")},
        {"down", false, u"-3"_s, money(u"-3"), money(u"-3")},
        {"up", true, u"9.5"_s, money(u"10.5"), money(u"10")},
        {"down", true, u"25"_s, money(u"24"), money(u"10")},
    };
    box().setMinimo(-3);
    box().setMaximo(10);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + (c.byKey ? " key from " : " arrow from ") + c.typed.toStdString());
        host.enter();
        lv::test::typeText(text(), c.typed);
        const bool up = std::string(c.arrow) == "up";
        if (c.byKey)
            QTest::keyClick(text(), up ? Qt::Key_Up : Qt::Key_Down);
        else
            QTest::mouseClick(spin(c.arrow), Qt::LeftButton);
        // Clicking a spin arrow leaves the focus in the text box, so the leave that follows is a
        // real loss of focus.
        EXPECT_EQ(QApplication::focusWidget(), text()) << "the arrow takes no focus";
        EXPECT_EQ(box().getValor(), c.stepped);
        host.leave();
        EXPECT_EQ(box().getValor(), c.left);
    }
}

TEST_F(SpinBox, WritingValorAppliesNoBoundsAndEnterRaisesKeyPress)
{
    host.enter();
    // The box holds the focus here, yet 25 stays after Return, because no leave has happened to
    // apply Maximo.
    box().setValor(money(u"25"));
    EXPECT_EQ(text()->text(), u"25.00"_s);
    std::vector<qint16> raised;
    // The handler records each KeyAscii and drops it, so Return reaches the host as 13 and the
    // value is unchanged.
    box().KeyPress.set([&](qint16& KeyAscii) {
        raised.push_back(KeyAscii);
        KeyAscii = 0;
    });
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_EQ(raised, std::vector<qint16>{13});
    EXPECT_EQ(box().getValor(), money(u"25"));
}

TEST_F(SpinBox, PropertiesKeepTheirOwnDefaultsAndAlwaysWriteTheBounds)
{
    MemoryPropertyStore store;
    PropertyBag bag(store);
    // The BackCor and ForeCor written here are not stored, so they equal this control's own
    // defaults; Maximo and Minimo are stored even at 10 and 0.
    box().setBackCor(0xFFFFFF);
    box().setForeCor(0);
    box().WriteProperties(bag);
    EXPECT_EQ(store.size(), 3); // fonte, Maximo, Minimo
    EXPECT_EQ(store.find(u"maximo"_s), u"10"_s);
    EXPECT_EQ(store.find(u"minimo"_s), u"0"_s);

    MemoryPropertyStore saved;
    // Keys in any case load alike. ENABLED False comes back as Acesso false and a disabled Valor1,
    // and the BackCor that was not stored reads back as its default.
    saved.put(u"VALOR"_s, u"3"_s);
    saved.put(u"maximo"_s, u"20"_s);
    saved.put(u"Minimo"_s, u"-5"_s);
    saved.put(u"ENABLED"_s, u"False"_s);
    Inteiro loaded(&host.window);
    loaded.ReadProperties(PropertyBag(saved));
    EXPECT_EQ(loaded.getValor(), money(u"3"));
    EXPECT_EQ(loaded.findChild<QLineEdit*>(u"Text1"_s)->text(), u"3.00"_s);
    EXPECT_EQ(loaded.Maximo(), 20);
    EXPECT_EQ(loaded.Minimo(), -5);
    EXPECT_EQ(loaded.BackCor(), 0xFFFFFF);
    EXPECT_FALSE(loaded.Acesso());
    EXPECT_FALSE(loaded.findChild<Valor*>(u"Valor1"_s)->isEnabled());
}

// Each control at its design size and at its lowest height shows its widest
// text whole: a date, and ten typed digits grouped with two decimals.
TEST(ControlSizes, TheWidestTextsShowWholeAtDesignSizeAndAtTheLowestHeight)
{
    QWidget window;
    auto* date = new QDatas(&window);
    auto* value = new Valor(&window);
    auto* spinBox = new Inteiro(&window);
    window.resize(800, 300);
    window.show();
    const QString widestNumber = u"8,888,888,888.00"_s;
    // A height of 0 leaves each control at its design size, and 21 then lowers all three; each
    // inner Text1 must stay at least 21 pixels high and show its widest text whole.
    for (const int height : {0, 21}) {
        for (QWidget* control : std::initializer_list<QWidget*>{date, value, spinBox}) {
            if (height)
                control->resize(control->width(), height);
            SCOPED_TRACE(control->objectName().toStdString());
            auto* box = control->findChild<QLineEdit*>(u"Text1"_s);
            EXPECT_TRUE(lv::test::showsWhole(*box, control == date ? u"28-Fev-2024"_s : widestNumber));
            EXPECT_GE(box->height(), 21);
        }
    }
}
