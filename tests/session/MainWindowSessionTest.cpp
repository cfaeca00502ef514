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
        return gConnLocal().open({fixture.server(), u"Mestrano"_s + code, fixture.login()}, fixture.password());
    }
};

TEST(MainWindowPanels, UserAndClockTexts)
{
    SessaoValues session;
    EXPECT_EQ(lv::session::userPanelText(session), u" - "_s);
    session.gstrUtilizador = u"02"_s;
    session.gstrLoginUtilizador = u"lumivart"_s;
    EXPECT_EQ(lv::session::userPanelText(session), u"02 - lumivart"_s);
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
    EXPECT_EQ(unread.error().number, 3704);
    EXPECT_TRUE(sink.empty());
}

TEST_F(MainWindowSession, ClosingTheSessionClosesEveryConnectionAndLogsOnce)
{
    lv::test::createLogTable(fixture, u"Mestrano0001"_s);
    ASSERT_TRUE(openMain(u"0001"_s));
    for (lv::db::Connection* other : {&gConnContab(), &gConnAux1(), &gConnAux2()})
        ASSERT_TRUE(other->open({fixture.server(), u"Mestrano0001"_s, fixture.login()}, fixture.password()));

    lv::session::closeSession();
    for (lv::db::Connection* connection : {&gConnLocal(), &gConnContab(), &gConnAux1(), &gConnAux2()})
        EXPECT_FALSE(connection->isOpen());
    const QList<lv::test::LogRow> log = lv::test::logRows(fixture, u"Mestrano0001"_s);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].evento, u"Saida do Aplicativo "_s);
    EXPECT_EQ(Sessao().gstrPassword, fixture.password());
}

// A failed one-time equivalence copy is said once, naming the tables, and is
// in the event log; the company loads as usual. So is a row the new table
// refuses, which would otherwise be left out for good.
TEST_F(MainWindowSession, AFailedEquivalenceCopyIsToldOnceAndLogged)
{
    ASSERT_TRUE(openMain(u"0001"_s));
    QString code;
    {
        lv::db::Recordset rs = gConnLocal().select(u"select max(CodigoInterno) from KelEquivalenPro"_s);
        ASSERT_FALSE(rs.eof());
        code = rs.text(0);
    }
    const struct {
        const char* what;
        QStringList fault;
        QStringList mend;
        QString said;
    } cases[] = {
        {"a read that fails part way", lv::test::readFailingAtRow(u"KelEquivalenPro"_s, u"CodigoInterno"_s, code),
         {u"drop view KelEquivalenPro"_s, u"alter table KelEquivalenPro__rows rename to KelEquivalenPro"_s},
         u"integer overflow"_s},
        {"a code longer than its column",
         {u"insert into KelEquivalenPro (CodigoInterno, CodigoNacional) values ('%1', '1')"_s.arg(code.leftJustified(
             16, u'9'))},
         {u"delete from KelEquivalenPro where length(CodigoInterno) = 16"_s},
         u"CodigoInterno aceita no máximo 15 caracteres"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& statement : c.fault)
            ASSERT_TRUE(gConnLocal().execute(statement)) << gConnLocal().lastError().description.toStdString();
        const qsizetype logged = lv::test::logRows(fixture, u"Mestrano0001"_s).size();
        const lv::session::PreparedCompany prepared = lv::session::prepareCompany();
        ASSERT_TRUE(prepared.configured.ok()) << prepared.configured.error().description.toStdString();
        EXPECT_TRUE(*prepared.configured);
        EXPECT_TRUE(prepared.copyNotice.startsWith(u"A cópia das equivalências de KelEquivalenPro para "
                                                   u"LUMIVART_Equivalencias falhou; é repetida no próximo login.\r\n"_s))
            << prepared.copyNotice.toStdString();
        EXPECT_TRUE(prepared.copyNotice.contains(c.said)) << prepared.copyNotice.toStdString();
        const QList<lv::test::LogRow> log = lv::test::logRows(fixture, u"Mestrano0001"_s);
        ASSERT_EQ(log.size(), logged + 1);
        EXPECT_TRUE(log.last().evento.startsWith(u"A cópia das equivalências de KelEquivalenPro"_s))
            << log.last().evento.toStdString();
        EXPECT_TRUE(sink.empty()) << "the window shows it";
        for (const QString& statement : c.mend)
            ASSERT_TRUE(gConnLocal().execute(statement)) << gConnLocal().lastError().description.toStdString();
    }
    gConnLocal().close();
}

} // namespace
