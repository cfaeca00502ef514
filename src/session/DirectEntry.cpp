/*
 * Reads an entry command into the session values and takes the session from there to open
 * connections. It checks the company code, opens gConnLocal, asks who connected, looks that login
 * up with DevolveCampo, then opens both auxiliary connections and reads the company name. Each
 * failing step stops with its own DirectEntryStatus, and each later step uses the session values
 * set before it.
 */
#include "session/DirectEntry.h"

#include "platform/MessageSink.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/PelkSession.h"
#include "session/SessionConnections.h"
#include "toolkit/MainMod.h"
#include "toolkit/QDiv.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace lv::session {
namespace {

constexpr qsizetype kMaxFieldLength = 150;

bool isBlank(const QString& text)
{
    return text::trimBlanks(text).isEmpty();
}

void take(const std::optional<QString>& field, QString& sessionValue)
{
    // An absent field leaves the session value as it was; a present but empty field clears it.
    if (field)
        sessionValue = *field;
}

// The company database with the session's credentials, failure box shown.
bool openCompany(db::Connection& connection, qint16 commandTimeout, qint16 connectionTimeout)
{
    SessaoValues& s = Sessao();
    db::Connection* variable = &connection;
    // The database name is "Mestrano" followed by the company code, which is why enterDirectly
    // checks the code before any open.
    return PelkSession().Abre_Connexao(variable, s.gstrServidor, u"Mestrano"_s + s.gstrCodigoEmpresa, s.gstrLogin,
                                       s.gstrPassword, QString(), s.gstrTipoAutentica, commandTimeout,
                                       connectionTimeout, false);
}

} // namespace

bool isCompanyCode(const QString& code)
{
    // Example: "A1b2" passes; "A1B" is too short and "ÃB12" is not ASCII.
    if (code.size() != 4)
        return false;
    return std::all_of(code.begin(), code.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

DirectEntryCommand readDirectEntryCommand(const QString& command)
{
    QVariantList pieces;
    gQDiv().StripString(command, u"];"_s, pieces);
    // Example: "[srv];[0001];" gives "[srv", "[0001" and a trailing empty piece, which is dropped.
    if (pieces.size() > 1 && pieces.constLast().toString().isEmpty())
        pieces.removeLast();

    DirectEntryCommand fields;
    const std::array<std::optional<QString>*, 5> order = {&fields.server, &fields.companyCode, &fields.login,
                                                           &fields.password, &fields.authentication};
    // Pieces past the fifth are ignored, and missing pieces leave the later fields absent. mid(1,
    // 150) drops the first character whatever it is.
    for (qsizetype i = 0; i < pieces.size() && i < qsizetype(order.size()); ++i)
        *order[std::size_t(i)] = pieces.at(i).toString().mid(1, kMaxFieldLength);
    return fields;
}

std::optional<QString> serverLogin(db::Connection& connection)
{
    if (!connection.isOpen())
        return std::nullopt;
    QString login;
    // On the embedded server the login recorded on the connection's target is used instead of a
    // query.
    if (connection.backend() == db::Backend::Embedded) {
        login = connection.target().login;
    } else {
        db::Recordset rs = connection.select(db::Sql(u"SELECT SUSER_SNAME()"_s));
        if (!rs.isOpen() || rs.failed() || rs.eof())
            return std::nullopt;
        login = rs.value(0).toString();
        rs.close();
    }
    if (isBlank(login))
        return std::nullopt;
    return login;
}

std::optional<QString> erpIdentity(db::Connection& connection, const QString& authentication,
                                   const QString& commandLogin)
{
    // The comparison is done uppercased, so "win" also asks the server.
    if (authentication.toUpper() == u"WIN"_s)
        return serverLogin(connection);
    return commandLogin;
}

DirectEntryStatus enterDirectly(const QString& command)
{
    SessaoValues& s = Sessao();
    const DirectEntryCommand fields = readDirectEntryCommand(command);
    take(fields.server, s.gstrServidor);
    take(fields.companyCode, s.gstrCodigoEmpresa);
    take(fields.login, s.gstrLogin);
    take(fields.password, s.gstrPassword);
    take(fields.authentication, s.gstrTipoAutentica);
    // When both the command and the session leave the authentication blank, it is SQL.
    if (isBlank(s.gstrTipoAutentica))
        s.gstrTipoAutentica = u"SQL"_s;
    if (isBlank(s.gstrServidor) || isBlank(s.gstrCodigoEmpresa))
        return DirectEntryStatus::Incomplete;
    if (!isCompanyCode(s.gstrCodigoEmpresa)) {
        msgBox(u"O código de empresa \""_s + s.gstrCodigoEmpresa
                   + u"\" não é válido: deve ter 4 letras ou algarismos."_s,
               MsgIcon::Critical);
        return DirectEntryStatus::BadCompanyCode;
    }

    if (!openCompany(gConnLocal(), 0, 60))
        return DirectEntryStatus::NotOpened;

    const std::optional<QString> identity = erpIdentity(gConnLocal(), s.gstrTipoAutentica, s.gstrLogin);
    if (!identity) {
        db::DbError error = gConnLocal().lastError();
        // A failure with no recorded error still yields a message, with number -1.
        if (!error.isError())
            error = {-1, u"O servidor não indicou o utilizador da ligação."_s};
        msgBox(errorText(error.number, error.description), MsgIcon::Critical);
        return DirectEntryStatus::Unidentified;
    }
    // Under WIN this replaces the command's login with the server's name for the connection, so
    // the lookups below use it.
    s.gstrLogin = *identity;

    db::Connection* main = &gConnLocal();
    s.gstrUtilizador = MainMod::DevolveCampo(u"Utilizador"_s, u"Codigo"_s, u"Login"_s, s.gstrLogin, QString(), main);
    s.gstrLoginUtilizador =
        MainMod::DevolveCampo(u"Utilizador"_s, u"Login"_s, u"Login"_s, s.gstrLogin, QString(), main);
    // Only the Codigo value decides; a blank gstrLoginUtilizador is not checked.
    if (isBlank(s.gstrUtilizador)) {
        msgBox(u"O Utilizador "_s + s.gstrLogin.toUpper() + u" Não está Criado na Empresa "_s + s.gstrCodigoEmpresa
                   + u'!',
               MsgIcon::Critical);
        return DirectEntryStatus::NotErpUser;
    }

    // Their failures show the opener's box and change nothing else.
    openCompany(gConnAux1(), 0, 60);
    openCompany(gConnAux2(), 15, 15);
    // Read through the main connection, not through either auxiliary.
    s.gstrNomeEmpresa = MainMod::DevolveCampo(u"ParamGeral"_s, u"NomeEmpresa"_s, QString(), QString(), QString(), main);
    return DirectEntryStatus::Ready;
}

} // namespace lv::session
