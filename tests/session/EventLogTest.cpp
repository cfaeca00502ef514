/*
 * Tests KEL::GravaLog, which writes one event row into the LUMIVART_Log table of the session's
 * company database through a connection of its own. The fixture sets up the session before each
 * test, so the row's user, date and time come from the session and the server. The tests cover a
 * failed connection, which shows the opener's box, a missing table, which gets made, an insert
 * that still fails, which is passed over silently, and writing while gConnLocal is reading. The
 * last test uses a TdsListener to capture the exact values sent.
 */
#include "session/KEL.h"

#include "SessionTestSupport.h"
#include "TdsListener.h"
#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/SessionState.h"

#include <QDate>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class EventLogWriting : public lv::test::SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        setSession();
    }
};

TEST_F(EventLogWriting, WritesWhoTheEventAndTheServersDateAndTime)
{
    lv::test::createLogTable(fixture, u"Mestrano0001"_s);
    // The workstation's clock plays no part.
    const lv::clock::ScopedTestClock wrongClock(QDateTime(QDate(2001, 1, 1), QTime(3, 4, 5)));
    // Reading the date before and after the writes lets a run that crosses midnight still pass.
    const QDate before = QDate::currentDate();

    const QString events[] = {u"Entrada no Aplicativo"_s, u"Actualização d'Filtros"_s, QString(), u"  "_s};
    for (const QString& event : events)
        KEL::GravaLog(event);

    const QDate after = QDate::currentDate();
    const QList<lv::test::LogRow> rows = lv::test::logRows(fixture, u"Mestrano0001"_s);
    ASSERT_EQ(rows.size(), 4);
    // Each event is stored with one blank appended: an empty event becomes " " and two blanks
    // become three.
    const QString written[] = {u"Entrada no Aplicativo "_s, u"Actualização d'Filtros "_s, u" "_s, u"   "_s};
    // The time must be 24-hour HH:mm:ss, for example 09:41:07; 24:00:00 does not match.
    static const QRegularExpression time(u"^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"_s);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].utilizador, u"lumivart"_s);
        EXPECT_EQ(rows[i].evento, written[i]);
        EXPECT_TRUE(rows[i].data == before.toString(u"yyyy-MM-dd"_s) || rows[i].data == after.toString(u"yyyy-MM-dd"_s))
            << rows[i].data.toStdString();
        EXPECT_TRUE(time.match(rows[i].hora).hasMatch()) << rows[i].hora.toStdString();
    }
    EXPECT_TRUE(sink.empty());
}

TEST_F(EventLogWriting, AConnectionThatFailsWritesNothing)
{
    lv::test::createLogTable(fixture, u"Mestrano0001"_s);
    // A wrong session password makes the log connection fail. The local opener's box appears with
    // the server's number 18456, and no row is written.
    Sessao().gstrPassword = u"wrong"_s;
    KEL::GravaLog(u"Entrada no Aplicativo"_s);

    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().title, u"Ligação à Base de Dados ("_s + fixture.server() + u") Abrir Ligação"_s);
    EXPECT_TRUE(sink.last().text.startsWith(u"18456\r\n"_s));
    EXPECT_TRUE(lv::test::logRows(fixture, u"Mestrano0001"_s).isEmpty());
}

// createLogTable is not called here, so GravaLog has to make the table before it writes the first
// row.
TEST_F(EventLogWriting, TheFirstEntryOfACompanyMakesTheLogTable)
{
    // A company whose own tables are not made yet.
    KEL::GravaLog(u"Entrada no Aplicativo"_s);
    EXPECT_TRUE(sink.empty());
    const QList<lv::test::LogRow> rows = lv::test::logRows(fixture, u"Mestrano0001"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].evento, u"Entrada no Aplicativo "_s);
}

TEST_F(EventLogWriting, AnInsertThatStillFailsIsPassedOverSilently)
{
    // A log table the entry cannot go into even with its columns added.
    lv::test::execute(fixture, u"Mestrano0001"_s, u"create table LUMIVART_Log (Obrigatorio int not null)"_s);
    KEL::GravaLog(u"Saida do Aplicativo"_s);
    EXPECT_TRUE(sink.empty());
    EXPECT_TRUE(lv::test::logRows(fixture, u"Mestrano0001"_s).isEmpty());
}

// A recordset is left open on gConnLocal. The log write must not disturb it, so moveNext still
// works afterwards.
TEST_F(EventLogWriting, WritesWhileTheMainConnectionIsReading)
{
    lv::test::createLogTable(fixture, u"Mestrano0001"_s);
    ASSERT_TRUE(gConnLocal().open({fixture.server(), u"Mestrano0001"_s, fixture.login(), lv::db::Authentication::Sql,
                                   120, 60},
                                  fixture.password()));
    lv::db::Recordset products = gConnLocal().select(u"Select Codigo from Produtos"_s);
    ASSERT_FALSE(products.eof());

    KEL::GravaLog(u"Saida do Aplicativo"_s);
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(lv::test::logRows(fixture, u"Mestrano0001"_s).size(), 1);
    EXPECT_TRUE(products.moveNext());
}

// SQL Server keeps a character its company's code page (1252) lacks as "?",
// as it converts any Unicode text into a varchar: the entry is written so,
// where the program refused to send it and the entry was lost.
TEST_F(EventLogWriting, OnSqlServerACharacterTheCodePageLacksIsWrittenAsAQuestionMark)
{
    // The listener answers every request with an empty result, and the session's server is pointed
    // at it, so the statements sent can be read back.
    lv::test::TdsListener listener([](const lv::test::TdsRequest&) { return std::optional<lv::test::TdsResult>(); });
    Sessao().gstrServidor = lv::test::listenerServer(listener);
    Sessao().gstrLogin = u"lumivart"_s;
    const struct {
        QString event;
        QString written;
    } cases[] = {
        {u"Equivalência não copiada: CodigoNacional \"50\u03A901\""_s,
         u"Equivalência não copiada: CodigoNacional \"50?01\" "_s},
        {u"Actualização de Filtros de Produtos (ç, ã, é, €)"_s, u"Actualização de Filtros de Produtos (ç, ã, é, €) "_s},
        {u"Sem \U0001F600 emoji"_s, u"Sem ?? emoji "_s},
    };
    for (const auto& c : cases)
        KEL::GravaLog(c.event);
    listener.stop();
    QStringList written;
    // Only the log inserts with two values are kept; the second value is the event text.
    for (const lv::test::TdsRequest& r : listener.requests()) {
        if (r.statement.startsWith(u"Insert Into LUMIVART_Log"_s) && r.values.size() == 2)
            written << r.values[1];
    }
    QStringList expected;
    for (const auto& c : cases)
        expected << c.written;
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(sink.empty());
}

} // namespace
