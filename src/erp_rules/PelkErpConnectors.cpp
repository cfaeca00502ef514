/*
 * Opens connections to the accounting server, the Talvoria database and the sibling products from
 * settings rows read through the local connection, and answers two server questions: whether a
 * login exists, and detaching a database. The openers read one settings row and turn its columns
 * into Setting values that tell Null apart from blank. They check server, company and login in
 * that order, show a critical box for most refusals, check any database name built from the
 * company, and then hand the values to the companion opener. The sibling products share
 * openSibling, which is driven by a SiblingProduct table of column names and messages. A timeout
 * of zero or less becomes sixty seconds before any login.
 */
#include "erp_rules/PelkErp.h"

#include "erp_rules/CompanionOpener.h"
#include "platform/MessageSink.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "session/SessionConnections.h"
#include "toolkit/QDiv.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

// A connection that may wait for ever freezes the window on an unreachable
// server: "no limit" becomes this for the login, never for the commands.
constexpr qint16 kFiniteConnectionTimeout = 60;

// Positive values pass through and anything else becomes the finite limit: 15 stays 15, while 0 or
// -1 become 60.
qint16 finiteConnectionTimeout(qint16 seconds)
{
    return seconds > 0 ? seconds : kFiniteConnectionTimeout;
}

// The error Abre_Conn_Talvoria_bln reports when it is handed a null connection; its number and
// text go through errorText into the box.
const db::DbError kNoConnectionObject{91, u"Variável de objecto ou variável de bloco With não definida"_s};

bool blank(const QString& value)
{
    // Only blanks removed by trimBlanks are ignored, so "  " is blank but "0" is not.
    return text::trimBlanks(value).isEmpty();
}

// A column of the settings row: Null is not blank.
struct Setting {
    QString value;
    // Defaults to Null, so the empty Setting that settingOf returns for a missing column counts as
    // Null.
    bool null = true;

    bool blankOrNull() const { return null || blank(value); }
};

// A column absent from the row is treated like a Null value rather than failing, so a table
// without, say, the SNC columns falls into the Null checks.
Setting settingOf(const db::Recordset& row, const QString& column)
{
    if (!row.hasField(column) || row.isNull(column))
        return {};
    return {row.text(column), false};
}

void refuse(const QString& message)
{
    msgBox(message, MsgIcon::Critical, MsgButtons::Ok);
}

// A database name built from stored values names a database, nothing more.
bool acceptedDatabaseName(const QString& server, const QString& database, bool showMessage)
{
    // An empty refusal means the name was accepted; otherwise the refusal is the message, shown
    // only when showMessage is set.
    const QString refusal = refusedDatabaseName(server, database);
    if (refusal.isEmpty())
        return true;
    if (showMessage)
        refuse(refusal);
    return false;
}

void letEventsRun()
{
    // Events are processed only when an application object exists, so the helper does nothing when
    // run without one.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString braced(const QString& value)
{
    // For example, login "sa" becomes "{sa}".
    return u'{' + value + u'}';
}

// The accounting connection as a connection string; it never holds the
// password, and each value stays one value.
QString reportedString(const db::Connection& connection)
{
    const db::ConnectionSpec& target = connection.target();
    // A connection with no server, such as one passed through release, reports an empty string,
    // which is also the failure result of Abre_Conn_Contab_string_NAO_USAR.
    if (target.server.isEmpty())
        return {};
    return u"Provider=SQLOLEDB.1;Persist Security Info=False;User ID="_s + braced(target.login)
           + u";Initial Catalog="_s + braced(target.database) + u";Data Source="_s + braced(target.server);
}

// A connection "released": it forgets its target, as a new object would.
void release(db::Connection& connection)
{
    // After this, target().server is empty, so reportedString returns nothing for the connection.
    connection.open({}, QString());
}

// The sibling products whose settings sit in one row each.
struct SiblingProduct {
    // The full query text, the four column names, the four refusal messages, the fixed database
    // used when blnConfig is set, and the prefix put before the company value to build the company
    // database name.
    QString select;
    QString serverColumn, companyColumn, loginColumn, passwordColumn;
    QString noRow, nullServer, noCompany, noLogin;
    QString configDatabase;
    QString companyPrefix;
};

SiblingProduct paramGeralProduct(const QString& name)
{
    // For "Kiravo" the columns are Kiravo_Server, Kiravo_Empresa and so on, and the config
    // database is "KiravoConfig"; the empty prefix makes the company value itself the database
    // name.
    const QString p = name + u'_';
    return {u"Select %1Server,%1Empresa,%1Login,%1Password from ParamGeral"_s.arg(p),
            p + u"Server"_s,
            p + u"Empresa"_s,
            p + u"Login"_s,
            p + u"Password"_s,
            u"Não Criou os Parâmetros Gerais"_s,
            u"Não tem definido o Servidor do %1 [Parâmetros Gerais]"_s.arg(name),
            u"Não tem definida a Empresa do %1 [Parâmetros Gerais]"_s.arg(name),
            u"Não tem definido o Utilizador do %1 [Parâmetros Gerais]"_s.arg(name),
            name + u"Config"_s,
            {}};
}

const SiblingProduct& jostra()
{
    // Built once on the first call. Its columns are unprefixed, and company "001" gives database
    // "Brelo001".
    static const SiblingProduct product{u"Select * from Jostra"_s,
                                        u"Servidor"_s,
                                        u"Empresa"_s,
                                        u"Utilizador"_s,
                                        u"Password"_s,
                                        u"Não definiu a ligação ao Jostra"_s,
                                        u"Não definiu o Servidor na Ligação ao Jostra"_s,
                                        u"Não definiu a Empresa na Ligação ao Jostra"_s,
                                        u"Não definiu o Utilizador na Ligação ao Jostra"_s,
                                        u"BreloConfig"_s,
                                        u"Brelo"_s};
    return product;
}

// Closes any open connection before reading, so every failure leaves it closed. Failures with a
// message keep the caller's variable, while the quiet ones set it to null.
bool openSibling(const SiblingProduct& product, InOut<db::Connection*> Connecxao, bool blnConfig,
                 qint16 intConnTimeOut)
{
    // A failure inside (no connection object, an unreadable or Null setting)
    // leaves the caller's variable empty, without a box.
    const auto failQuietly = [&] {
        *Connecxao = nullptr;
        return false;
    };
    if (*Connecxao == nullptr)
        return failQuietly();
    if ((*Connecxao)->isOpen())
        (*Connecxao)->close();

    // The settings always come from the local connection, whichever connection is being opened.
    db::Recordset row = gConnLocal().select(db::Sql(product.select));
    if (row.failed() || !row.isOpen())
        return failQuietly();
    if (row.eof()) {
        refuse(product.noRow);
        return false;
    }
    const Setting server = settingOf(row, product.serverColumn);
    const Setting company = settingOf(row, product.companyColumn);
    const Setting login = settingOf(row, product.loginColumn);
    const Setting password = settingOf(row, product.passwordColumn);
    // The row is closed before any box or connection attempt.
    row.close();

    // A Null server gets a message, but a blank one returns false silently and leaves the variable
    // set.
    if (server.null) {
        refuse(product.nullServer);
        return false;
    }
    if (blank(server.value))
        return false;
    if (company.blankOrNull()) {
        refuse(product.noCompany);
        return false;
    }
    if (login.blankOrNull()) {
        refuse(product.noLogin);
        return false;
    }
    // Only a Null password fails; an empty one goes on to the decrypt step.
    if (password.null)
        return failQuietly();
    const QString database = blnConfig ? product.configDatabase : product.companyPrefix + company.value;
    // The fixed config names skip the check; only company-derived names are checked, always with a
    // box.
    if (!blnConfig && !acceptedDatabaseName(server.value, database, true))
        return false;

    QString plainPassword = gQDiv().Decrypt(password.value);
    QString type;
    return companionOpener().Abre_Connexao(Connecxao.get(), server.value, database, login.value, plainPassword,
                                           QString(), type, 0, finiteConnectionTimeout(intConnTimeOut), false);
}

} // namespace

// Works on the shared accounting connection and returns its connection string, or an empty string
// on the failures that release it.
QString PelkErp::Abre_Conn_Contab_string_NAO_USAR(bool blnConfig) const
{
    db::Connection& contab = gConnContab();
    contab.close();
    // Releasing empties the target, so these paths return an empty string.
    const auto failed = [&] {
        release(contab);
        return QString();
    };

    db::Recordset row = gConnLocal().select(db::Sql(u"Select * from ParamGeral"_s));
    if (row.failed() || !row.isOpen())
        return failed();
    if (row.eof()) {
        refuse(u"Não Criou os Parâmetros Gerais"_s);
        // The connection is closed but not released here, so the string reports its last target.
        return reportedString(contab);
    }
    const Setting server = settingOf(row, u"Server"_s);
    const Setting company = settingOf(row, u"empresa"_s);
    const Setting login = settingOf(row, u"Login"_s);
    const Setting password = settingOf(row, u"Password"_s);
    row.close();

    // The first blank or Null entry in this order wins, so only one box is shown.
    const std::pair<const Setting*, QString> checks[] = {
        {&server, u"Não tem definido o Servidor da Contabilidade [Parâmetros Gerais]"_s},
        {&company, u"Não tem definida a Empresa da Contabilidade [Parâmetros Gerais]"_s},
        {&login, u"Não tem definido o Utilizador da Contabilidade [Parâmetros Gerais]"_s},
    };
    for (const auto& [setting, message] : checks) {
        if (setting->blankOrNull()) {
            refuse(message);
            return reportedString(contab);
        }
    }
    // A Null password releases the connection without a box; a blank password passes.
    if (password.null)
        return failed();
    // Unlike the sibling products, the company value is used as the database name with no prefix.
    const QString database = blnConfig ? u"VostraloConfig"_s : company.value;
    if (!blnConfig && !acceptedDatabaseName(server.value, database, true))
        return failed();

    // Always SQL authentication, with the finite login timeout.
    const db::ConnectionSpec target{server.value, database, login.value, db::Authentication::Sql, 0,
                                    kFiniteConnectionTimeout};
    if (!companionOpener().open(contab, target, password.value))
        return failed();
    return reportedString(contab);
}

// The settings are read before the connection object is checked, so a failed read is reported even
// when connetiis is null.
bool PelkErp::Abre_Conn_Talvoria_bln(db::Connection* connetiis, bool blnMostraMensagemErro) const
{
    const auto runtimeFailure = [&](const db::DbError& error) {
        if (blnMostraMensagemErro)
            msgBox(errorText(error.number, error.description), MsgIcon::None, MsgButtons::Ok,
                   u"Classe P - Abrir a Ligação à Base de Dados Talvoria"_s);
        return false;
    };

    QString server;
    QString login;
    QString password;
    {
        db::Recordset row = gConnLocal().select(db::Sql(u"Select * from Talvoria_Config"_s));
        // The recordset's own error when it failed, otherwise the local connection's last error.
        if (row.failed() || !row.isOpen())
            return runtimeFailure(row.failed() ? row.error() : gConnLocal().lastError());
        // With no row, all three values stay empty, which ends at the blank-server return.
        if (!row.eof()) {
            server = row.text(u"Servidor"_s);
            login = row.text(u"Login"_s);
            if (!row.isNull(u"Password"_s))
                password = gQDiv().Decrypt(row.text(u"Password"_s));
        }
    }

    if (connetiis == nullptr)
        return runtimeFailure(kNoConnectionObject);
    if (connetiis->isOpen())
        connetiis->close();
    letEventsRun();

    // A blank server returns false with no box, even when messages are on.
    if (blank(server))
        return false;
    bool opened = false;
    // A blank login skips the attempt, but it still ends with the "not possible" box.
    if (!blank(login)) {
        // The database is fixed as "Talvoria", with SQL authentication and a 10-second login
        // timeout.
        const db::ConnectionSpec target{server, u"Talvoria"_s, login, db::Authentication::Sql, 0, 10};
        opened = companionOpener().open(*connetiis, target, password);
    }
    // The decrypted password is overwritten on both outcomes before returning.
    password.fill(u'\0');
    if (opened)
        return true;
    if (blnMostraMensagemErro)
        refuse(u"Não foi possível a ligação à base de dados Talvoria!"_s);
    return false;
}

bool PelkErp::Abre_Connexao_Contabilidade(InOut<db::Connection*> Connecxao, bool blnConfig, qint16 intConnTimeOut,
                                          bool blnSNC, bool blnMostraMensagem,
                                          InOut<db::Connection*> ConnLigaParamGeral) const
{
    // A null or closed settings connection is replaced by the local one, and that replacement is
    // written back to the caller.
    if (*ConnLigaParamGeral == nullptr || !(*ConnLigaParamGeral)->isOpen())
        *ConnLigaParamGeral = &gConnLocal();
    if (*Connecxao != nullptr && (*Connecxao)->isOpen())
        (*Connecxao)->close();

    db::Recordset row = (*ConnLigaParamGeral)->select(db::Sql(u"Select * from ParamGeral"_s));
    // A failed read or a missing settings row returns false with no box, even when
    // blnMostraMensagem is set.
    if (row.failed() || !row.isOpen() || row.eof())
        return false;
    // With blnSNC the columns become ServerSNC, empresaSNC, LoginSNC, PasswordSNC and
    // ContabAutenticaSQLSNC, and the messages say "(SNC)"; otherwise the plain columns are used
    // with "(POC)".
    const QString suffix = blnSNC ? u"SNC"_s : QString();
    const QString kind = blnSNC ? u"(SNC)"_s : u"(POC)"_s;
    const Setting server = settingOf(row, u"Server"_s + suffix);
    const Setting company = settingOf(row, u"empresa"_s + suffix);
    const Setting login = settingOf(row, u"Login"_s + suffix);
    const Setting password = settingOf(row, u"Password"_s + suffix);
    const Setting authentication = settingOf(row, u"ContabAutenticaSQL"_s + suffix);
    row.close();

    const std::pair<const Setting*, QString> checks[] = {
        {&server, u"Não tem definido o Servidor da Contabilidade %1 [Parâmetros Gerais]"_s.arg(kind)},
        {&company, u"Não tem definida a Empresa da Contabilidade %1 [Parâmetros Gerais]"_s.arg(kind)},
        {&login, u"Não tem definido o Utilizador da Contabilidade %1 [Parâmetros Gerais]"_s.arg(kind)},
    };
    for (const auto& [setting, message] : checks) {
        if (setting->blankOrNull()) {
            if (blnMostraMensagem)
                refuse(message);
            return false;
        }
    }
    // A Null password or Null authentication type fails silently; the authentication value is
    // passed on as the connection type.
    if (password.null || authentication.null)
        return false;
    const QString database = blnConfig ? u"VostraloConfig"_s : company.value;
    if (!blnConfig && !acceptedDatabaseName(server.value, database, blnMostraMensagem))
        return false;

    QString plainPassword = password.value;
    QString type = authentication.value;
    // The last argument is the inverse of blnMostraMensagem.
    return companionOpener().Abre_Connexao(Connecxao.get(), server.value, database, login.value, plainPassword,
                                           QString(), type, 0, finiteConnectionTimeout(intConnTimeOut),
                                           !blnMostraMensagem);
}

bool PelkErp::Abre_Connexao_Kiravo(InOut<db::Connection*> Connecxao, bool blnConfig, qint16 intConnTimeOut) const
{
    return openSibling(paramGeralProduct(u"Kiravo"_s), Connecxao.get(), blnConfig, intConnTimeOut);
}

bool PelkErp::Abre_Connexao_Tembrisa(InOut<db::Connection*> Connecxao, bool blnConfig,
                                     qint16 intConnTimeOut) const
{
    return openSibling(paramGeralProduct(u"Tembrisa"_s), Connecxao.get(), blnConfig, intConnTimeOut);
}

bool PelkErp::Abre_Connexao_Jostra(InOut<db::Connection*> Connecxao, bool blnConfig, qint16 intConnTimeOut) const
{
    return openSibling(jostra(), Connecxao.get(), blnConfig, intConnTimeOut);
}

// Connects to MASTER on strServidor with the session's login and authentication type but the given
// password. A failed connection and a missing login both give false.
bool PelkErp::Ver_se_Existe_Login(const QString& strServidor, const QString& strPassWDSQL,
                                  const QString& strLogin) const
{
    db::Connection connection;
    db::Connection* variable = &connection;
    QString password = strPassWDSQL;
    QString type = Sessao().gstrTipoAutentica;
    if (!companionOpener().Abre_Connexao(variable, strServidor, u"MASTER"_s, Sessao().gstrLogin, password,
                                         QString(), type, 120, 10, false))
        return false;
    // The embedded server checks the login in the folder named by its server target instead of
    // querying.
    if (connection.backend() == db::Backend::Embedded)
        return db::embedded::loginExists(db::embedded::folderOf(connection.target().server), strLogin);
    db::Recordset logins = connection.select(db::Sql(u"exec sp_helplogins ?"_s, QString()), {strLogin});
    // Found only when the query opened, did not fail, and returned at least one row.
    const bool found = logins.isOpen() && !logins.failed() && !logins.eof();
    logins.close();
    connection.close();
    return found;
}

bool PelkErp::Sp_Detach_Db(db::Connection& connYY, const QString& strEmpresa) const
{
    // The embedded server's databases are files that stay where they are.
    if (connYY.backend() != db::Backend::SqlServer)
        return false;
    // Returns whatever execute reports for the detach.
    return connYY.execute(db::Sql(u"exec sp_detach_db ?"_s, QString()), {strEmpresa});
}

} // namespace lv
