/*
 * Opens the companion databases through one replaceable opener. Before any open, it turns a
 * settings server of "(local)" or "." into the main connection's own server when that connection
 * runs on the embedded backend. companionOpener() hands out the opener a ScopedCompanionOpener
 * installed, else a static plain one. Each scope saves the pointer it replaces and puts it back
 * when it ends, so nested scopes must end in reverse order. refusedDatabaseName checks a stored
 * name against the rules of the backend its resolved server leads to.
 */
#include "erp_rules/CompanionOpener.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "session/PelkSession.h"
#include "toolkit/SessionState.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

CompanionOpener*& installed()
{
    // Null means no opener is installed; both companionOpener() and ScopedCompanionOpener read and
    // write this one pointer.
    static CompanionOpener* opener = nullptr;
    return opener;
}

// Settings name the machine's own server "(local)" or "."; on the embedded
// server the companion databases are files of the session's server folder.
QString resolvedServer(const QString& server)
{
    const db::Connection& main = gConnLocal();
    const QString name = server.trimmed();
    // The name is compared after trimming, so " . " counts as local, but any other name is
    // returned untrimmed.
    const bool local = name.compare(u"(local)"_s, Qt::CaseInsensitive) == 0 || name == u"."_s;
    // Only a local name with an embedded main connection is replaced; a local name on SQL Server
    // passes through unchanged.
    return local && main.backend() == db::Backend::Embedded ? main.target().server : server;
}

} // namespace

QString refusedDatabaseName(const QString& server, const QString& database)
{
    // The backend is judged from the resolved server, so "(local)" under the embedded main
    // connection falls to the identifier rule below.
    if (db::backendOf(resolvedServer(server)) == db::Backend::SqlServer) {
        // A name is refused when it is blank after trimming, longer than 128 characters, contains
        // '}', or contains any control character below a space.
        const bool accepted = !database.trimmed().isEmpty() && database.size() <= 128 && !database.contains(u'}')
                              && std::none_of(database.begin(), database.end(), [](QChar c) { return c < u' '; });
        return accepted ? QString()
                        : u"O nome da base de dados \"%1\" não é válido: não pode estar em branco, passar de 128 "
                          u"caracteres nem ter o carácter }."_s.arg(database);
    }
    return db::dialect::isPlainIdentifier(database)
               ? QString()
               : u"O nome da base de dados \"%1\" não é válido: só pode ter letras, algarismos e _."_s.arg(database);
}

bool CompanionOpener::Abre_Connexao(InOut<db::Connection*> Connecxao, const QString& strServer,
                                    const QString& strEmpresa, const QString& strLogin,
                                    InOut<QString> strPasswordDesencriptada, const QString& strPasswordEncriptada,
                                    InOut<QString> strTipoAutentica, qint16 intCommandTimeOut,
                                    qint16 intConnectionTimeOut, bool blnInibirMensagemERRO)
{
    // A fresh PelkSession does the open with the resolved server; every other argument is passed
    // on unchanged.
    return PelkSession().Abre_Connexao(Connecxao.get(), resolvedServer(strServer), strEmpresa, strLogin,
                                       strPasswordDesencriptada.get(), strPasswordEncriptada,
                                       strTipoAutentica.get(), intCommandTimeOut, intConnectionTimeOut,
                                       blnInibirMensagemERRO);
}

bool CompanionOpener::open(db::Connection& connection, const db::ConnectionSpec& target, const QString& password)
{
    // The spec is copied so that the caller's target keeps its original server text.
    db::ConnectionSpec resolved = target;
    resolved.server = resolvedServer(target.server);
    return connection.open(resolved, password);
}

CompanionOpener& companionOpener()
{
    static CompanionOpener plain;
    return installed() ? *installed() : plain;
}

ScopedCompanionOpener::ScopedCompanionOpener(CompanionOpener& opener) : m_previous(installed())
{
    installed() = &opener;
}

ScopedCompanionOpener::~ScopedCompanionOpener()
{
    installed() = m_previous;
}

} // namespace lv
