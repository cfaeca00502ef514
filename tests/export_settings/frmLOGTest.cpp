/*
 * Tests the event-history window frmLOG through HistoryWindowTest. SetUp writes two records of an
 * earlier day for another user, then logs a login and a criteria save now through KEL::GravaLog,
 * so the log holds records 1 to 4. The tests check that the window opens on today's date with
 * today's rows, searches by date and by the start of the event text, and logs each search as an
 * event itself. They also check how the key filter treats the date and event boxes, and that a
 * failed search shows an error box and an empty list.
 */
#include "export_settings/ui/frmLOG.h"

#include "HistoryWindowTestSupport.h"
#include "platform/Clock.h"
#include "platform/MousePointer.h"
#include "session/KEL.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/ui/ListView.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using lv::test::listRows;

namespace {

class frmLOGTest : public lv::test::HistoryWindowTest {
protected:
    void SetUp() override
    {
        HistoryWindowTest::SetUp();
        // Entries of an earlier day, then a login and a criteria save now.
        addLogRow(u"outro"_s, u"2024-03-05"_s, u"09:00:00"_s, u"Entrada no Aplicativo "_s);
        addLogRow(u"outro"_s, u"2024-03-05"_s, u"09:30:00"_s, u"Actualização de Configurações Gerais "_s);
        // GravaLog is passed the text without a trailing space, yet the listed events end with
        // one, so the stored text gains a space.
        KEL::GravaLog(u"Entrada no Aplicativo"_s);
        KEL::GravaLog(u"Actualização de Filtros de Produtos"_s);
    }

    static lv::ListViewModel& list(const frmLOG* window)
    {
        return control<lv::ListView>(window, u"lvwLog"_s)->list();
    }

    // Collects column 4, the event text, of each listed row. QStringList::value gives an empty
    // string for a row too short to have that column.
    static QStringList listedEvents(const frmLOG* window)
    {
        QStringList events;
        for (const QStringList& row : listRows(list(window)))
            events << row.value(4);
        return events;
    }

    // Today's date in the dd-MM-yyyy form the date box and the Data column use.
    const QString today = QDate::currentDate().toString(u"dd-MM-yyyy"_s);
};

TEST_F(frmLOGTest, OpensOnTodaysEventsAndItsOwnSearchShowsInTheNext)
{
    frmLOG* window = open<frmLOG>();

    EXPECT_EQ(window->windowTitle(), u"Histório de Eventos"_s);
    EXPECT_EQ(control<QLineEdit>(window, u"txtData"_s)->text(), today);
    EXPECT_EQ(control<QLineEdit>(window, u"txtEvento"_s)->text(), QString());
    const lv::ListViewModel& events = list(window);
    const QStringList captions = {u"Nº Registo"_s, u"Data"_s, u"Hora"_s, u"Utilizador"_s, u"Evento"_s};
    ASSERT_EQ(events.columnHeaderCount(), 5);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(events.columnHeader(c).Text, captions[c]);
    EXPECT_EQ(events.columnHeader(2).Alignment, lv::ListColumnAlignment::Center);

    const QList<QStringList> rows = listRows(events);
    ASSERT_EQ(rows.size(), 2);
    static const QRegularExpression time(u"^\\d\\d:\\d\\d:\\d\\d$"_s);
    const QString written[] = {u"Entrada no Aplicativo "_s, u"Actualização de Filtros de Produtos "_s};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        // Today's two records are numbers 3 and 4, since SetUp's earlier rows take 1 and 2.
        EXPECT_EQ(rows[r][0], QString::number(r + 3));
        EXPECT_EQ(rows[r][1], today);
        EXPECT_TRUE(time.match(rows[r][2]).hasMatch()) << rows[r][2].toStdString();
        EXPECT_EQ(rows[r][3], u"lumivart"_s);
        EXPECT_EQ(rows[r][4], written[r]);
    }
    // The last listed row is the one selected after a load.
    EXPECT_EQ(events.selectedRow(), 1);
    const QString search = u"Pesquisa de Registos no Histórico de Eventos ("_s + today + u") "_s;
    // Opening runs a search that logs itself, with today's date in parentheses and a trailing
    // space. The refresh below then lists that entry third and selects it.
    EXPECT_EQ(loggedEvents().last(), search);

    click(window, u"cmdRefresh"_s);
    EXPECT_EQ(listedEvents(window), (QStringList{written[0], written[1], search}));
    EXPECT_EQ(events.selectedRow(), 2);
    EXPECT_TRUE(sink.empty());
}

TEST_F(frmLOGTest, SearchesByTheBeginningOfTheEventTypedOnAnyDayOrOnOne)
{
    frmLOG* window = open<frmLOG>();
    auto* txtData = control<QLineEdit>(window, u"txtData"_s);
    auto* txtEvento = control<QLineEdit>(window, u"txtEvento"_s);

    // An empty date searches every day, and the event text matches as a prefix. Rows from both
    // days that begin with Actualização are found, and the logged search names only the event.
    txtData->clear();
    txtEvento->setFocus();
    type(txtEvento, u"Actualização"_s);
    click(window, u"cmdRefresh"_s);
    EXPECT_EQ(listedEvents(window), (QStringList{u"Actualização de Configurações Gerais "_s,
                                                 u"Actualização de Filtros de Produtos "_s}));
    EXPECT_EQ(loggedEvents().last(), u"Pesquisa de Registos no Histórico de Eventos (Actualização) "_s);

    txtData->setText(u"05-03-2024"_s);
    txtEvento->setText(u"Entrada"_s);
    click(window, u"cmdRefresh"_s);
    EXPECT_EQ(listRows(list(window)),
              (QList<QStringList>{{u"1"_s, u"05-03-2024"_s, u"09:00:00"_s, u"outro"_s, u"Entrada no Aplicativo "_s}}));
    // When both are given, the logged search joins date and event with two spaces.
    EXPECT_EQ(loggedEvents().last(), u"Pesquisa de Registos no Histórico de Eventos (05-03-2024  Entrada) "_s);
    EXPECT_TRUE(sink.empty());
}

TEST_F(frmLOGTest, KeysGoThroughTheKeyFilter)
{
    // Fixes the clock at 20 March 2024, so the typed 0503 is completed with the year 2024.
    const lv::clock::ScopedTestClock clock(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    frmLOG* window = open<frmLOG>();
    auto* txtData = control<QLineEdit>(window, u"txtData"_s);
    auto* txtEvento = control<QLineEdit>(window, u"txtEvento"_s);

    // Enter leaves the date box for the next box, which completes the date.
    txtData->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(txtData, u"0503"_s);
    QTest::keyClick(txtData, Qt::Key_Return);
    EXPECT_EQ(txtData->text(), u"05-03-2024"_s);
    EXPECT_TRUE(txtEvento->hasFocus());

    // The key filter turns the typed apostrophe into a backtick.
    QTest::keyClicks(txtEvento, u"d'x"_s);
    EXPECT_EQ(txtEvento->text(), u"d`x"_s);
}

TEST_F(frmLOGTest, AFailedSearchShowsItsBox)
{
    frmLOG* window = open<frmLOG>();
    // The table is dropped after opening, so the first load succeeds and only the refresh fails.
    run(u"drop table LUMIVART_Log"_s);

    click(window, u"cmdRefresh"_s);

    ASSERT_EQ(sink.count(), 1);
    // A failed read shows the same Falha na Gravação box as a failed write, the list ends empty
    // and the pointer is back to normal.
    EXPECT_EQ(sink.last().title, u"Falha na Gravação"_s);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    EXPECT_TRUE(sink.last().text.contains(u"\r\n"_s));
    EXPECT_EQ(list(window).itemCount(), 0);
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
}

} // namespace
