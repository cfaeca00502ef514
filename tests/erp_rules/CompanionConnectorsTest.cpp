/*
 * Tests the PelkErp connectors that open companion databases from stored settings in ParamGeral,
 * Talvoria_Config and Jostra, along with the login lookup, the detach call and the demo's stored
 * passwords. Every fixture test installs a RecordingOpener through ScopedCompanionOpener. It notes
 * what each connector asked for, through either the Abre_Connexao path or the direct open path,
 * then hands the request on to the base CompanionOpener. The Companions fixture opens the main
 * connection on the fixture company and points every stored server at the fixture's server, so
 * only databases, logins and time-outs vary. Two tests put a TdsListener behind a SQL Server
 * address to see exactly what reaches the server.
 */
#include "erp_rules/PelkErp.h"

#include "SessionTestSupport.h"
#include "TdsListener.h"
#include "TempDir.h"
#include "erp_rules/CompanionOpener.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"
#include "platform/demo/DemoServer.h"
#include "session/SessionConnections.h"
#include "toolkit/QDiv.h"
#include "toolkit/SessionState.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// What a connector asked for; the password only as given or not.
struct Open {
    QString via;  // "opener" or "direct"
    QString server;
    QString database;
    QString login;
    // Only whether a password came, plain or encrypted, is kept, never the password itself.
    bool passwordGiven = false;
    QString type;
    // -1 marks a time-out that no call filled in.
    int commandTimeout = -1;
    int connectionTimeout = -1;
    bool quiet = false;
};

class RecordingOpener : public lv::CompanionOpener {
public:
    // Records after the base call, so the authentication type stored is whatever the base left in
    // the in/out argument.
    bool Abre_Connexao(lv::InOut<lv::db::Connection*> Connecxao, const QString& strServer,
                       const QString& strEmpresa, const QString& strLogin,
                       lv::InOut<QString> strPasswordDesencriptada, const QString& strPasswordEncriptada,
                       lv::InOut<QString> strTipoAutentica, qint16 intCommandTimeOut, qint16 intConnectionTimeOut,
                       bool blnInibirMensagemERRO) override
    {
        // Taken before the base call, since the plain password is an in/out argument the base
        // could change.
        const bool given = !strPasswordDesencriptada->isEmpty() || !strPasswordEncriptada.isEmpty();
        const bool ok = CompanionOpener::Abre_Connexao(Connecxao.get(), strServer, strEmpresa, strLogin,
                                                       strPasswordDesencriptada.get(), strPasswordEncriptada,
                                                       strTipoAutentica.get(), intCommandTimeOut,
                                                       intConnectionTimeOut, blnInibirMensagemERRO);
        opens.append({u"opener"_s, strServer, strEmpresa, strLogin, given, *strTipoAutentica, intCommandTimeOut,
                      intConnectionTimeOut, blnInibirMensagemERRO});
        return ok;
    }
    // The direct path always records type SQL and quiet true, which is how the expected cases
    // describe direct opens.
    bool open(lv::db::Connection& connection, const lv::db::ConnectionSpec& target, const QString& password) override
    {
        opens.append({u"direct"_s, target.server, target.database, target.login, !password.isEmpty(), u"SQL"_s,
                      target.commandTimeout, target.connectionTimeout, true});
        return CompanionOpener::open(connection, target, password);
    }

    QList<Open> opens;
};

class Companions : public lv::test::SessionTest {
protected:
    // SessionTest::SetUp and setSession run before gConnLocal is opened, and the stored servers
    // are rewritten only once the company is open.
    void SetUp() override
    {
        SessionTest::SetUp();
        setSession();
        ASSERT_TRUE(gConnLocal().open({fixture.server(), u"Mestrano0001"_s, fixture.login(),
                                           lv::db::Authentication::Sql, 15, 15},
                                          fixture.password()));
        // The fixture's copy lives in a folder of its own: point the settings at it.
        const QVariantList server{fixture.server()};
        for (const QString& column : {u"Server"_s, u"ServerSNC"_s, u"Kiravo_Server"_s, u"Tembrisa_Server"_s})
            change(u"update ParamGeral set %1 = ?"_s.arg(column), server);
        change(u"update Talvoria_Config set Servidor = ?"_s, server);
        change(u"update Jostra set Servidor = ?"_s, server);
    }

    // Writes through a connection of its own, opened per call, rather than through gConnLocal. An
    // ASSERT here returns from change only, and the calling test carries on with the failure
    // recorded.
    void change(const QString& sql, const QVariantList& params = {})
    {
        lv::db::Connection c;
        ASSERT_TRUE(c.open({fixture.server(), u"Mestrano0001"_s, fixture.login(), lv::db::Authentication::Sql, 15, 15},
                           fixture.password()));
        ASSERT_TRUE(c.execute(lv::db::Sql(sql, sql), params)) << sql.toStdString() << ": "
                                                              << c.lastError().description.toStdString();
    }

public:
    // recorder is declared before installed, so it is built first and outlives the scope that
    // installs it.
    RecordingOpener recorder;
    lv::ScopedCompanionOpener installed{recorder};
    lv::PelkErp erp;
    lv::db::Connection connection;
    // Connectors take this pointer by reference and may replace it or set it to null, so tests
    // point it back at connection before each call.
    lv::db::Connection* variable = &connection;
};

const QString kNoParams = u"Não Criou os Parâmetros Gerais"_s;

TEST_F(Companions, EachConnectorReadsItsSettingsAndAsksTheOpener)
{
    using Call = std::function<bool(Companions&)>;
    const Call contab = [](Companions& t) { return t.erp.Abre_Connexao_Contabilidade(t.variable, false); };
    const Call contabConfigSnc = [](Companions& t) {
        return t.erp.Abre_Connexao_Contabilidade(t.variable, true, 30, true);
    };
    const Call contabQuiet = [](Companions& t) {
        return t.erp.Abre_Connexao_Contabilidade(t.variable, false, 30, false, false);
    };
    // Passing 0 where the other calls pass 30 is recorded by the opener as a connection time-out
    // of 60.
    const Call contabNoLimit = [](Companions& t) { return t.erp.Abre_Connexao_Contabilidade(t.variable, false, 0); };
    const Call kiravo = [](Companions& t) { return t.erp.Abre_Connexao_Kiravo(t.variable, false); };
    const Call tembrisaConfig = [](Companions& t) { return t.erp.Abre_Connexao_Tembrisa(t.variable, true, 5); };
    const Call jostra = [](Companions& t) { return t.erp.Abre_Connexao_Jostra(t.variable, false); };
    const Call talvoria = [](Companions& t) { return t.erp.Abre_Conn_Talvoria_bln(t.variable); };
    const Call contabString = [](Companions& t) { return !t.erp.Abre_Conn_Contab_string_NAO_USAR(false).isEmpty(); };

    // When a case's message equals this pattern, only the box title is compared, with the
    // fixture's server put in for %1.
    const QString openerBox = u"Ligação à Base de Dados (%1)"_s;
    // Each case lists the settings to change, the call, its result, the opens expected in order
    // and the message. Missing settings fail in two ways. Some are silent: a blank server or
    // company with messages off, a Null Password, a blank Kiravo_Server, or no Talvoria_Config
    // row. Others show one Critical box naming the missing setting.
    const struct {
        const char* what;
        QStringList setup;
        Call call;
        bool result;
        QList<Open> opens;  // server left empty: the fixture's
        QString message;    // text, or a title for the opener's box
    } cases[] = {
        {"accounting POC opens the stored company", {}, contab, true,
         {{u"opener"_s, {}, u"Arquivo2019"_s, u"lumivart"_s, true, u"SQL"_s, 0, 30, false}}, {}},
        {"accounting SNC configuration database", {u"update ParamGeral set LoginSNC = 'contab'"_s}, contabConfigSnc,
         false, {{u"opener"_s, {}, u"VostraloConfig"_s, u"contab"_s, true, u"SQL"_s, 0, 30, false}}, openerBox},
        {"accounting blank server, messages off", {u"update ParamGeral set Server = '  '"_s}, contabQuiet, false, {},
         {}},
        {"accounting blank company, messages off", {u"update ParamGeral set empresa = ''"_s}, contabQuiet, false, {}, {}},
        {"accounting Null login", {u"update ParamGeral set Login = null"_s}, contab, false, {},
         u"Não tem definido o Utilizador da Contabilidade (POC) [Parâmetros Gerais]"_s},
        {"accounting Null password: silent", {u"update ParamGeral set Password = null"_s}, contab, false, {}, {}},
        {"accounting no time-out limit becomes finite", {}, contabNoLimit, true,
         {{u"opener"_s, {}, u"Arquivo2019"_s, u"lumivart"_s, true, u"SQL"_s, 0, 60, false}}, {}},
        {"accounting company that is no plain name", {u"update ParamGeral set empresa = 'x;DATABASE=master'"_s},
         contab, false, {}, u"O nome da base de dados \"x;DATABASE=master\" não é válido: só pode ter letras, algarismos e _."_s},
        {"accounting without ParamGeral row", {u"delete from ParamGeral"_s}, contab, false, {}, {}},
        {"accounting string without ParamGeral row", {u"delete from ParamGeral"_s}, contabString, false, {}, kNoParams},
        {"Kiravo decrypts its password", {}, kiravo, true,
         {{u"opener"_s, {}, u"Arquivo2019"_s, u"lumivart"_s, true, u"SQL"_s, 0, 30, false}}, {}},
        {"Kiravo blank server: silent", {u"update ParamGeral set Kiravo_Server = '   '"_s}, kiravo, false, {}, {}},
        {"Kiravo Null server", {u"update ParamGeral set Kiravo_Server = null"_s}, kiravo, false, {},
         u"Não tem definido o Servidor do Kiravo [Parâmetros Gerais]"_s},
        {"Kiravo blank company", {u"update ParamGeral set Kiravo_Empresa = ' '"_s}, kiravo, false, {},
         u"Não tem definida a Empresa do Kiravo [Parâmetros Gerais]"_s},
        {"Kiravo without ParamGeral row", {u"delete from ParamGeral"_s}, kiravo, false, {}, kNoParams},
        {"Tembrisa configuration database", {}, tembrisaConfig, false,
         {{u"opener"_s, {}, u"TembrisaConfig"_s, u"lumivart"_s, true, u"SQL"_s, 0, 5, false}}, openerBox},
        {"Tembrisa Null login", {u"update ParamGeral set Tembrisa_Login = null"_s}, tembrisaConfig, false, {},
         u"Não tem definido o Utilizador do Tembrisa [Parâmetros Gerais]"_s},
        {"Jostra opens Brelo and the code", {}, jostra, true,
         {{u"opener"_s, {}, u"Brelo0001"_s, u"lumivart"_s, true, u"SQL"_s, 0, 30, false}}, {}},
        {"Jostra without row", {u"delete from Jostra"_s}, jostra, false, {}, u"Não definiu a ligação ao Jostra"_s},
        {"Jostra Null company", {u"update Jostra set Empresa = null"_s}, jostra, false, {},
         u"Não definiu a Empresa na Ligação ao Jostra"_s},
        {"Talvoria opens its database", {}, talvoria, true,
         {{u"direct"_s, {}, u"Talvoria"_s, u"lumivart"_s, true, u"SQL"_s, 0, 10, true}}, {}},
        {"Talvoria blank login tries nothing", {u"update Talvoria_Config set Login = ' '"_s}, talvoria, false, {},
         u"Não foi possível a ligação à base de dados Talvoria!"_s},
        {"Talvoria without row: silent", {u"delete from Talvoria_Config"_s}, talvoria, false, {}, {}},
        {"accounting string opens the company", {}, contabString, true,
         {{u"direct"_s, {}, u"Arquivo2019"_s, u"lumivart"_s, true, u"SQL"_s, 0, 60, true}}, {}},
    };
    // Each case starts from the company as the fixture built it.
    TearDown();
    // The fixture is torn down first. The company file is copied aside and restored before each
    // case's SetUp, so settings changed in one case never reach the next.
    const QString file = fixture.folder() + u"/Mestrano0001.sqlite"_s;
    const QString snapshot = file + u".before"_s;
    ASSERT_TRUE(QFile::copy(file, snapshot));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(snapshot, file));
        SetUp();
        for (const QString& sql : c.setup)
            change(sql);
        // Cleared after SetUp and the case's setup statements, so only the call under test is
        // counted.
        sink.clear();
        recorder.opens.clear();
        variable = &connection;

        EXPECT_EQ(c.call(*this), c.result);
        ASSERT_EQ(recorder.opens.size(), c.opens.size());
        for (qsizetype i = 0; i < c.opens.size(); ++i) {
            const Open& want = c.opens[i];
            const Open& got = recorder.opens[i];
            EXPECT_EQ(got.via, want.via);
            // Always the fixture's server, since SetUp rewrote every stored server to it.
            EXPECT_EQ(got.server, fixture.server());
            EXPECT_EQ(got.database, want.database);
            EXPECT_EQ(got.login, want.login);
            EXPECT_EQ(got.passwordGiven, want.passwordGiven);
            EXPECT_EQ(got.type, want.type);
            EXPECT_EQ(got.commandTimeout, want.commandTimeout);
            EXPECT_EQ(got.connectionTimeout, want.connectionTimeout);
            EXPECT_EQ(got.quiet, want.quiet);
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(sink.empty()) << (sink.empty() ? "" : sink.last().text.toStdString());
        } else if (c.message == openerBox) {
            ASSERT_EQ(sink.count(), 1);
            EXPECT_EQ(sink.last().title, openerBox.arg(fixture.server()));
        } else {
            ASSERT_EQ(sink.count(), 1);
            EXPECT_EQ(sink.last().text, c.message);
            EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
        }
        TearDown();
    }
}

TEST_F(Companions, AFailureInsideASiblingConnectorReleasesTheVariable)
{
    // With Kiravo_Password Null, the call fails before any open and without a box, and the
    // variable comes back null rather than pointing at the unopened connection.
    change(u"update ParamGeral set Kiravo_Password = null"_s);
    EXPECT_FALSE(erp.Abre_Connexao_Kiravo(variable, true));
    EXPECT_EQ(variable, nullptr);
    EXPECT_TRUE(sink.empty());
    EXPECT_TRUE(recorder.opens.isEmpty());
}

TEST_F(Companions, AClosedParameterConnectionIsReplacedByTheMainOne)
{
    lv::db::Connection closed;
    lv::db::Connection* parameters = &closed;
    // The closed parameter connection is swapped in place for gConnLocal, from which the settings
    // are read, and the company opens.
    EXPECT_TRUE(erp.Abre_Connexao_Contabilidade(variable, false, 30, false, true, parameters));
    EXPECT_EQ(parameters, &gConnLocal());
    EXPECT_TRUE(connection.isOpen());
}

TEST_F(Companions, TheAccountingStringHoldsNoPasswordAndEachValueStaysOne)
{
    const QString string = erp.Abre_Conn_Contab_string_NAO_USAR(false);
    EXPECT_TRUE(gConnContab().isOpen());
    // The string carries no password, and each value sits in braces so that it stays one value.
    EXPECT_EQ(string, u"Provider=SQLOLEDB.1;Persist Security Info=False;User ID={lumivart};Initial Catalog={Arquivo2019};"
                      u"Data Source={"_s + fixture.server() + u'}');

    // A login holding an attribute is one login: it names no other database.
    change(u"update ParamGeral set Login = 'lumivart;DATABASE=master', Password = 'demo'"_s);
    EXPECT_TRUE(erp.Abre_Conn_Contab_string_NAO_USAR(false).isEmpty());
    EXPECT_FALSE(gConnContab().isOpen());
    // The first open is the successful call above. The second carries the whole login,
    // ;DATABASE=master included, as one login and still targets Arquivo2019.
    ASSERT_EQ(recorder.opens.size(), 2);
    EXPECT_EQ(recorder.opens[1].login, u"lumivart;DATABASE=master"_s);
    EXPECT_EQ(recorder.opens[1].database, u"Arquivo2019"_s);
}

TEST_F(Companions, LoginsAreAnsweredFromTheServer)
{
    // The lookup matches LUMIVART to lumivart and goes through MASTER with a command time-out of
    // 120 and a connection time-out of 10.
    EXPECT_TRUE(erp.Ver_se_Existe_Login(fixture.server(), fixture.password(), u"LUMIVART"_s));
    EXPECT_FALSE(erp.Ver_se_Existe_Login(fixture.server(), fixture.password(), u"ninguem"_s));
    EXPECT_TRUE(sink.empty());
    ASSERT_EQ(recorder.opens.size(), 2);
    EXPECT_EQ(recorder.opens[0].database, u"MASTER"_s);
    EXPECT_EQ(recorder.opens[0].commandTimeout, 120);
    EXPECT_EQ(recorder.opens[0].connectionTimeout, 10);

    // A wrong password gives false and one box, unlike an unknown login, which is silent.
    EXPECT_FALSE(erp.Ver_se_Existe_Login(fixture.server(), u"errada"_s, u"lumivart"_s));
    EXPECT_EQ(sink.count(), 1);
}

TEST_F(Companions, TheEmbeddedServerDetachesNothing)
{
    ASSERT_TRUE(erp.Abre_Connexao_Jostra(variable, false));
    // On the embedded server the call returns false and leaves the database file in place.
    EXPECT_FALSE(erp.Sp_Detach_Db(gConnLocal(), u"Brelo0001"_s));
    EXPECT_TRUE(QFileInfo::exists(fixture.folder() + u"/Brelo0001.sqlite"_s));
}

TEST_F(Companions, TheDemoSettingsNameTheSessionsOwnServer)
{
    // As the demo stores them: the machine's own server.
    const QVariantList local{u"(local)"_s};
    for (const QString& column : {u"Server"_s, u"ServerSNC"_s, u"Kiravo_Server"_s, u"Tembrisa_Server"_s})
        change(u"update ParamGeral set %1 = ?"_s.arg(column), local);
    change(u"update Talvoria_Config set Servidor = ?"_s, local);
    change(u"update Jostra set Servidor = ?"_s, local);

    const struct {
        const char* what;
        std::function<bool(Companions&)> call;
        QString database;
    } cases[] = {
        {"accounting", [](Companions& t) { return t.erp.Abre_Connexao_Contabilidade(t.variable, false); },
         u"Arquivo2019"_s},
        {"Kiravo", [](Companions& t) { return t.erp.Abre_Connexao_Kiravo(t.variable, false); }, u"Arquivo2019"_s},
        {"Tembrisa", [](Companions& t) { return t.erp.Abre_Connexao_Tembrisa(t.variable, false); },
         u"Arquivo2019"_s},
        {"Jostra", [](Companions& t) { return t.erp.Abre_Connexao_Jostra(t.variable, false); }, u"Brelo0001"_s},
        {"Talvoria", [](Companions& t) { return t.erp.Abre_Conn_Talvoria_bln(t.variable); }, u"Talvoria"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorder.opens.clear();
        connection.close();
        variable = &connection;
        EXPECT_TRUE(c.call(*this)) << (sink.empty() ? "" : sink.last().text.toStdString());
        ASSERT_EQ(recorder.opens.size(), 1);
        // The opener gets "(local)" as stored, yet the opened connection targets the fixture's
        // server, so "(local)" is taken as the session's own server.
        EXPECT_EQ(recorder.opens[0].server, u"(local)"_s);
        ASSERT_TRUE(variable && variable->isOpen());
        EXPECT_EQ(variable->target().server, fixture.server());
        EXPECT_EQ(variable->target().database, c.database);
    }
    EXPECT_TRUE(sink.empty());
    EXPECT_FALSE(erp.Abre_Conn_Contab_string_NAO_USAR(false).isEmpty());
    EXPECT_EQ(gConnContab().target().server, fixture.server());
}

// A company name from the settings: SQL Server takes any name it accepts
// (the connection string keeps it one value); the embedded server's names
// are file names.
TEST_F(Companions, StoredDatabaseNamesAreTakenAsTheirServerTakesThem)
{
    // The listener answers every request with no result rows; here it accepts the login and
    // records which database it named.
    lv::test::TdsListener listener([](const lv::test::TdsRequest&) { return std::optional<lv::test::TdsResult>(); });
    const QString sqlServer = lv::test::listenerServer(listener);
    // On SQL Server a company may hold spaces and a dash but not }, which would close the braced
    // value. The embedded server refuses a dash, since its names are file names.
    const struct {
        QString server;
        QString company;
        bool opened;
        QString message;
    } cases[] = {
        {sqlServer, u"Arquivo-2019 Loja B"_s, true, {}},
        {sqlServer, u"Arquivo}2019"_s, false,
         u"O nome da base de dados \"Arquivo}2019\" não é válido: não pode estar em branco, passar de 128 caracteres "
         u"nem ter o carácter }."_s},
        {fixture.server(), u"Arquivo-2019"_s, false,
         u"O nome da base de dados \"Arquivo-2019\" não é válido: só pode ter letras, algarismos e _."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company.toStdString());
        change(u"update ParamGeral set Server = ?, empresa = ?"_s, {c.server, c.company});
        sink.clear();
        connection.close();
        variable = &connection;
        EXPECT_EQ(erp.Abre_Connexao_Contabilidade(variable, false), c.opened)
            << (sink.empty() ? "" : sink.last().text.toStdString());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(sink.empty()) << (sink.empty() ? "" : sink.last().text.toStdString());
            EXPECT_EQ(connection.target().database, c.company);
        } else {
            ASSERT_EQ(sink.count(), 1);
            EXPECT_EQ(sink.last().text, c.message);
        }
    }
    connection.close();
    listener.stop();
    ASSERT_TRUE(listener.login().has_value());
    // The listener saw the first case's database name unchanged, spaces and dash included.
    EXPECT_EQ(listener.login()->database, u"Arquivo-2019 Loja B"_s);
}

// On SQL Server the login and the database name go to the system procedures
// as bound values, through the ODBC driver.
TEST_F(Companions, SystemProceduresTakeTheirNamesAsValues)
{
    const QString known = u"ana';drop login sa;--"_s;
    // The listener returns a row only when the known login arrives among the bound values, so a
    // true result shows the quote-laden name went as a value, not as SQL text.
    lv::test::TdsListener listener([&](const lv::test::TdsRequest& r) -> std::optional<lv::test::TdsResult> {
        if (r.statement.contains(u"sp_helplogins"_s) && r.values.contains(known))
            return lv::test::TdsResult{u"LoginName"_s, known.toLatin1()};
        return std::nullopt;
    });
    EXPECT_TRUE(erp.Ver_se_Existe_Login(lv::test::listenerServer(listener), u"demo"_s, known));
    EXPECT_FALSE(erp.Ver_se_Existe_Login(lv::test::listenerServer(listener), u"demo"_s, u"ninguem"_s));

    lv::db::Connection server;
    ASSERT_TRUE(server.open({lv::test::listenerServer(listener), u"MASTER"_s, u"lumivart"_s,
                             lv::db::Authentication::Sql, 5, 5},
                            u"demo"_s));
    // The detach target, with its own ";", is likewise sent as one bound value, and the call
    // returns true.
    EXPECT_TRUE(erp.Sp_Detach_Db(server, u"Brelo0001; drop database x"_s));
    server.close();
    EXPECT_TRUE(sink.empty()) << (sink.empty() ? "" : sink.last().text.toStdString());
    listener.stop();

    QStringList asked;
    for (const lv::test::TdsRequest& r : listener.requests()) {
        if (r.statement.contains(u"sp_helplogins"_s) || r.statement.contains(u"sp_detach_db"_s))
            asked.append(r.values.join(u'|'));
    }
    // One value per call, in call order: the two logins looked up, then the detach name.
    EXPECT_EQ(asked, (QStringList{known, u"ninguem"_s, u"Brelo0001; drop database x"_s}));
}

// The demo stores the sibling passwords in the keyless form the connectors
// turn back, for any password the demo is made with.
TEST(CompanionDemo, StoredPasswordsTurnBackIntoTheDemoPassword)
{
    // Non-ASCII characters make the round trip cover more than plain letters.
    const QString password = u"pässwörd€Ž"_s;
    lv::test::TempDir dir;
    const QString folder = dir.file(u"server"_s);
    // Builds the demo server in a temporary folder with this password.
    ASSERT_FALSE(lv::demo::buildDemoServer(folder, {u"ana"_s, password, 20, false}).isError());
    lv::db::SqliteFile company(lv::db::embedded::databaseFile(folder, u"Mestrano0001"_s), true);
    ASSERT_TRUE(company.isOpen());
    for (const QString& sql : {u"select Kiravo_Password from ParamGeral"_s, u"select Tembrisa_Password from ParamGeral"_s,
                               u"select Password from Talvoria_Config"_s, u"select Password from Jostra"_s}) {
        SCOPED_TRACE(sql.toStdString());
        QSqlQuery q(company.db());
        ASSERT_TRUE(q.exec(sql) && q.next());
        // Each stored password differs from the plain one, yet gQDiv().Decrypt turns it back into
        // it.
        EXPECT_NE(q.value(0).toString(), password);
        EXPECT_EQ(gQDiv().Decrypt(q.value(0).toString()), password);
    }
}

} // namespace
