/*
 * Tests the request-history window against a seeded request table. Each test opens the window
 * through the history fixture and drives it with clicks, key presses and a scripted date picker.
 * It then checks the list contents, the table rows, the event log and the messages captured by the
 * fixture's sink. The picker is answered by a ScopedDialogHandler that must already exist when the
 * click that opens it happens. Tests that expect no error end by checking that the sink is empty.
 */
#include "export_settings/ui/frmPedidos.h"

#include "HistoryWindowTestSupport.h"
#include "platform/Clock.h"
#include "platform/MousePointer.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/ui/ListView.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using lv::test::listRows;

namespace {

class frmPedidosTest : public lv::test::HistoryWindowTest {
protected:
    void SetUp() override
    {
        HistoryWindowTest::SetUp();
        // Three requests dated 5, 6 and 7 March 2024 with states 1, 2 and 0. The listing test
        // shows the caption each state number gets.
        addRequestRow(u"diario20240305"_s, u"2024-03-05"_s, 1);
        addRequestRow(u"diario20240306"_s, u"2024-03-06"_s, 2);
        addRequestRow(u"diario20240307"_s, u"2024-03-07"_s, 0);
    }

    // Finds the list control by its object name and returns its model, so renaming the control
    // breaks every test here.
    static lv::ListViewModel& list(const frmPedidos* window)
    {
        return control<lv::ListView>(window, u"lvwPedidos"_s)->list();
    }

    // Column 2 holds the request's file name, so this yields only the names in display order, for
    // comparing search results.
    static QStringList listedNames(const frmPedidos* window)
    {
        QStringList names;
        for (const QStringList& row : listRows(list(window)))
            names << row.value(2);
        return names;
    }

    // Answers the date picker: `act` gets it as a user would.
    static lv::ScopedDialogHandler answerPicker(const std::function<void(QDialog&)>& act)
    {
        // The handler returns whatever result the picker holds after `act`. So a cancel or a close
        // ends as a rejection, just as it would for the window with a real user.
        return lv::ScopedDialogHandler([act](QDialog& picker) {
            act(picker);
            return picker.result();
        });
    }

    // When `title` is given, it receives the picker's window title before any selection, so tests
    // can check the caption each caller sets.
    static std::function<void(QDialog&)> choose(QDate date, QString* title = nullptr)
    {
        return [date, title](QDialog& picker) {
            if (title)
                *title = picker.windowTitle();
            // Sets the date and then presses the select button. findChild returns null if either
            // object name is absent.
            picker.findChild<QCalendarWidget*>(u"MthCalendario"_s)->setSelectedDate(date);
            picker.findChild<QPushButton*>(u"cmdSelecionar"_s)->click();
        };
    }
};

TEST_F(frmPedidosTest, OpensListingEveryRequestWithItsState)
{
    // Opening runs one search with no date filter, which is the single log entry checked at the
    // end.
    const frmPedidos* window = open<frmPedidos>();

    EXPECT_EQ(window->windowTitle(), u"Histório de Pedidos efectuados pela KEL"_s);
    const lv::ListViewModel& requests = list(window);
    const QStringList captions = {u"Nº Registo"_s, u"Data"_s, u"Pedido (Ficheiro)"_s, u"Estado"_s};
    ASSERT_EQ(requests.columnHeaderCount(), 4);
    double rowWidth = 0;
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(requests.columnHeader(c).Text, captions[c]);
        rowWidth += requests.columnHeader(c).Width;
    }
    // The register-number column has zero width: its values are in every row but hidden.
    EXPECT_EQ(requests.columnHeader(0).Width, 0);
    // The date column shows a whole date in this font; the row keeps its width.
    const auto* view = control<lv::ListView>(window, u"lvwPedidos"_s);
    EXPECT_GE(lv::twips::toPixelsX(requests.columnHeader(1).Width),
              view->fontMetrics().horizontalAdvance(u"05-03-2024"_s));
    // The widths are in twips, as the pixel conversion above shows. Their sum is fixed, so
    // widening the date column must come out of another column.
    EXPECT_EQ(rowWidth, 9700);
    const QList<QStringList> expected = {
        {u"1"_s, u"05-03-2024"_s, u"diario20240305"_s, u"Pedido processado"_s},
        {u"2"_s, u"06-03-2024"_s, u"diario20240306"_s, u"Pedido fora do enquadramento das configurações "_s},
        {u"3"_s, u"07-03-2024"_s, u"diario20240307"_s, u"Pedido Não processado"_s},
    };
    EXPECT_EQ(listRows(requests), expected);
    // Row index 2, the last of the three, is selected after opening.
    EXPECT_EQ(requests.selectedRow(), 2);
    EXPECT_FALSE(requests.Checkboxes());
    // The empty parentheses show that the search ran without a date.
    EXPECT_EQ(loggedEvents(), QStringList{u"Pesquisa de Registos no Histórico de Pedidos () "_s});
    EXPECT_TRUE(sink.empty());
}

TEST_F(frmPedidosTest, AddingARequestForAPickedDateAddsOneRowAndOneEntry)
{
    frmPedidos* window = open<frmPedidos>();
    QString title;
    {
        // The handler lives only for this block. calls() shows the click opened exactly one
        // picker.
        const lv::ScopedDialogHandler picker = answerPicker(choose(QDate(2024, 3, 5), &title));
        click(window, u"cmdAdicionarPedido"_s);
        EXPECT_EQ(picker.calls(), 1);
    }

    EXPECT_EQ(title, u"Defina a data para envio de dados."_s);
    // The new row gets register number 4, the picked date in ISO form, a name built from that
    // date, and processed flag 0, which is listed as "Pedido Não processado".
    EXPECT_EQ(rows(u"select Pedido,Data,Processado from LUMIVART_Pedidos where NumRegisto=4"_s),
              (QList<QStringList>{{u"diario20240305"_s, u"2024-03-05"_s, u"0"_s}}));
    EXPECT_EQ(rows(u"select count(*) from LUMIVART_Pedidos"_s).value(0).value(0), u"4"_s);
    const QStringList expectedLog = {
        u"Pesquisa de Registos no Histórico de Pedidos () "_s,
        u"Adiconou Pedido no Histórico de Pedidos (05-03-2024) "_s,
        u"Pesquisa de Registos no Histórico de Pedidos () "_s,
    };
    // Adding logs the date as dd-MM-yyyy and then runs a fresh unfiltered search, hence the second
    // search entry.
    EXPECT_EQ(loggedEvents(), expectedLog);
    const lv::ListViewModel& requests = list(window);
    ASSERT_EQ(requests.itemCount(), 4);
    EXPECT_EQ(listRows(requests).last(),
              (QStringList{u"4"_s, u"05-03-2024"_s, u"diario20240305"_s, u"Pedido Não processado"_s}));
    // The row just added, at index 3, becomes the selection.
    EXPECT_EQ(requests.selectedRow(), 3);
    EXPECT_TRUE(sink.empty());
}

TEST_F(frmPedidosTest, ACancelledOrClosedPickerAddsAndLogsNothing)
{
    frmPedidos* window = open<frmPedidos>();
    // The two ways out of the picker other than the select button: the cancel button and closing
    // the dialog.
    const std::function<void(QDialog&)> ways[] = {
        [](QDialog& picker) { picker.findChild<QPushButton*>(u"cmdCancelar"_s)->click(); },
        [](QDialog& picker) { picker.close(); },
    };
    for (const auto& way : ways) {
        const lv::ScopedDialogHandler picker = answerPicker(way);
        click(window, u"cmdAdicionarPedido"_s);
        EXPECT_EQ(picker.calls(), 1);
    }
    // The count is still 3 and only the opening search is logged: a rejected picker causes no
    // insert, no log line and no refresh.
    EXPECT_EQ(rows(u"select count(*) from LUMIVART_Pedidos"_s).value(0).value(0), u"3"_s);
    EXPECT_EQ(loggedEvents().size(), 1);
    EXPECT_TRUE(sink.empty());
}

TEST_F(frmPedidosTest, TheCalendarFillsTheDateBoxAndTheSearchKeepsToThatDate)
{
    frmPedidos* window = open<frmPedidos>();
    auto* txtData = control<QLineEdit>(window, u"txtData"_s);
    QString title;
    {
        const lv::ScopedDialogHandler picker = answerPicker(choose(QDate(2024, 3, 6), &title));
        // The calendar is a label, so it is reached by a mouse click rather than a button click.
        QTest::mouseClick(control<QLabel>(window, u"imgCalendar"_s), Qt::LeftButton);
        EXPECT_EQ(picker.calls(), 1);
    }
    // On this path the picker keeps the title "frmPedidos", unlike the add path, which sets its
    // own prompt.
    EXPECT_EQ(title, u"frmPedidos"_s);
    EXPECT_EQ(txtData->text(), u"06-03-2024"_s);
    // Focus goes back to the date box after picking.
    EXPECT_EQ(area.focusWidget(), txtData);

    click(window, u"cmdRefresh"_s);
    // The search filters on the box's date, so only the 6 March request is listed.
    EXPECT_EQ(listedNames(window), QStringList{u"diario20240306"_s});
    EXPECT_EQ(loggedEvents().last(), u"Pesquisa de Registos no Histórico de Pedidos (06-03-2024) "_s);
    EXPECT_TRUE(sink.empty());
}

TEST_F(frmPedidosTest, ATypedDateIsCompletedBeforeTheSearchReadsIt)
{
    // The frozen clock on 20 March 2024 supplies the missing month and year when a typed date is
    // completed.
    const lv::clock::ScopedTestClock clock(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    frmPedidos* window = open<frmPedidos>();
    auto* txtData = control<QLineEdit>(window, u"txtData"_s);

    // The focus moving to the button completes it.
    txtData->setFocus();
    QCoreApplication::processEvents();
    // "0503" gives day 5 and month 3; with the clock's year it becomes 05-03-2024 once the focus
    // leaves.
    QTest::keyClicks(txtData, u"0503"_s);
    click(window, u"cmdRefresh"_s);
    EXPECT_EQ(txtData->text(), u"05-03-2024"_s);
    EXPECT_EQ(listedNames(window), QStringList{u"diario20240305"_s});

    // An access key clicks without moving the focus: the handler completes it.
    txtData->setFocus();
    txtData->setText(u"07"_s);
    // "07" gives only the day, so both month and year come from the clock: 07-03-2024. Alt+A
    // triggers the search, as the listing below shows.
    QTest::keyClick(txtData, Qt::Key_A, Qt::AltModifier);
    // The access key's click comes after a short press animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listedNames(window) == QStringList{u"diario20240307"_s}; }));
    EXPECT_EQ(txtData->text(), u"07-03-2024"_s);
    EXPECT_EQ(loggedEvents().last(), u"Pesquisa de Registos no Histórico de Pedidos (07-03-2024) "_s);

    // A day the month does not have empties the box and says so.
    txtData->setText(u"3102"_s);
    // "3102" asks for 31 February. Moving the focus to the close button runs the check that
    // rejects it.
    control<QPushButton>(window, u"cmdFechar"_s)->setFocus();
    EXPECT_EQ(txtData->text(), QString());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, u"Data Inválida!"_s);
}

TEST_F(frmPedidosTest, FailuresShowTheBoxOfTheirAction)
{
    frmPedidos* window = open<frmPedidos>();
    // With the table gone, every later query fails, so each action's error path runs.
    run(u"drop table LUMIVART_Pedidos"_s);

    click(window, u"cmdRefresh"_s);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().title, u"Refresh"_s);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    // The error text puts the number and the description on either side of a CRLF.
    EXPECT_TRUE(sink.last().text.contains(u"\r\n"_s));

    {
        const lv::ScopedDialogHandler picker = answerPicker(choose(QDate(2024, 3, 5)));
        click(window, u"cmdAdicionarPedido"_s);
    }
    ASSERT_EQ(sink.count(), 2);
    // Each failure box is titled with the name of its action.
    EXPECT_EQ(sink.last().title, u"Adicionar pedido"_s);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    // Only the search the window ran when it opened.
    EXPECT_EQ(loggedEvents().size(), 1);
    // The pointer is back to the default after the failed actions, so no wait cursor is left
    // behind.
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
}

} // namespace
