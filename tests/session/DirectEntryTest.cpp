/*
 * Tests direct entry, which starts a session from one bracketed command instead of the login
 * window. readDirectEntryCommand splits the command into five optional fields. enterDirectly
 * stores them in the session, checks the company code, opens gConnLocal, checks the ERP user, and
 * then opens gConnAux1 and gConnAux2; its status shows where it stopped. erpIdentity and
 * EntradaDirectaMenu are checked on top of that, the latter through the main window it shows.
 */
#include "session/DirectEntry.h"

#include "SessionUiTestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "session/SessionConnections.h"
#include "session/ui/EntradaDirectaMenu.h"
#include "session/ui/WMenu.h"
#include "toolkit/SessionState.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using lv::session::DirectEntryStatus;

using lv::test::kCentral;

// A field is the text from its '[' up to the next "];", so "p;w" keeps its semicolon. In "  [srv];
// [0001] ;", leading blanks are skipped, but "] ;" is not "];", so the second field runs on as
// "0001] ;". Absent fields are nullopt, fields past the fifth are dropped, and a value of 200
// characters is cut to 150.
TEST(DirectEntryCommand, ReadsTheBracketedFields)
{
    using Fields = std::array<std::optional<QString>, 5>;
    const QString longValue(200, u'x');
    const struct {
        const char* what;
        QString command;
        Fields fields;
    } cases[] = {
        {"all five", u"[srv];[0001];[joana];[p;w];[SQL];"_s,
         {u"srv"_s, u"0001"_s, u"joana"_s, u"p;w"_s, u"SQL"_s}},
        {"only the server", u"[srv];"_s, {u"srv"_s, {}, {}, {}, {}}},
        {"blanks round the pieces", u"  [srv];  [0001] ;"_s, {u"srv"_s, u"0001] ;"_s, {}, {}, {}}},
        {"the last one unclosed", u"[srv];[0001];[a];[b];[WIN]"_s, {u"srv"_s, u"0001"_s, u"a"_s, u"b"_s, u"WIN]"_s}},
        {"an empty field", u"[];[0001];"_s, {u""_s, u"0001"_s, {}, {}, {}}},
        {"further fields ignored", u"[a];[b];[c];[d];[e];[f];"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}},
        {"cut at 150", u"["_s + longValue + u"];"_s, {QString(150, u'x'), {}, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const lv::session::DirectEntryCommand read = lv::session::readDirectEntryCommand(c.command);
        const Fields got = {read.server, read.companyCode, read.login, read.password, read.authentication};
        EXPECT_EQ(got, c.fields);
    }
}

class DirectEntry : public lv::test::SessionUiTest {
protected:
    // Builds a full five-field command for company 0001 on the test server.
    QString command(const QString& login, const QString& password, const QString& type = u"SQL"_s) const
    {
        return u"[%1];[0001];[%2];[%3];[%4];"_s.arg(fixture.server(), login, password, type);
    }
};

// The log table exists, yet stays empty: direct entry writes no log entry. The two main
// connections use command timeout 0 and connection timeout 60, and gConnAux2 uses 15/15.
TEST_F(DirectEntry, OpensThreeConnectionsForAnErpUserWithoutLogging)
{
    lv::test::createLogTable(fixture, u"Mestrano0001"_s);
    EXPECT_EQ(lv::session::enterDirectly(command(fixture.login(), fixture.password())), DirectEntryStatus::Ready);
    EXPECT_TRUE(sink.empty());
    const SessaoValues& s = Sessao();
    EXPECT_EQ(s.gstrServidor, fixture.server());
    EXPECT_EQ(s.gstrCodigoEmpresa, u"0001"_s);
    EXPECT_EQ(s.gstrPassword, fixture.password());
    EXPECT_EQ(s.gstrNomeEmpresa, kCentral);
    EXPECT_EQ(s.gstrUtilizador, u"02"_s);
    EXPECT_EQ(s.gstrLoginUtilizador, fixture.login());
    const struct {
        const char* which;
        lv::db::Connection& connection;
        int commandTimeout, connectionTimeout;
    } connections[] = {
        {"gConnLocal", gConnLocal(), 0, 60}, {"gConnAux1", gConnAux1(), 0, 60}, {"gConnAux2", gConnAux2(), 15, 15}};
    for (const auto& c : connections) {
        SCOPED_TRACE(c.which);
        EXPECT_TRUE(c.connection.isOpen());
        EXPECT_EQ(c.connection.target().database, u"Mestrano0001"_s);
        EXPECT_EQ(c.connection.target().commandTimeout, c.commandTimeout);
        EXPECT_EQ(c.connection.target().connectionTimeout, c.connectionTimeout);
    }
    EXPECT_TRUE(lv::test::logRows(fixture, u"Mestrano0001"_s).isEmpty());
}

TEST_F(DirectEntry, ABlankServerOrCompanyStopsSilently)
{
    // The company code is cleared first, so "[srv];" leaves the company blank.
    Sessao().gstrCodigoEmpresa = QString();
    // The server and the default type "SQL" are stored before the process stops as Incomplete,
    // with no box shown and no connection opened.
    EXPECT_EQ(lv::session::enterDirectly(u"[srv];"_s), DirectEntryStatus::Incomplete);
    EXPECT_EQ(Sessao().gstrServidor, u"srv"_s);
    EXPECT_EQ(Sessao().gstrTipoAutentica, u"SQL"_s);
    EXPECT_EQ(lv::session::enterDirectly(u"[ ];[0001];"_s), DirectEntryStatus::Incomplete);
    EXPECT_TRUE(sink.empty());
    EXPECT_FALSE(gConnLocal().isOpen());
}

// Codes of the wrong length, or with blanks, punctuation or an underscore, stop with one box
// before any database name is built from them. Ç001 is refused too, so not every letter counts.
TEST_F(DirectEntry, ACompanyCodeIsFourLettersOrDigitsBeforeItNamesADatabase)
{
    const QString codes[] = {u"001"_s, u"00010"_s, u"00 1"_s, u"0;01"_s, u"0}01"_s, u"../0"_s, u"Ç001"_s, u"00_1"_s};
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        sink.clear();
        const QString entry = u"[%1];[%2];[%3];[%4];[SQL];"_s.arg(fixture.server(), code, fixture.login(),
                                                                  fixture.password());
        EXPECT_EQ(lv::session::enterDirectly(entry), DirectEntryStatus::BadCompanyCode);
        ASSERT_EQ(sink.count(), 1);
        EXPECT_TRUE(sink.last().text.contains(u"não é válido"_s)) << sink.last().text.toStdString();
        EXPECT_FALSE(gConnLocal().isOpen());
    }
    EXPECT_TRUE(lv::session::isCompanyCode(u"0001"_s));
    EXPECT_TRUE(lv::session::isCompanyCode(u"Ab9Z"_s));
}

// An unclosed "[SQL]" is read as "SQL]", which the opener refuses. Both cases end as NotOpened,
// with the opener's own box titled with the server.
TEST_F(DirectEntry, ConnectionFailuresShowTheOpenersBox)
{
    const struct {
        const char* what;
        QString command;
    } cases[] = {
        {"wrong password", command(fixture.login(), u"wrong"_s)},
        {"unclosed authentication type", u"[%1];[0001];[%2];[%3];[SQL]"_s.arg(fixture.server(), fixture.login(),
                                                                            fixture.password())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sink.clear();
        EXPECT_EQ(lv::session::enterDirectly(c.command), DirectEntryStatus::NotOpened);
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().title, u"Ligação à Base de Dados ("_s + fixture.server() + u')');
        EXPECT_FALSE(gConnLocal().isOpen());
    }
}

// A login that the server accepts but that is not an ERP user stops with a critical box naming it
// in upper case. gConnLocal is left open, and the auxiliary connections are never opened.
TEST_F(DirectEntry, ALoginThatIsNoErpUserIsRefused)
{
    ASSERT_FALSE(lv::db::embedded::addLogin(fixture.folder(), u"visitante"_s, u"v1s!t"_s).isError());
    ASSERT_FALSE(lv::db::embedded::grantAccess(fixture.folder(), u"visitante"_s, u"Mestrano0001"_s).isError());

    EXPECT_EQ(lv::session::enterDirectly(command(u"visitante"_s, u"v1s!t"_s)), DirectEntryStatus::NotErpUser);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().text, u"O Utilizador VISITANTE Não está Criado na Empresa 0001!"_s);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    EXPECT_EQ(sink.last().title, u"LUMIVART"_s);
    EXPECT_TRUE(gConnLocal().isOpen());
    EXPECT_FALSE(gConnAux1().isOpen());
    EXPECT_FALSE(gConnAux2().isOpen());
}

// With SQL, the command's login is the identity. With WIN in any case, the identity is whoever the
// server reports as connected, and the command's "admin" is ignored. A closed connection gives
// nullopt.
TEST_F(DirectEntry, UnderWindowsAuthenticationTheServerSaysWhoConnected)
{
    lv::db::Connection connection;
    ASSERT_TRUE(connection.open({fixture.server(), u"Mestrano0001"_s, fixture.login()}, fixture.password()));
    const struct {
        QString type;
        QString commandLogin;
        QString identity;
    } cases[] = {
        {u"SQL"_s, fixture.login(), fixture.login()},
        // The command's login field is only text: it never makes the session "admin".
        {u"WIN"_s, u"admin"_s, fixture.login()},
        {u"win"_s, QString(), fixture.login()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString() + ' ' + c.commandLogin.toStdString());
        EXPECT_EQ(lv::session::erpIdentity(connection, c.type, c.commandLogin), c.identity);
    }
    connection.close();
    EXPECT_EQ(lv::session::erpIdentity(connection, u"WIN"_s, u"admin"_s), std::nullopt);
}

TEST_F(DirectEntry, ShowsTheMainWindowWithoutTheLoginWindow)
{
    // A good command returns true and shows the main window with the company name in companyPanel,
    // and no login window appears.
    EXPECT_TRUE(lv::ui::EntradaDirectaMenu(QVariant(command(fixture.login(), fixture.password()))));
    settle();
    WMenu* menu = visibleMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(child<QLabel>(menu, u"companyPanel"_s)->text(), kCentral);
    EXPECT_EQ(visibleLogin(), nullptr);

    // The menu is deleted so that the null check after the failing call reflects only that call.
    delete menu;
    EXPECT_FALSE(lv::ui::EntradaDirectaMenu(QVariant(command(fixture.login(), u"wrong"_s))));
    settle();
    EXPECT_EQ(visibleMenu(), nullptr);
}

} // namespace
