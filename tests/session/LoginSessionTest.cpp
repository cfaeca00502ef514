/*
 * Drives LoginSession against the fixture's embedded server. The sink from the SessionTest base is
 * read as the list of message boxes shown, and setOnShow runs a hook as each box appears.
 * listCompanies is checked for each status it can return, for the rows it keeps and for the busy
 * flags it reports. enter is checked for what it writes into Sessao() and whether it leaves
 * gConnLocal() open. Sessao() and gConnLocal() are global, so each test checks them right after
 * its own call.
 */
#include "session/LoginSession.h"

#include "FailingRead.h"
#include "SessionTestSupport.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/SqliteFile.h"
#include "toolkit/SessionState.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::session::CompanyRow;
using lv::session::EntryStatus;
using lv::session::ListingStatus;

using lv::test::kCentral;

class Login : public lv::test::SessionTest {
protected:
    // Lists with the fixture's server and login and the given password, recording every busy flag
    // the call reports so a test can check it was raised and then lowered.
    lv::session::CompanyListing list(const QString& password)
    {
        return login.listCompanies(fixture.server(), fixture.login(), password,
                                   [this](bool busy) { busyChanges.push_back(busy); });
    }
    // The title expected on a box about the connection: a fixed text, then the server in
    // parentheses.
    QString openerTitle() const { return u"Ligação à Base de Dados ("_s + fixture.server() + u')'; }

    lv::session::LoginSession login;
    std::vector<bool> busyChanges;
};

TEST_F(Login, ListsTheCompaniesTheLoginCanOpen)
{
    // Starts at Default so the check below passes only if the hook ran while the pointer showed
    // the hourglass.
    lv::Pointer pointerAtBox = lv::Pointer::Default;
    sink.setOnShow([&](const lv::Message&) { pointerAtBox = lv::mousePointer(); });

    const lv::session::CompanyListing listing = list(fixture.password());
    EXPECT_EQ(listing.status, ListingStatus::Listed);
    // Expected in code order. The second company comes back with an empty name, and the third
    // company is missing because its database refuses the login.
    const QList<CompanyRow> expected = {{u"0001"_s, kCentral}, {u"0002"_s, u""_s}};
    ASSERT_EQ(listing.rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(listing.rows[i].code, expected[i].code);
        EXPECT_EQ(listing.rows[i].name, expected[i].name);
    }
    // Mestrano0003 refuses the login: its box, once, while the hourglass shows.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().title, openerTitle());
    // A box's text opens with the error number and a CRLF; 4060 is the number this fixture's
    // refused database gives.
    EXPECT_TRUE(sink.last().text.startsWith(u"4060\r\n"_s));
    EXPECT_TRUE(sink.last().text.contains(u"Mestrano0003"_s));
    EXPECT_EQ(pointerAtBox, lv::Pointer::Hourglass);
    // A single raise and a single lower, even with a box shown in between.
    EXPECT_EQ(busyChanges, (std::vector<bool>{true, false}));
    // The pointer is back to Default once the call returns.
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
}

TEST_F(Login, ABlankFieldListsNothing)
{
    // Each case blanks one field: a null server, a login of two spaces, a password of one space.
    // All of them count as blank, so blank means empty once the spaces are left out.
    const struct {
        QString server, user, password;
    } cases[] = {
        {QString(), fixture.login(), fixture.password()},
        {fixture.server(), u"  "_s, fixture.password()},
        {fixture.server(), fixture.login(), u" "_s},
    };
    for (const auto& c : cases) {
        const lv::session::CompanyListing listing = login.listCompanies(c.server, c.user, c.password);
        EXPECT_EQ(listing.status, ListingStatus::Skipped);
        EXPECT_TRUE(listing.rows.isEmpty());
    }
    // No box for any of the three cases.
    EXPECT_TRUE(sink.empty());
}

TEST_F(Login, AWrongPasswordIsRefusedOnTheMasterDatabase)
{
    const lv::session::CompanyListing listing = list(u"wrong"_s);
    EXPECT_EQ(listing.status, ListingStatus::Refused);
    EXPECT_TRUE(listing.rows.isEmpty());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().title, openerTitle());
    EXPECT_TRUE(sink.last().text.startsWith(u"18456\r\n"_s));
    // The refusal comes before the busy phase starts, so the callback is never called.
    EXPECT_TRUE(busyChanges.empty());
}

TEST_F(Login, AFailingReadOfTheDatabaseListEndsWithOneBox)
{
    {
        // Logins cannot change master: the server's own administration does.
        lv::db::SqliteFile master(lv::db::embedded::databaseFile(fixture.folder(), u"master"_s), true);
        // With sysdatabases renamed, the read of the database list fails on the server after the
        // login itself was accepted.
        ASSERT_TRUE(QSqlQuery(master.db()).exec(u"alter table sysdatabases rename to sysdatabases_old"_s));
    }
    // Starts at Hourglass so the check passes only if the box came after the pointer was put back.
    lv::Pointer pointerAtBox = lv::Pointer::Hourglass;
    sink.setOnShow([&](const lv::Message&) { pointerAtBox = lv::mousePointer(); });

    const lv::session::CompanyListing listing = list(fixture.password());
    EXPECT_EQ(listing.status, ListingStatus::Failed);
    EXPECT_TRUE(listing.rows.isEmpty());
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    // This box carries the fixed application title, not the opener's title used for connection
    // errors.
    EXPECT_EQ(sink.last().title, u"LUMIVART"_s);
    EXPECT_TRUE(sink.last().text.contains(u"\r\n"_s));
    EXPECT_EQ(pointerAtBox, lv::Pointer::Default);
    EXPECT_EQ(busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(Login, ADatabaseListCutShortIsAFailureNotTheCompanies)
{
    {
        lv::db::SqliteFile master(lv::db::embedded::databaseFile(fixture.folder(), u"master"_s), true);
        // These statements make the read of sysdatabases fail when it reaches the row named
        // Mestrano0002, so exactly one company is read first.
        for (const QString& statement : lv::test::readFailingAtRow(u"sysdatabases"_s, u"name"_s, u"Mestrano0002"_s))
            ASSERT_TRUE(QSqlQuery(master.db()).exec(statement)) << statement.toStdString();
    }

    const lv::session::CompanyListing listing = list(fixture.password());
    EXPECT_EQ(listing.status, ListingStatus::Failed);
    // The rows read before the failure stay in the listing, so callers must go by status and not
    // by whether rows is empty.
    ASSERT_EQ(listing.rows.size(), 1) << "the company read before the failure";
    EXPECT_EQ(listing.rows[0].code, u"0001"_s);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
    EXPECT_TRUE(sink.last().text.contains(u"integer overflow"_s)) << sink.last().text.toStdString();
    EXPECT_EQ(busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(Login, ACallArrivingWhileOneRunsIsTurnedAway)
{
    // Events processed while the buttons hide, and the focus and activation
    // a closing box brings, must not start another listing or an entry.
    std::vector<ListingStatus> nestedListings;
    std::vector<EntryStatus> nestedEntries;
    int depth = 0;
    // Tries one nested listing and one nested entry. The depth counter stops a nested call from
    // reaching this lambda again.
    const auto reenter = [&] {
        if (depth > 0)  // keeps a missing guard from recursing for ever
            return;
        ++depth;
        nestedListings.push_back(login.listCompanies(fixture.server(), fixture.login(), fixture.password()).status);
        nestedEntries.push_back(
            login.enter(fixture.server(), fixture.login(), fixture.password(), CompanyRow{u"0001"_s, kCentral}));
        --depth;
    };
    // Two re-entry points: the busy callback going true, and the box for the refused company. Each
    // adds one result to both vectors, which is why two Busy results are expected below.
    sink.setOnShow([&](const lv::Message&) { reenter(); });
    const lv::session::CompanyListing listing =
        login.listCompanies(fixture.server(), fixture.login(), fixture.password(), [&](bool busy) {
            if (busy)
                reenter();
        });

    EXPECT_EQ(listing.status, ListingStatus::Listed);
    EXPECT_EQ(listing.rows.size(), 2);
    EXPECT_EQ(nestedListings, (std::vector<ListingStatus>{ListingStatus::Busy, ListingStatus::Busy}));
    EXPECT_EQ(nestedEntries, (std::vector<EntryStatus>{EntryStatus::Busy, EntryStatus::Busy}));
    // The nested enter neither filled the session nor opened the main connection.
    EXPECT_FALSE(login.isBusy());
    EXPECT_TRUE(Sessao().gstrServidor.isEmpty());
    EXPECT_FALSE(gConnLocal().isOpen());

    // Once it is over, the next call runs.
    sink.setOnShow({});
    EXPECT_EQ(login.listCompanies(fixture.server(), fixture.login(), fixture.password()).status, ListingStatus::Listed);
}

TEST_F(Login, EnteringFillsTheSessionOpensTheMainConnectionAndLogs)
{
    // The event-log table is created first so the entry has somewhere to log.
    lv::test::createLogTable(fixture, u"Mestrano0001"_s);
    const EntryStatus status =
        login.enter(fixture.server(), fixture.login(), fixture.password(), CompanyRow{u"0001"_s, kCentral});

    EXPECT_EQ(status, EntryStatus::Entered);
    EXPECT_TRUE(sink.empty());
    const SessaoValues& s = Sessao();
    EXPECT_EQ(s.gstrServidor, fixture.server());
    EXPECT_EQ(s.gstrLogin, fixture.login());
    EXPECT_EQ(s.gstrPassword, fixture.password());
    EXPECT_EQ(s.gstrTipoAutentica, u"SQL"_s);
    EXPECT_EQ(s.gstrCodigoEmpresa, u"0001"_s);
    EXPECT_EQ(s.gstrNomeEmpresa, kCentral);
    // The login maps to the fixture's ERP user 02.
    EXPECT_EQ(s.gstrUtilizador, u"02"_s);
    EXPECT_EQ(s.gstrLoginUtilizador, fixture.login());
    EXPECT_TRUE(gConnLocal().isOpen());
    EXPECT_EQ(gConnLocal().target().database, u"Mestrano0001"_s);
    // The main connection is opened with a command time-out of 120 and a connection time-out of
    // 60.
    EXPECT_EQ(gConnLocal().target().commandTimeout, 120);
    EXPECT_EQ(gConnLocal().target().connectionTimeout, 60);

    const QList<lv::test::LogRow> rows = lv::test::logRows(fixture, u"Mestrano0001"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].utilizador, fixture.login());
    // Exactly one entry event, with the trailing space the code writes.
    EXPECT_EQ(rows[0].evento, u"Entrada no Aplicativo "_s);
}

TEST_F(Login, NothingHappensWithoutASelectedCompany)
{
    // With no company selected, enter returns at once: no box, and no session values.
    EXPECT_EQ(login.enter(fixture.server(), fixture.login(), fixture.password(), std::nullopt),
              EntryStatus::NothingSelected);
    EXPECT_TRUE(sink.empty());
    EXPECT_TRUE(Sessao().gstrServidor.isEmpty());
}

TEST_F(Login, CredentialsThatNoLongerWorkChangeNothing)
{
    // A value set beforehand shows that a refused entry leaves the earlier session alone.
    Sessao().gstrServidor = u"earlier"_s;
    EXPECT_EQ(login.enter(fixture.server(), fixture.login(), u"wrong"_s, CompanyRow{u"0001"_s, kCentral}),
              EntryStatus::Refused);
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().title, openerTitle());
    EXPECT_EQ(Sessao().gstrServidor, u"earlier"_s);
    EXPECT_FALSE(gConnLocal().isOpen());
}

// Here the master database accepts the login and only the company's database refuses it, so the
// session already holds the new values when opening fails.
TEST_F(Login, AMainConnectionThatFailsLeavesTheNewSessionValues)
{
    // The master database lets the login in; the company does not.
    EXPECT_EQ(login.enter(fixture.server(), fixture.login(), fixture.password(),
                          CompanyRow{u"0003"_s, u"Farmácia Avenida de Braga, Lda."_s}),
              EntryStatus::NotOpened);
    ASSERT_EQ(sink.count(), 1);
    // The opener's title gets a suffix when the main connection itself fails to open.
    EXPECT_EQ(sink.last().title, openerTitle() + u" Abrir Ligação"_s);
    EXPECT_TRUE(sink.last().text.startsWith(u"4060\r\n"_s));
    EXPECT_EQ(Sessao().gstrCodigoEmpresa, u"0003"_s);
    EXPECT_EQ(Sessao().gstrServidor, fixture.server());
    EXPECT_FALSE(gConnLocal().isOpen());
}

TEST_F(Login, ALoginThatIsNoErpUserEntersWithoutAnErpUser)
{
    // A new login with access only to Mestrano0001 and no matching ERP user.
    ASSERT_FALSE(lv::db::embedded::addLogin(fixture.folder(), u"visitante"_s, u"v1s!t"_s).isError());
    ASSERT_FALSE(lv::db::embedded::grantAccess(fixture.folder(), u"visitante"_s, u"Mestrano0001"_s).isError());
    // An earlier login's ERP user does not stay behind.
    Sessao().gstrUtilizador = u"01"_s;
    Sessao().gstrLoginUtilizador = u"admin"_s;

    EXPECT_EQ(login.enter(fixture.server(), u"visitante"_s, u"v1s!t"_s, CompanyRow{u"0001"_s, kCentral}),
              EntryStatus::Entered);
    // Both ERP user fields are cleared rather than kept from the earlier session.
    EXPECT_TRUE(Sessao().gstrUtilizador.isEmpty());
    EXPECT_TRUE(Sessao().gstrLoginUtilizador.isEmpty());
    EXPECT_TRUE(gConnLocal().isOpen());
    // No LUMIVART_Log in this database: the entry is skipped without a word.
    EXPECT_TRUE(sink.empty());
}

} // namespace
