/*
 * Tests what the main window relies on once a company is entered: the panel texts, prepareCompany
 * and closeSession. openMain fills the session for a company code and opens gConnLocal() on
 * Mestrano plus that code; prepareCompany and closeSession then work through that connection.
 * prepareCompany returns configured as a DbResult, so a read error stays apart from a company
 * without parameters. Its copyNotice holds the text about the equivalence copy, which the window
 * shows itself; the tests check that no box appears and that the event log gets the matching
 * entries.
 */
#include "session/MainWindowSession.h"

#include "FailingRead.h"
#include "SessionTestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/SessionConnections.h"
#include "toolkit/SessionState.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class MainWindowSession : public lv::test::SessionTest {
protected:
    bool openMain(const QString& code)
    {
        setSession(code);
        // The database name is the prefix plus the code: 0001 opens Mestrano0001.
        return gConnLocal().open({fixture.server(), u"Mestrano"_s + code, fixture.login()}, fixture.password());
    }
};

TEST(MainWindowPanels, UserAndClockTexts)
{
    SessaoValues session;
    // An empty session still gives the separator with a space on each side.
    EXPECT_EQ(lv::session::userPanelText(session), u" - "_s);
    session.gstrUtilizador = u"02"_s;
    session.gstrLoginUtilizador = u"lumivart"_s;
    EXPECT_EQ(lv::session::userPanelText(session), u"02 - lumivart"_s);
    // Day-month-year with dashes, then the time, each part padded to two digits.
    EXPECT_EQ(lv::session::clockPanelText(QDateTime(QDate(2024, 1, 5), QTime(7, 8, 9))), u"05-01-2024 07:08:09"_s);
}

TEST_F(MainWindowSession, OnlyACompanyWithParametersIsConfigured)
{
    const struct {
        QString code;
        bool configured;
    } cases[] = {{u"0001"_s, true}, {u"0002"_s, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        ASSERT_TRUE(openMain(c.code));
        const lv::db::DbResult<bool> configured = lv::session::prepareCompany().configured;
        ASSERT_TRUE(configured.ok()) << configured.error().description.toStdString();
        EXPECT_EQ(*configured, c.configured);
        gConnLocal().close();
    }
    // Without a main connection nothing can be read: that is an error, not
    // a company without parameters.
    const lv::db::DbResult<bool> unread = lv::session::prepareCompany().configured;
    ASSERT_FALSE(unread.ok());
    // The error number for the closed main connection; no box is shown for it.
    EXPECT_EQ(unread.error().number, 3704);
    EXPECT_TRUE(sink.empty());
}

TEST_F(MainWindowSession, ClosingTheSessionClosesEveryConnectionAndLogsOnce)
{
    lv::test::createLogTable(fixture, u"Mestrano0001"_s);
    ASSERT_TRUE(openMain(u"0001"_s));
    // The other three connections are opened on the same database so closeSession has to close
    // every one of them.
    for (lv::db::Connection* other : {&gConnContab(), &gConnAux1(), &gConnAux2()})
        ASSERT_TRUE(other->open({fixture.server(), u"Mestrano0001"_s, fixture.login()}, fixture.password()));

    lv::session::closeSession();
    for (lv::db::Connection* connection : {&gConnLocal(), &gConnContab(), &gConnAux1(), &gConnAux2()})
        EXPECT_FALSE(connection->isOpen());
    const QList<lv::test::LogRow> log = lv::test::logRows(fixture, u"Mestrano0001"_s);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].evento, u"Saida do Aplicativo "_s);
    // The session password is still there after closing.
    EXPECT_EQ(Sessao().gstrPassword, fixture.password());
}

// A failed one-time equivalence copy is said once, naming the tables, and is
// in the event log; the company loads as usual, and the next login copies
// again. A row the new table cannot hold is said once too, with its code, and
// every other row is copied: the next login says nothing.
TEST_F(MainWindowSession, AFailedEquivalenceCopyAndACodeItPassedOverAreToldOnceAndLogged)
{
    ASSERT_TRUE(openMain(u"0001"_s));
    QString code;
    {
        // The highest internal code; the failing read below is set to break at that row.
        lv::db::Recordset rs = gConnLocal().select(u"select max(CodigoInterno) from KelEquivalenPro"_s);
        ASSERT_FALSE(rs.eof());
        code = rs.text(0);
    }
    // The code padded with 9s to 17 characters, two past the 15 that CodigoInterno holds; a
    // 4-character code gets 13 nines.
    const QString tooLong = code.leftJustified(17, u'9');
    const struct {
        const char* what;
        QStringList fault;
        QStringList mend;
        QString notice;  // its first line
        QString said;
        qsizetype entries;  // in the event log
    } cases[] = {
        {"a read that fails part way", lv::test::readFailingAtRow(u"KelEquivalenPro"_s, u"CodigoInterno"_s, code),
         {u"drop view KelEquivalenPro"_s, u"alter table KelEquivalenPro__rows rename to KelEquivalenPro"_s},
         u"A cópia das equivalências de KelEquivalenPro para LUMIVART_Equivalencias falhou; é repetida no próximo "
         u"login."_s,
         u"integer overflow"_s, 1},
        {"a code longer than its column",
         {u"insert into KelEquivalenPro (CodigoInterno, CodigoNacional) values ('%1', '1')"_s.arg(tooLong)},
         {},
         u"Equivalências de KelEquivalenPro que LUMIVART_Equivalencias não pode guardar e não foram copiadas: 1 (todas "
         u"no registo de eventos)."_s,
         u"CodigoInterno \"%1\": Os dados seriam truncados: CodigoInterno aceita no máximo 15 caracteres."_s.arg(tooLong),
         1},
        {"the next login", {}, {}, {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& statement : c.fault)
            ASSERT_TRUE(gConnLocal().execute(statement)) << gConnLocal().lastError().description.toStdString();
        const qsizetype logged = lv::test::logRows(fixture, u"Mestrano0001"_s).size();
        const lv::session::PreparedCompany prepared = lv::session::prepareCompany();
        ASSERT_TRUE(prepared.configured.ok()) << prepared.configured.error().description.toStdString();
        EXPECT_TRUE(*prepared.configured);
        // Only the notice's first line is compared; its details come after the CRLF.
        EXPECT_EQ(prepared.copyNotice.section(u"\r\n"_s, 0, 0), c.notice) << prepared.copyNotice.toStdString();
        EXPECT_TRUE(prepared.copyNotice.contains(c.said)) << prepared.copyNotice.toStdString();
        const QList<lv::test::LogRow> log = lv::test::logRows(fixture, u"Mestrano0001"_s);
        ASSERT_EQ(log.size(), logged + c.entries);
        if (c.entries > 0) {
            EXPECT_TRUE(log.last().evento.contains(c.said)) << log.last().evento.toStdString();
        }
        EXPECT_TRUE(sink.empty()) << "the window shows it";
        // Puts the table back so the next case reads every row again.
        for (const QString& statement : c.mend)
            ASSERT_TRUE(gConnLocal().execute(statement)) << gConnLocal().lastError().description.toStdString();
    }
    gConnLocal().close();
}

// Many rows passed over: the notice names the first ones and tells how many
// in all; the event log names every one.
TEST_F(MainWindowSession, ManyCodesPassedOverAreCountedInTheNoticeAndEachIsLogged)
{
    ASSERT_TRUE(openMain(u"0001"_s));
    QStringList tooLong;
    for (int i = 0; i < 12; ++i) {
        // Z and the index padded with zeros to 15 digits, 16 characters in all: i=3 gives
        // Z000000000000003.
        tooLong << u"Z%1"_s.arg(i, 15, 10, QChar(u'0'));
        ASSERT_TRUE(gConnLocal().execute(u"insert into KelEquivalenPro (CodigoInterno, CodigoNacional) values (?, '1')"_s,
                                         {tooLong.last()}));
    }
    const qsizetype logged = lv::test::logRows(fixture, u"Mestrano0001"_s).size();
    const QStringList notice = lv::session::prepareCompany().copyNotice.split(u"\r\n"_s);
    // Thirteen lines: the heading, a blank line, the first ten codes, and a line counting the two
    // left over.
    ASSERT_EQ(notice.size(), 13) << notice.join(u'|').toStdString();
    EXPECT_TRUE(notice[0].endsWith(u": 12 (todas no registo de eventos)."_s)) << notice[0].toStdString();
    EXPECT_EQ(notice[1], u""_s);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(notice[i + 2].startsWith(u"CodigoInterno \""_s + tooLong[i] + u'"')) << notice[i + 2].toStdString();
    EXPECT_EQ(notice[12], u"… e mais 2."_s);
    const QList<lv::test::LogRow> log = lv::test::logRows(fixture, u"Mestrano0001"_s).mid(logged);
    // The event log names all twelve codes, not only the ten the notice shows.
    ASSERT_EQ(log.size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(log[i].evento.contains(u'"' + tooLong[i] + u'"')) << log[i].evento.toStdString();
    gConnLocal().close();
}

// A code passed over whose event-log entry was refused is not said to be in
// the log.
TEST_F(MainWindowSession, TheNoticeCountsOnlyTheCodesTheLogTook)
{
    lv::test::createLogTable(fixture, u"Mestrano0001"_s);
    ASSERT_TRUE(openMain(u"0001"_s));
    // The trigger aborts every log insert for a code that was passed over, so no such entry gets
    // in.
    ASSERT_TRUE(gConnLocal().execute(u"create trigger Recusa before insert on LUMIVART_Log "
                                     u"when new.Evento like 'Equivalência não copiada%' "
                                     u"begin select raise(abort, 'recusado'); end"_s));
    // Sixteen characters, one past the column.
    const QString tooLong = u"Z"_s.repeated(16);
    ASSERT_TRUE(gConnLocal().execute(u"insert into KelEquivalenPro (CodigoInterno, CodigoNacional) values (?, '1')"_s,
                                     {tooLong}));
    const QString notice = lv::session::prepareCompany().copyNotice;
    EXPECT_TRUE(notice.startsWith(u"Equivalências de KelEquivalenPro que LUMIVART_Equivalencias não pode guardar e não "
                                  u"foram copiadas: 1 (0 delas no registo de eventos)."_s))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(tooLong)) << notice.toStdString();
    gConnLocal().close();
}

} // namespace
