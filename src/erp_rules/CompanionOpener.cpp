#include "erp_rules/CompanionOpener.h"

#include "platform/db/Connection.h"
#include "session/PelkSession.h"

namespace lv {
namespace {

CompanionOpener*& installed()
{
    static CompanionOpener* opener = nullptr;
    return opener;
}

} // namespace

bool CompanionOpener::Abre_Connexao(InOut<db::Connection*> Connecxao, const QString& strServer,
                                    const QString& strEmpresa, const QString& strLogin,
                                    InOut<QString> strPasswordDesencriptada, const QString& strPasswordEncriptada,
                                    InOut<QString> strTipoAutentica, qint16 intCommandTimeOut,
                                    qint16 intConnectionTimeOut, bool blnInibirMensagemERRO)
{
    return PelkSession().Abre_Connexao(Connecxao.get(), strServer, strEmpresa, strLogin,
                                       strPasswordDesencriptada.get(), strPasswordEncriptada,
                                       strTipoAutentica.get(), intCommandTimeOut, intConnectionTimeOut,
                                       blnInibirMensagemERRO);
}

bool CompanionOpener::open(db::Connection& connection, const db::ConnectionSpec& target, const QString& password)
{
    return connection.open(target, password);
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
