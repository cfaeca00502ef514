/*
 * Implements the session part's connection openers. Each opener first settles its inputs (the
 * password, the authentication type), then closes the caller's connection object and opens it on
 * the new target. Every step reports its failure as an optional DbError from one lambda, so a
 * single block afterwards chooses between true, the error box and false. Fecha_Conneccao closes
 * the object and empties the variable.
 */
#include "session/PelkSession.h"

#include "ciphers/ConnectionPassword.h"
#include "platform/MessageSink.h"
#include "platform/MousePointer.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

const db::DbError kNoConnectionObject{91, u"Variável de objecto ou variável de bloco With não definida"_s};

// Upper-casing first makes the match case-blind: "sql" and "Sql" give Sql, "win" gives Windows,
// and anything else, an empty text included, gives nullopt.
std::optional<db::Authentication> authenticationOf(const QString& type)
{
    const QString upper = type.toUpper();
    if (upper == u"SQL"_s)
        return db::Authentication::Sql;
    if (upper == u"WIN"_s)
        return db::Authentication::Windows;
    return std::nullopt;
}

db::DbError unknownAuthentication(const QString& type)
{
    // The message quotes the type as the caller spelled it, not the upper-cased form.
    return {-1, u"Tipo de autenticação desconhecido: \"%1\"."_s.arg(type)};
}

// The key of encrypted connection passwords is configuration, not part of
// the program.
QString connectionPasswordKey()
{
    // The setting is read again on every call, so the key is looked up at each encrypted open.
    return settings::get(settings::applicationName(), u"Cifras"_s, u"ChaveLigacao"_s);
}

std::optional<db::DbError> decryptInto(const QString& hexText, QString& plain)
{
    const QString key = connectionPasswordKey();
    // The length is checked before any decryption, so a key of any other length, an empty one
    // included, refuses every encrypted password.
    if (key.size() != 12)
        return db::DbError{-1, u"A chave das passwords encriptadas (definição Cifras/ChaveLigacao) deve ter "
                               u"12 caracteres."_s};
    // Text that is no cipher text, or that the key does not open, is refused
    // rather than passed on as a password.
    const std::optional<QString> decrypted = ciphers::decryptConnectionPassword(hexText, key);
    if (!decrypted)
        return db::DbError{-1, u"Não é possível desencriptar a password da ligação."_s};
    // `plain` is written only on success, so a failure leaves the caller's decrypted-password
    // variable as it was.
    plain = *decrypted;
    return std::nullopt;
}

// A new connection object has no target: the object the variable names
// drops its old one, so nothing takes it for a connection set up before.
db::DbError failWithoutTarget(db::Connection& connection, db::DbError error)
{
    connection.open({}, QString());
    return error;
}

// Integrated security names no login.
std::optional<db::DbError> open(db::Connection& connection, const QString& server, const QString& database,
                                const QString& login, db::Authentication authentication, qint16 commandTimeout,
                                qint16 connectionTimeout, const QString& password)
{
    const QString user = authentication == db::Authentication::Windows ? QString() : login;
    // The password travels as a separate argument and never enters the target struct. On failure
    // the connection's own last error becomes the reported failure.
    if (!connection.open({server, database, user, authentication, commandTimeout, connectionTimeout}, password))
        return connection.lastError();
    return std::nullopt;
}

void showFailure(const db::DbError& error, const QString& title)
{
    // The box text is built from the error's number and description, with no icon and a single Ok
    // button.
    msgBox(errorText(error.number, error.description), MsgIcon::None, MsgButtons::Ok, title);
}

} // namespace

bool PelkSession::Abre_Connexao(InOut<db::Connection*> Connecxao, const QString& strServer,
                                const QString& strEmpresa, const QString& strLogin,
                                InOut<QString> strPasswordDesencriptada, const QString& strPasswordEncriptada,
                                InOut<QString> strTipoAutentica, qint16 intCommandTimeOut,
                                qint16 intConnectionTimeOut, bool blnInibirMensagemERRO) const
{
    // This check comes before everything else, so a blank server leaves the variables and the
    // connection untouched and shows no box even when messages are allowed.
    if (text::trimBlanks(strServer).isEmpty())
        return false;

    const std::optional<db::DbError> failure = [&]() -> std::optional<db::DbError> {
        // Decryption runs before the null check and the close, so a bad key or cipher text fails
        // with the old connection still as it was. With no encrypted text, the caller's plain
        // password is used as given.
        if (!text::trimBlanks(strPasswordEncriptada).isEmpty()) {
            if (std::optional<db::DbError> e = decryptInto(strPasswordEncriptada, *strPasswordDesencriptada))
                return e;
        }
        if (*Connecxao == nullptr)
            return kNoConnectionObject;
        db::Connection& connection = **Connecxao;
        // The connection is closed before the type is checked, so even an unknown type leaves the
        // old connection closed.
        connection.close();
        // The "SQL" default is written into the caller's variable, so it stays there even when the
        // open then fails.
        if (text::trimBlanks(*strTipoAutentica).isEmpty())
            *strTipoAutentica = u"SQL"_s;
        const std::optional<db::Authentication> authentication = authenticationOf(*strTipoAutentica);
        if (!authentication)
            return failWithoutTarget(connection, unknownAuthentication(*strTipoAutentica));
        return open(connection, strServer, strEmpresa, strLogin, *authentication, intCommandTimeOut,
                    intConnectionTimeOut, *strPasswordDesencriptada);
    }();

    if (!failure)
        return true;
    if (!blnInibirMensagemERRO)
        showFailure(*failure, u"Ligação à Base de Dados ("_s + strServer + u')');
    return false;
}

bool PelkSession::Abre_Connexao_Local(InOut<db::Connection*> Connecxao, qint16 intCommandTimeOut,
                                      qint16 intConnectionTimeOut, bool blnInibirMensagemERRO,
                                      [[maybe_unused]] bool blnComPooling) const
{
    // The session values are read once, so the lambda and the failure box see the same server.
    const SessaoValues& session = Sessao();
    const std::optional<db::DbError> failure = [&]() -> std::optional<db::DbError> {
        // There is no blank-server check here and no default type: a blank gstrTipoAutentica fails
        // as unknown.
        if (*Connecxao == nullptr)
            return kNoConnectionObject;
        db::Connection& connection = **Connecxao;
        connection.close();
        const std::optional<db::Authentication> authentication = authenticationOf(session.gstrTipoAutentica);
        if (!authentication)
            return failWithoutTarget(connection, unknownAuthentication(session.gstrTipoAutentica));
        // Company code "001" gives the database "Mestrano001".
        return open(connection, session.gstrServidor, u"Mestrano"_s + session.gstrCodigoEmpresa,
                    session.gstrLogin, *authentication, intCommandTimeOut, intConnectionTimeOut,
                    session.gstrPassword);
    }();

    if (!failure)
        return true;
    if (!blnInibirMensagemERRO) {
        // The pointer is reset only when a box will show, so a silent failure leaves the pointer
        // as the caller set it.
        setMousePointer(Pointer::Default);
        showFailure(*failure, u"Ligação à Base de Dados ("_s + session.gstrServidor + u") Abrir Ligação"_s);
    }
    return false;
}

QVariant PelkSession::Fecha_Conneccao(InOut<db::Connection*> conn) const
{
    // A null variable is accepted, and only an open object is closed. The variable is emptied
    // either way, and the object itself is not deleted, since its owner keeps it.
    if (*conn != nullptr && (*conn)->isOpen())
        (*conn)->close();
    *conn = nullptr;
    return {};
}

} // namespace lv
