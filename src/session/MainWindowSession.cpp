#include "session/MainWindowSession.h"

#include "platform/MessageSink.h"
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

PreparedCompany prepareCompany()
{
    PreparedCompany prepared;
    if (const std::optional<db::DbError> copy = dBASE::CriaTabelas()) {
        const QString said = u"A cópia das equivalências de KelEquivalenPro para LUMIVART_Equivalencias falhou; "
                             u"é repetida no próximo login."_s;
        KEL::GravaLog(said + u' ' + copy->description);
        prepared.copyNotice = said + u"\r\n"_s + errorText(copy->number, copy->description);
    }
    MainMod::LeParametrosGerais();
    try {
        db::Recordset rs = gConnLocal().select(db::Sql(u"select * from paramgeral With (NoLock) "_s));
        prepared.configured = !MainMod::RecordsetVazio(rs);
        rs.close();
    } catch (const RaisedError& e) {
        prepared.configured = db::DbError{e.number(), e.description()};
    }
    return prepared;
}

void closeSession()
{
    const PelkSession pelk;
    for (db::Connection* connection : {&gConnLocal(), &gConnContab(), &gConnAux1(), &gConnAux2()})
        pelk.Fecha_Conneccao(connection);
    KEL::GravaLog(u"Saida do Aplicativo"_s);
}

} // namespace lv::session
