/*
 * Tests QDatas, a date box with an inner Text1 line edit and up and down spin buttons, which holds
 * its date as Conteudo in day-month-year form with dashes. The fixture fixes the clock at 15 March
 * 2024 and wraps the control in a ControlWindow whose sink records the message boxes it would
 * show. The tests cover typing and completing a date, and the stored and shown forms as the focus
 * comes and goes. They also cover stepping by a day, the F4 calendar picker through a dialog
 * handler, rejection of non-dates, DataSys showing today, LongData, and saving and loading
 * properties.
 */
#include "controls/ui/QDatas.h"

#include "ControlsTestSupport.h"
#include "controls/ui/UpDownButtons.h"
#include "platform/Clock.h"
#include "platform/ui/DialogSeam.h"
#include "toolkit/RaisedError.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QPushButton>
#include <QToolButton>

#include <vector>

using namespace Qt::StringLiterals;
using lv::controls::MemoryPropertyStore;
using lv::controls::PropertyBag;

namespace {

class DateBox : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the clock is set before host builds the
    // control.
    lv::clock::ScopedTestClock clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
    lv::test::ControlWindow<QDatas> host;

    QDatas& box() { return *host.control; }
    QLineEdit* text() { return host.box(); }
    QToolButton* spin(const char* name)
    {
        return box().findChild<QToolButton*>(QString::fromLatin1(name));
    }
};

using DateBoxTyping = lv::test::UnderLocales;

} // namespace

TEST_P(DateBoxTyping, EnterStoresTheCompletedDateRaisesKeyPressAndDropsTheKey)
{
    // This test makes its own clock and window after UnderLocales has set the locale, and the
    // texts must come out the same under pt_PT and en_US. Typing only "5" and Enter completes the
    // month and year from the clock. Later, "3112" then Escape gives 31-12-2024, and Escape
    // reaches KeyPress as 27.
    lv::clock::ScopedTestClock clock(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    lv::test::ControlWindow<QDatas> host;
    std::vector<qint16> raised;
    host.control->KeyPress.set([&](qint16& KeyAscii) {
        raised.push_back(KeyAscii);
        KeyAscii = u'7'; // whatever the host writes, the key is dropped
    });
    host.enter();
    lv::test::typeText(host.box(), u"5"_s);
    QTest::keyClick(host.box(), Qt::Key_Return);

    EXPECT_EQ(host.control->Conteudo(), u"05-03-2024"_s);
    EXPECT_EQ(host.box()->text(), u"05-Mar-2024"_s);
    EXPECT_EQ(raised, std::vector<qint16>{13});
    EXPECT_TRUE(host.sink.empty());

    lv::test::typeText(host.box(), u"3112"_s);
    QTest::keyClick(host.box(), Qt::Key_Escape);
    EXPECT_EQ(host.control->Conteudo(), u"31-12-2024"_s);
    EXPECT_EQ(raised, (std::vector<qint16>{13, 27}));
}

INSTANTIATE_TEST_SUITE_P(Locales, DateBoxTyping, ::testing::Values("pt_PT", "en_US"));

TEST_F(DateBox, TakesOnlyDigitsAndDashesSilently)
{
    host.enter();
    // Letters, "/" and "," are dropped without any message, leaving 12-3, and Backspace then
    // removes the last character.
    lv::test::typeText(text(), u"1a/2-b3,"_s);
    EXPECT_EQ(text()->text(), u"12-3"_s);
    QTest::keyClick(text(), Qt::Key_Backspace);
    EXPECT_EQ(text()->text(), u"12-"_s);
    EXPECT_TRUE(host.sink.empty());
}

TEST_F(DateBox, GainingTheFocusShowsTheStoredTextWhollySelected)
{
    // Away from the focus, the box shows the month as a Portuguese abbreviation. On focus it shows
    // the stored dd-MM-yyyy text, wholly selected.
    box().setConteudo(u"05-03-2024"_s);
    EXPECT_EQ(text()->text(), u"05-Mar-2024"_s);
    host.enter();
    EXPECT_EQ(text()->text(), u"05-03-2024"_s);
    EXPECT_EQ(text()->selectedText(), u"05-03-2024"_s);
    host.leave();
    EXPECT_EQ(text()->text(), u"05-Mar-2024"_s);
}

TEST_F(DateBox, ArrowsAndSpinButtonsMoveAStoredDateByOneDay)
{
    // Up from 31-12-2024 crosses into 2025. Two Down presses then give 30-12-2024, and the spin
    // buttons step by one day in the same way.
    box().setConteudo(u"31-12-2024"_s);
    host.enter();
    QTest::keyClick(text(), Qt::Key_Up);
    EXPECT_EQ(text()->text(), u"01-Jan-2025"_s);
    EXPECT_EQ(box().Conteudo(), u"01-01-2025"_s); // the stored form, not the system's
    EXPECT_EQ(text()->selectedText(), text()->text());
    QTest::keyClick(text(), Qt::Key_Down);
    QTest::keyClick(text(), Qt::Key_Down);
    EXPECT_EQ(box().Conteudo(), u"30-12-2024"_s);

    QTest::mouseClick(spin("up"), Qt::LeftButton);
    EXPECT_EQ(box().Conteudo(), u"31-12-2024"_s);
    QTest::mouseClick(spin("down"), Qt::LeftButton);
    EXPECT_EQ(box().Conteudo(), u"30-12-2024"_s);
    EXPECT_EQ(text()->text(), u"30-Dez-2024"_s);
}

TEST_F(DateBox, F4PicksTheDateFromTheCalendarOnTheStoredDate)
{
    box().setConteudo(u"05-03-2024"_s);
    QDate opensOn;
    // The handler receives the picker dialog, records the calendar's selected date, selects 20
    // April, clicks cmdSelecionar and returns the dialog's result.
    lv::ScopedDialogHandler handler([&](QDialog& picker) {
        auto* calendar = picker.findChild<QCalendarWidget*>(u"MthCalendario"_s);
        opensOn = calendar->selectedDate();
        calendar->setSelectedDate(QDate(2024, 4, 20));
        picker.findChild<QPushButton*>(u"cmdSelecionar"_s)->click();
        return picker.result();
    });
    host.enter();
    QTest::keyClick(text(), Qt::Key_F4);
    EXPECT_EQ(handler.calls(), 1);
    EXPECT_EQ(opensOn, QDate(2024, 3, 5));
    EXPECT_EQ(box().Conteudo(), u"20-04-2024"_s);
    EXPECT_EQ(host.window.focusWidget(), text()); // back to the box when the window is active again
}

TEST_F(DateBox, WithoutADateTheArrowsDoNothing)
{
    // With no stored date, neither the arrow key nor the spin button creates one, and no message
    // is recorded.
    host.enter();
    QTest::keyClick(text(), Qt::Key_Up);
    QTest::mouseClick(spin("down"), Qt::LeftButton);
    EXPECT_EQ(box().Conteudo(), QString());
    EXPECT_EQ(text()->text(), QString());
    EXPECT_TRUE(host.sink.empty());
}

TEST_F(DateBox, LeavingWithAnUncheckedNonDateRejectsItAndTakesTheFocusBack)
{
    // A real box takes the focus while it is up, and gives it back.
    host.sink.setOnShow([&](const lv::Message&) {
        host.other->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    });
    // 9999 is not accepted as a date, so leaving rejects it with one message titled with the
    // application title, empties the box and puts the focus back in it.
    host.enter();
    lv::test::typeText(text(), u"9999"_s);
    host.leave();
    ASSERT_EQ(host.sink.count(), 1); // no second check started while the box was up
    EXPECT_EQ(host.sink.last().text, u"Data Inválida !"_s);
    EXPECT_EQ(host.sink.last().title, lv::applicationTitle());
    EXPECT_EQ(box().Conteudo(), QString());
    EXPECT_EQ(text()->text(), QString());
    EXPECT_TRUE(text()->hasFocus());
}

TEST_F(DateBox, EnterOnARefusedFormShowsTheMessageAndEmptiesTheBox)
{
    box().setConteudo(u"05-03-2024"_s);
    host.enter();
    // The form 1-12-24 is refused, so Enter shows one message and clears the 05-03-2024 that was
    // stored before.
    lv::test::typeText(text(), u"1-12-24"_s);
    QTest::keyClick(text(), Qt::Key_Return);
    ASSERT_EQ(host.sink.count(), 1);
    EXPECT_EQ(box().Conteudo(), QString());
    EXPECT_EQ(text()->text(), QString());
}

TEST_F(DateBox, WritingConteudoStoresTheStoredFormOrRefusesANonDate)
{
    // An ISO date is accepted and stored as 05-12-2024, and "abc" records one message and clears
    // the box. Writing an empty text afterwards clears the box without a message, since the count
    // stays at 1.
    box().setConteudo(u"2024-12-05"_s);
    EXPECT_EQ(box().Conteudo(), u"05-12-2024"_s);
    EXPECT_EQ(text()->text(), u"05-Dez-2024"_s);
    EXPECT_TRUE(host.sink.empty());

    box().setConteudo(u"abc"_s);
    EXPECT_EQ(host.sink.count(), 1);
    EXPECT_EQ(box().Conteudo(), QString());
    EXPECT_EQ(text()->text(), QString());

    box().setConteudo(u"05-12-2024"_s);
    box().setConteudo(QString());
    EXPECT_EQ(host.sink.count(), 1);
    EXPECT_EQ(box().Conteudo(), QString());
}

TEST_F(DateBox, DataSysShowsTodayEachTimeTheControlIsShown)
{
    // Turning DataSys on stores today from the clock. After a later setConteudo, hiding the
    // control, moving the clock a day on and showing it again replaces the date with the new
    // today.
    box().setDataSys(true);
    EXPECT_EQ(box().Conteudo(), u"15-03-2024"_s);
    EXPECT_EQ(text()->text(), u"15-Mar-2024"_s);
    box().setConteudo(u"01-01-2024"_s);
    box().hide();
    clock.advanceDays(1);
    box().show();
    EXPECT_EQ(box().Conteudo(), u"16-03-2024"_s);
    EXPECT_EQ(text()->text(), u"16-Mar-2024"_s);
}

TEST_F(DateBox, LongDateWritesTheDateInWordsAndFailsWithoutOne)
{
    // LongData writes the day, the month name and the year in Portuguese words, and throws
    // lv::RaisedError when there is no date.
    box().setConteudo(u"01-01-2025"_s);
    EXPECT_EQ(box().LongData(), u"01 de Janeiro de 2025"_s);
    box().setConteudo(QString());
    EXPECT_THROW(box().LongData(), lv::RaisedError);
}

TEST_F(DateBox, PropertiesAreSavedWithoutDefaultsAndLoadedThroughTheirWrites)
{
    MemoryPropertyStore store;
    PropertyBag bag(store);
    box().WriteProperties(bag);
    EXPECT_EQ(store.size(), 1); // the font alone is always written
    EXPECT_TRUE(store.contains(u"Fonte"_s));

    // Conteudo, Enabled and the 15-point font now differ from their defaults and are written; the
    // key is found as conteudo because lookup ignores case.
    box().setConteudo(u"05-12-2024"_s);
    box().setEnabled(false);
    QFont font = box().Fonte();
    font.setPointSize(15);
    box().setFonte(font);
    box().WriteProperties(bag);
    EXPECT_EQ(store.find(u"conteudo"_s), u"05-12-2024"_s);

    // Keys written in another case load alike; loading runs the writes.
    MemoryPropertyStore other;
    // The Conteudo stored here is in ISO form, and the write that loading runs turns it into
    // 05-12-2024.
    other.put(u"CONTEUDO"_s, u"2024-12-05"_s);
    other.put(u"enabled"_s, u"False"_s);
    other.put(u"FONTE"_s, font.toString());
    QDatas loaded(&host.window);
    loaded.ReadProperties(PropertyBag(other));
    EXPECT_EQ(loaded.Conteudo(), u"05-12-2024"_s);
    EXPECT_FALSE(loaded.Enabled());
    EXPECT_FALSE(loaded.findChild<QLineEdit*>(u"Text1"_s)->isEnabled());
    EXPECT_EQ(loaded.Fonte().pointSize(), 15);
}

TEST_F(DateBox, DataSysWithoutAStoredDateIsEmptiedByLoadingAndTodayComesBackOnShow)
{
    MemoryPropertyStore store;
    // Loading DataSys True with no Conteudo leaves the date empty, and showing the control then
    // fills in today from the clock.
    store.put(u"DataSys"_s, u"True"_s);
    auto* loaded = new QDatas(&host.window);
    loaded->ReadProperties(PropertyBag(store));
    EXPECT_TRUE(loaded->DataSys());
    EXPECT_EQ(loaded->Conteudo(), QString());
    loaded->show();
    EXPECT_EQ(loaded->Conteudo(), u"15-03-2024"_s);
}

TEST_F(DateBox, ADisabledBoxTakesNoKeysNorSteps)
{
    // While disabled, the text box takes no typed 7, and the spin click leaves the date unchanged.
    box().setConteudo(u"05-03-2024"_s);
    box().setEnabled(false);
    lv::test::typeText(text(), u"7"_s);
    QTest::mouseClick(spin("up"), Qt::LeftButton);
    EXPECT_EQ(box().Conteudo(), u"05-03-2024"_s);
    EXPECT_FALSE(text()->isEnabled());
}

TEST_F(DateBox, NeverLowerThanOneTextBox)
{
    // A requested height of 5 is raised to 21 pixels, the height of one text box, and the text box
    // and the UpDown1 buttons share the whole width.
    box().resize(box().width(), 5);
    EXPECT_EQ(box().height(), 21); // 315 twips at 96 dpi
    EXPECT_EQ(text()->height(), 21);
    EXPECT_EQ(text()->width() + box().findChild<lv::controls::UpDownButtons*>(u"UpDown1"_s)->width(),
              box().width());
}
