#pragma once

#include "toolkit/InOut.h"

#include <QString>

namespace lv {

namespace db {
class Connection;
struct ConnectionSpec;
} // namespace db

// How the companion connectors open connections: through the general opener
// (the session's Abre_Connexao) or, for the two connectors that build their
// own target, straight on the database layer. One object serves both so a
// test can record every open and still pass it on.
class CompanionOpener {
public:
    virtual ~CompanionOpener() = default;

    virtual bool Abre_Connexao(InOut<db::Connection*> Connecxao, const QString& strServer,
                               const QString& strEmpresa, const QString& strLogin,
                               InOut<QString> strPasswordDesencriptada, const QString& strPasswordEncriptada,
                               InOut<QString> strTipoAutentica, qint16 intCommandTimeOut,
                               qint16 intConnectionTimeOut, bool blnInibirMensagemERRO);

    // The password goes to the open call only.
    virtual bool open(db::Connection& connection, const db::ConnectionSpec& target, const QString& password);
};

// Why a database name from stored settings cannot be opened on that server,
// empty when it can: the embedded server's names are file names (letters,
// digits and "_"); SQL Server takes any name of up to 128 characters, but
// "}" cannot go into the connection string.
QString refusedDatabaseName(const QString& server, const QString& database);

// The opener in force: the installed one, else the plain one above.
CompanionOpener& companionOpener();

// Installs an opener for its lifetime (tests).
class ScopedCompanionOpener {
public:
    explicit ScopedCompanionOpener(CompanionOpener& opener);
    ~ScopedCompanionOpener();
    ScopedCompanionOpener(const ScopedCompanionOpener&) = delete;
    ScopedCompanionOpener& operator=(const ScopedCompanionOpener&) = delete;

private:
    CompanionOpener* m_previous;
};

} // namespace lv
