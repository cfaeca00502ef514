#include "session/MainWindowSession.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/KEL.h"
#include "session/MainModSession.h"
#include "session/PelkSession.h"
#include "session/SessionConnections.h"
#include "session/dBASE.h"
#include "toolkit/MainMod.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace lv::session {

QString userPanelText(const SessaoValues& session)
{
    return session.gstrUtilizador + u" - "_s + session.gstrLoginUtilizador;
}

QString clockPanelText(const QDateTime& now)
{
    return now.toString(u"dd-MM-yyyy HH:mm:ss"_s);
}

db::DbResult<bool> prepareCompany()
{
    dBASE::CriaTabelas();
    MainMod::LeParametrosGerais();
    try {
        db::Recordset rs = gConnLocal().select(db::Sql(u"select * from paramgeral With (NoLock) "_s));
        const bool configured = !MainMod::RecordsetVazio(rs);
        rs.close();
        return configured;
    } catch (const RaisedError& e) {
        return db::DbError{e.number(), e.description()};
    }
}

void closeSession()
{
    const PelkSession pelk;
    for (db::Connection* connection : {&gConnLocal(), &gConnContab(), &gConnAux1(), &gConnAux2()})
        pelk.Fecha_Conneccao(connection);
    KEL::GravaLog(u"Saida do Aplicativo"_s);
}

} // namespace lv::session
