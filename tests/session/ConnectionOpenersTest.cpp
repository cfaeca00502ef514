/*
 * Exercises the connection openers Abre_Connexao and Abre_Connexao_Local and the closer
 * Fecha_Conneccao against the session test server, with every message box caught by sink. The
 * Openers fixture passes a pointer to its own connection as the variable, and it passes type and
 * password by reference so the tests can check what the opener writes back. Failure tests first
 * open a company database, so the connection's state afterwards shows whether the opener closed it
 * or never touched it. EncryptedPasswords adds a temporary settings store holding the cipher key.
 */
#include "session/PelkSession.h"

#include "SessionTestSupport.h"
#include "ciphers/clsEncripta.h"
#include "TempDir.h"
#include "platform/MousePointer.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "session/SessionConnections.h"
#include "toolkit/SessionState.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class Openers : public lv::test::SessionTest {
protected:
    // Wraps Abre_Connexao with no encrypted password and 15/15 timeouts; quiet decides whether a
    // failure may show a box.
    bool open(const QString& database, QString& type, QString& password, bool quiet = false)
    {
        return pelk.Abre_Connexao(variable, fixture.server(), database, fixture.login(), password, QString(), type, 15,
                                  15, quiet);
    }
    // Opens company database Mestrano0001 with good credentials, so a test starts from a
    // connection that is known to be open.
    bool openCompany()
    {
        QString type = u"SQL"_s;
        QString password = fixture.password();
        return open(u"Mestrano0001"_s, type, password);
    }
    // Boxes from Abre_Connexao carry the server in brackets; the local opener adds " Abrir
    // Ligação" after it.
    QString title() const { return u"Ligação à Base de Dados ("_s + fixture.server() + u')'; }

    lv::PelkSession pelk;
    lv::db::Connection connection;
    // Tests check that the opener leaves this pointer on connection; only Fecha_Conneccao sets it
    // to null.
    lv::db::Connection* variable = &connection;
};

// Any database on the server opens. A blank or null type is written back as "SQL", while "sql" is
// kept exactly as given.
TEST_F(Openers, OpenAnyDatabaseOfTheServer)
{
    const struct {
        QString database;
        QString type;
        QString typeAfter;
    } cases[] = {
        {u"Mestrano0001"_s, u"SQL"_s, u"SQL"_s},
        {u"Mestrano0002"_s, u"sql"_s, u"sql"_s},
        {u"MASTER"_s, u"  "_s, u"SQL"_s},
        {u"Arquivo2019"_s, QString(), u"SQL"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        QString type = c.type;
        QString password = fixture.password();
        EXPECT_TRUE(open(c.database, type, password));
        EXPECT_EQ(variable, &connection);
        EXPECT_TRUE(connection.isOpen());
        EXPECT_EQ(connection.target().database, c.database);
        EXPECT_EQ(type, c.typeAfter);
        EXPECT_EQ(password, fixture.password());
    }
    EXPECT_TRUE(sink.empty());
}

// Each case opens the company first, so connection.isOpen() being false afterwards proves that the
// failed open closed the connection. The box must start with the server's number and a CRLF, and
// it must never contain the password.
TEST_F(Openers, FailuresShowNumberAndDescriptionUnderTheServerAndCloseTheConnection)
{
    const struct {
        const char* what;
        QString database;
        QString type;
        QString password;
        int number;
    } cases[] = {
        {"wrong password", u"MASTER"_s, u"SQL"_s, u"wrong;pass"_s, 18456},
        {"refused database", u"Mestrano0003"_s, u"SQL"_s, fixture.password(), 4060},
        {"missing database", u"Mestrano9999"_s, u"SQL"_s, fixture.password(), 4060},
        {"integrated security", u"Mestrano0001"_s, u"win"_s, fixture.password(), 18456},
        {"unknown type", u"Mestrano0001"_s, u"XYZ"_s, fixture.password(), -1},
        {"blank before the type", u"Mestrano0001"_s, u" SQL"_s, fixture.password(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sink.clear();
        // openCompany may add its own box, so sink is cleared on both sides of it and the count
        // below covers only the failing open.
        ASSERT_TRUE(openCompany());
        sink.clear();
        QString type = c.type;
        QString password = c.password;
        EXPECT_FALSE(open(c.database, type, password));
        EXPECT_EQ(variable, &connection);
        EXPECT_FALSE(connection.isOpen());
        ASSERT_EQ(sink.count(), 1);
        const lv::Message& box = sink.last();
        EXPECT_EQ(box.title, title());
        EXPECT_EQ(box.icon, lv::MsgIcon::None);
        EXPECT_EQ(box.buttons, lv::MsgButtons::Ok);
        // Our own refusals (-1) show the message alone.
        const QString numberLine = c.number == -1 ? QString() : QString::number(c.number) + u"\r\n"_s;
        EXPECT_TRUE(box.text.startsWith(numberLine)) << box.text.toStdString();
        EXPECT_FALSE(box.text.startsWith(u"-1"_s)) << box.text.toStdString();
        EXPECT_GT(box.text.size(), numberLine.size());
        EXPECT_FALSE(box.text.contains(c.password));
    }
}

// "win" in lower case still selects Windows authentication, and the opener then drops the login.
// The type string is returned unchanged.
TEST_F(Openers, WinInAnyCaseUsesIntegratedSecurity)
{
    QString type = u"win"_s;
    QString password = fixture.password();
    // The embedded server knows no integrated security, so the open fails;
    // what it was asked for shows in the connection's target.
    EXPECT_FALSE(open(u"Mestrano0001"_s, type, password));
    EXPECT_EQ(connection.target().authentication, lv::db::Authentication::Windows);
    EXPECT_TRUE(connection.target().login.isEmpty());
    EXPECT_EQ(type, u"win"_s);
}

// After an unknown type, even the earlier company target is gone: both server and database read
// empty.
TEST_F(Openers, AnUnknownTypeLeavesAConnectionWithoutTarget)
{
    ASSERT_TRUE(openCompany());
    QString type = u"NT"_s;
    QString password = fixture.password();
    EXPECT_FALSE(open(u"Mestrano0001"_s, type, password));
    EXPECT_TRUE(connection.target().server.isEmpty());
    EXPECT_TRUE(connection.target().database.isEmpty());
}

// An empty or all-blank server returns false before anything happens. No box is shown, the open
// company connection stays open, and no default is written into type.
TEST_F(Openers, ABlankServerFailsSilentlyAndLeavesTheVariable)
{
    ASSERT_TRUE(openCompany());
    for (const QString& server : {QString(), u"   "_s}) {
        QString type;
        QString password = fixture.password();
        EXPECT_FALSE(pelk.Abre_Connexao(variable, server, u"Mestrano0001"_s, fixture.login(), password, QString(), type));
        EXPECT_EQ(variable, &connection);
        EXPECT_TRUE(connection.isOpen());
        EXPECT_TRUE(type.isEmpty());
    }
    EXPECT_TRUE(sink.empty());
}

TEST_F(Openers, ASuppressedFailureShowsNoBox)
{
    QString type = u"SQL"_s;
    QString password = u"wrong"_s;
    // The fourth argument, true, suppresses the box for the plain opener; the local opener below
    // takes the same flag in its fourth place.
    EXPECT_FALSE(open(u"Mestrano0001"_s, type, password, true));
    EXPECT_TRUE(sink.empty());

    lv::setMousePointer(lv::Pointer::Hourglass);
    setSession();
    Sessao().gstrPassword = u"wrong"_s;
    EXPECT_FALSE(pelk.Abre_Connexao_Local(variable, 120, 60, true));
    EXPECT_TRUE(sink.empty());
}

// With a null variable the opener fails with a box whose text starts with 91, and the pointer
// stays null.
TEST_F(Openers, AnEmptyVariableReceivesNoConnection)
{
    lv::db::Connection* empty = nullptr;
    QString type = u"SQL"_s;
    QString password = fixture.password();
    EXPECT_FALSE(pelk.Abre_Connexao(empty, fixture.server(), u"Mestrano0001"_s, fixture.login(), password, QString(),
                                    type));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.last().text.startsWith(u"91\r\n"_s));
    EXPECT_EQ(empty, nullptr);
}

class EncryptedPasswords : public Openers {
protected:
    // The settings store must point at the temporary file before anything is saved. The encrypted
    // password is built with the same 12-character key that the tests later store.
    void SetUp() override
    {
        Openers::SetUp();
        lv::settings::setStorePath(dir.file(u"settings.ini"_s));
        encrypted = clsEncripta().Encripta(0, key, fixture.password());
    }
    // Clears the store path before the base teardown, the reverse order of SetUp.
    void TearDown() override
    {
        lv::settings::setStorePath({});
        Openers::TearDown();
    }
    void setKey(const QString& value)
    {
        lv::settings::save(lv::settings::applicationName(), u"Cifras"_s, u"ChaveLigacao"_s, value);
    }
    // Opens Mestrano0002 from the cipher text alone; password is only the slot that receives the
    // decrypted value.
    bool openWith(const QString& encryptedPassword, QString& password)
    {
        QString type = u"SQL"_s;
        return pelk.Abre_Connexao(variable, fixture.server(), u"Mestrano0002"_s, fixture.login(), password,
                                  encryptedPassword, type);
    }

    lv::test::TempDir dir;
    const QString key = u"0123456789AB"_s;
    QString encrypted;
};

// With the right key, the plain password passed in is ignored and overwritten with the decrypted
// one.
TEST_F(EncryptedPasswords, AreDecryptedWithTheKeySettingAndWrittenBack)
{
    setKey(key);
    QString password = u"not this one"_s;
    EXPECT_TRUE(openWith(encrypted, password));
    EXPECT_TRUE(connection.isOpen());
    EXPECT_EQ(password, fixture.password());
    EXPECT_TRUE(sink.empty());
}

// A missing key or one of 11 characters gets the key-length message. A 12-character wrong key,
// short hex, or non-hex text gets the "cannot decrypt" message instead. In every case the password
// slot keeps "plain".
TEST_F(EncryptedPasswords, ThatTheKeyDoesNotOpenAreRefused)
{
    const QString keyMessage = u"A chave das passwords encriptadas (definição Cifras/ChaveLigacao) deve ter 12 caracteres."_s;
    const QString unreadable = u"Não é possível desencriptar a password da ligação."_s;
    const struct {
        const char* what;
        QString key;
        QString encrypted;
        QString message;
    } cases[] = {
        {"no key", QString(), encrypted, keyMessage},
        {"short key", u"0123456789A"_s, encrypted, keyMessage},
        {"another key", u"BA9876543210"_s, encrypted, unreadable},
        {"no cipher text", key, u"0A1B2C3D"_s, unreadable},
        {"not hex", key, u"password"_s, unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setKey(c.key);
        // The open Mestrano0001 connection still being open afterwards shows that the refusal came
        // before the connection was touched.
        ASSERT_TRUE(openCompany());
        sink.clear();
        QString password = u"plain"_s;
        EXPECT_FALSE(openWith(c.encrypted, password));
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().text, c.message);
        EXPECT_EQ(sink.last().title, title());
        EXPECT_EQ(password, u"plain"_s);
        // Refused before the connection is touched.
        EXPECT_TRUE(connection.isOpen());
        EXPECT_EQ(connection.target().database, u"Mestrano0001"_s);
    }
}

// The local opener takes server, company, login and password from the session. setSession(u"0002")
// therefore targets Mestrano0002, with pooling both off and on.
TEST_F(Openers, TheLocalOpenerUsesTheSessionValues)
{
    for (bool pooling : {false, true}) {
        SCOPED_TRACE(pooling);
        setSession(u"0002"_s);
        EXPECT_TRUE(pelk.Abre_Connexao_Local(variable, 120, 60, false, pooling));
        EXPECT_TRUE(connection.isOpen());
        EXPECT_EQ(connection.target().database, u"Mestrano0002"_s);
        EXPECT_EQ(connection.target().login, fixture.login());
    }
    EXPECT_TRUE(sink.empty());
}

// Each case breaks one session value after a good open. The onShow hook records the pointer at the
// moment the box appears, and it must already be Default rather than the hourglass. A cleared type
// fails with no number: unlike Abre_Connexao, the local opener fills in no "SQL".
TEST_F(Openers, TheLocalOpenerRestoresThePointerBeforeItsBox)
{
    const struct {
        const char* what;
        std::function<void(SessaoValues&)> change;
        int number;
    } cases[] = {
        {"wrong password", [](SessaoValues& s) { s.gstrPassword = u"wrong"_s; }, 18456},
        {"refused company", [](SessaoValues& s) { s.gstrCodigoEmpresa = u"0003"_s; }, 4060},
        {"no type: no default here", [](SessaoValues& s) { s.gstrTipoAutentica.clear(); }, -1},
        {"blank server", [](SessaoValues& s) { s.gstrServidor = u" "_s; }, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sink.clear();
        setSession();
        ASSERT_TRUE(pelk.Abre_Connexao_Local(variable));
        c.change(Sessao());
        lv::setMousePointer(lv::Pointer::Hourglass);
        lv::Pointer pointerAtBox = lv::Pointer::Hourglass;
        sink.setOnShow([&](const lv::Message&) { pointerAtBox = lv::mousePointer(); });

        EXPECT_FALSE(pelk.Abre_Connexao_Local(variable));
        EXPECT_FALSE(connection.isOpen());
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().title, u"Ligação à Base de Dados ("_s + Sessao().gstrServidor + u") Abrir Ligação"_s);
        EXPECT_EQ(sink.last().icon, lv::MsgIcon::None);
        const QString numberLine = c.number == -1 ? QString() : QString::number(c.number) + u"\r\n"_s;
        EXPECT_TRUE(sink.last().text.startsWith(numberLine)) << sink.last().text.toStdString();
        EXPECT_FALSE(sink.last().text.startsWith(u"-1"_s)) << sink.last().text.toStdString();
        EXPECT_EQ(pointerAtBox, lv::Pointer::Default);
        // Removes the hook so that it cannot fire for boxes from later cases.
        sink.setOnShow({});
    }
}

// Fecha_Conneccao returns an invalid QVariant and sets the pointer to null for an open connection,
// the program-wide gConnAux2, a connection never opened, and null. Any connection it pointed to is
// closed afterwards.
TEST_F(Openers, ClosingEmptiesTheVariableWhateverItHeld)
{
    lv::db::Connection never;
    ASSERT_TRUE(openCompany());
    // gConnAux2 is opened first so that its closing can be seen.
    lv::db::Connection* programWide = &gConnAux2();
    QString type = u"SQL"_s;
    QString password = fixture.password();
    ASSERT_TRUE(pelk.Abre_Connexao(programWide, fixture.server(), u"Mestrano0001"_s, fixture.login(), password,
                                   QString(), type, 15, 15));

    const struct {
        const char* what;
        lv::db::Connection* held;
    } cases[] = {
        {"open", &connection}, {"program-wide", &gConnAux2()}, {"never opened", &never}, {"empty", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lv::db::Connection* held = c.held;
        EXPECT_FALSE(pelk.Fecha_Conneccao(held).isValid());
        EXPECT_EQ(held, nullptr);
        if (c.held) {
            EXPECT_FALSE(c.held->isOpen());
        }
    }
    EXPECT_TRUE(sink.empty());
}

} // namespace
