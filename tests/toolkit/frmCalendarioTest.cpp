/*
 * Drives frmCalendario::Calendario, the modal date picker, through ScopedDialogHandler: each test
 * opens it with some given text, acts on the dialog and its MthCalendario widget as a user would,
 * and checks the text returned. The fixture fixes the clock at 15 March 2024 and the calculation
 * year at 2024, which decide the day the picker opens on and its lowest selectable day. The
 * calculation year lives in the shared ParametrosGerais state, so it is cleared after each test.
 */
#include "toolkit/ui/frmCalendario.h"

#include "platform/Clock.h"
#include "platform/ui/DialogSeam.h"
#include "toolkit/SessionState.h"
#include "toolkit/ui/ControlArray.h"
#include "toolkit/ui/ControlFrames.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The company's calculation year is 2024 and today is 15 March 2024.
class frmCalendarioTest : public ::testing::Test {
protected:
    void SetUp() override { ParametrosGerais().gstrAnoCalculo = u"2024"_s; }
    void TearDown() override { ParametrosGerais().gstrAnoCalculo.clear(); }

    // Opens the picker and lets `act` use it as a user would.
    QString pick(const QString& given, const std::function<void(QDialog&, QCalendarWidget&)>& act,
                 const QString& title = {})
    {
        // The handler runs while the picker is shown; after act, it returns the picker's own
        // result code.
        lv::ScopedDialogHandler handler([&](QDialog& picker) {
            // The pointer from findChild is dereferenced unchecked, so the picker must hold a
            // calendar named MthCalendario.
            act(picker, *picker.findChild<QCalendarWidget*>(u"MthCalendario"_s));
            return picker.result();
        });
        return frmCalendario::Calendario(given, title);
    }

    static void press(QDialog& picker, const QString& button)
    {
        picker.findChild<QPushButton*>(button)->click();
    }

    // As a member, the scoped clock is set when the fixture is built, before the test body, and
    // undone when the fixture is destroyed.
    lv::clock::ScopedTestClock m_clock{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
};

TEST_F(frmCalendarioTest, OpensOnTheGivenDateAndReturnsTheChoiceAsDayMonthYear)
{
    // Both day-month-year and year-month-day text open on that day; blank or whitespace-only text
    // opens on today, 15 March 2024.
    const struct {
        QString given;
        QDate opensOn;
    } cases[] = {
        {u"05-02-2024"_s, QDate(2024, 2, 5)},
        {u"2024-11-30"_s, QDate(2024, 11, 30)},
        {u""_s, QDate(2024, 3, 15)},
        {u"   "_s, QDate(2024, 3, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        QDate shown;
        const QString result = pick(c.given, [&](QDialog& picker, QCalendarWidget& calendar) {
            shown = calendar.selectedDate();
            press(picker, u"cmdSelecionar"_s);
        });
        EXPECT_EQ(shown, c.opensOn);
        // The result is written day-month-year even when the given text was year-month-day.
        EXPECT_EQ(result, c.opensOn.toString(u"dd-MM-yyyy"));
    }
}

TEST_F(frmCalendarioTest, ResultIsDayMonthYearWhateverTheLocale)
{
    // Under US conventions 07-04-2024 reads as July 4, so a format that followed the locale would
    // swap day and month.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString result = pick(u"07-04-2024"_s, [](QDialog& picker, QCalendarWidget&) {
        press(picker, u"cmdSelecionar"_s);
    });
    // Restored right after the pick, so the US locale does not outlive this test.
    QLocale::setDefault(previous);
    EXPECT_EQ(result, u"07-04-2024"_s);
}

TEST_F(frmCalendarioTest, RefusesDaysBeforeTheCalculationYear)
{
    QDate lowest;
    // Both the given day in 2023 and the 31 December 2023 the test then tries to select lie below
    // the lowest day; the chosen day comes out as 1 January 2024.
    const QString result = pick(u"15-06-2023"_s, [&](QDialog& picker, QCalendarWidget& calendar) {
        lowest = calendar.minimumDate();
        calendar.setSelectedDate(QDate(2023, 12, 31));
        press(picker, u"cmdSelecionar"_s);
    });
    EXPECT_EQ(lowest, QDate(2024, 1, 1));
    EXPECT_EQ(result, u"01-01-2024"_s);

    // The second pick runs under a blank calculation year; TearDown clears it again in any case.
    ParametrosGerais().gstrAnoCalculo.clear();
    pick(u""_s, [&](QDialog& picker, QCalendarWidget& calendar) {
        lowest = calendar.minimumDate();
        press(picker, u"cmdCancelar"_s);
    });
    EXPECT_EQ(lowest, QDate(1753, 1, 1)); // a blank year sets no bound
}

TEST_F(frmCalendarioTest, CancelledOrClosedReturnsTheGivenTextUnchanged)
{
    const std::function<void(QDialog&, QCalendarWidget&)> ways[] = {
        [](QDialog& picker, QCalendarWidget&) { press(picker, u"cmdCancelar"_s); },
        [](QDialog& picker, QCalendarWidget&) { picker.close(); },
    };
    // Each given text, blank and the non-date "12" included, must come back exactly as given, with
    // no trimming or reformatting.
    for (const QString& given : {u""_s, u"   "_s, u"12"_s, u"10-02-2024"_s}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(given.toStdString());
            EXPECT_EQ(pick(given, way), given);
        }
    }
}

TEST_F(frmCalendarioTest, EscDoesNotCloseThePicker)
{
    bool stillUp = false;
    const QString result = pick(u"12"_s, [&](QDialog& picker, QCalendarWidget& calendar) {
        // Esc goes both to the calendar, which has focus inside the picker, and to the dialog
        // itself, so neither route may close it.
        QTest::keyClick(&calendar, Qt::Key_Escape);
        QTest::keyClick(&picker, Qt::Key_Escape);
        stillUp = picker.isVisible();
        press(picker, u"cmdSelecionar"_s);
    });
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(result, u"01-01-2024"_s); // "12" is no date: the picker stays on its lowest day
}

TEST_F(frmCalendarioTest, ClickingADayAndPressingEnterTakesIt)
{
    const QString result = pick(u""_s, [](QDialog& picker, QCalendarWidget& calendar) {
        // qt_calendar_calendarview is the QTableView inside QCalendarWidget that shows the days;
        // clicking its cell also exercises the focus move that follows a click.
        auto* days = calendar.findChild<QTableView*>(u"qt_calendar_calendarview"_s);
        ASSERT_NE(days, nullptr);
        QModelIndex twentieth;
        // The first cell reading 20 is 20 March: March 2024 starts on a Friday, so the February
        // days shown before it are all after the 20th, and the outer loop stops once a row holds
        // the match.
        for (int row = 0; row < days->model()->rowCount() && !twentieth.isValid(); ++row) {
            for (int column = 0; column < days->model()->columnCount(); ++column) {
                const QModelIndex cell = days->model()->index(row, column);
                if (cell.data().toString() == u"20"_s)
                    twentieth = cell;
            }
        }
        ASSERT_TRUE(twentieth.isValid());
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(twentieth).center());
        // After the click, focus is on cmdSelecionar, so Return presses it.
        EXPECT_EQ(picker.focusWidget(), picker.findChild<QPushButton*>(u"cmdSelecionar"_s));
        QTest::keyClick(picker.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, u"20-03-2024"_s);
}

TEST_F(frmCalendarioTest, TitleIsTheGivenNameUnlessBlank)
{
    const struct {
        QString given;
        QString title;
    } cases[] = {
        {u""_s, u"Calendário"_s},
        {u"   "_s, u"Calendário"_s},
        {u"Defina a data para envio de dados."_s, u"Defina a data para envio de dados."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        QString title;
        pick(u""_s, [&](QDialog& picker, QCalendarWidget&) {
            title = picker.windowTitle();
            press(picker, u"cmdCancelar"_s);
        }, c.given);
        EXPECT_EQ(title, c.title);
    }
}

TEST_F(frmCalendarioTest, EachCallStartsWithoutTheEarlierChoice)
{
    pick(u""_s, [](QDialog& picker, QCalendarWidget&) { press(picker, u"cmdSelecionar"_s); });
    EXPECT_EQ(pick(u"01-02-2024"_s, [](QDialog& picker, QCalendarWidget&) { picker.close(); }), u"01-02-2024"_s);
}

TEST_F(frmCalendarioTest, MonthViewIsFramed)
{
    pick(u""_s, [](QDialog& picker, QCalendarWidget& calendar) {
        // Shape and Lines are control arrays looked up by name and index; Shape(1) must be visible
        // and sit 2 pixels above the calendar's top edge, while Shape(2) and Lines(2) need only
        // exist.
        const auto* topCap = lv::ui::arrayMember<lv::ui::FrameShape>(picker, u"Shape"_s, 1);
        ASSERT_NE(topCap, nullptr);
        EXPECT_TRUE(topCap->isVisible());
        EXPECT_EQ(topCap->geometry().top(), calendar.geometry().top() - 2);
        EXPECT_NE(lv::ui::arrayMember<lv::ui::FrameShape>(picker, u"Shape"_s, 2), nullptr);
        EXPECT_NE(lv::ui::arrayMember<lv::ui::FrameLine>(picker, u"Lines"_s, 2), nullptr);
        press(picker, u"cmdCancelar"_s);
    });
}

} // namespace
