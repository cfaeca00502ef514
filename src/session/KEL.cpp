#include "session/KEL.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "session/PelkSession.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace KEL {
namespace {

// Date and time come from the server's clock, never the workstation's.
lv::db::Sql insertEntry()
{
    const lv::db::Sql date = lv::db::dialect::serverDate();
    const lv::db::Sql time = lv::db::dialect::serverTime();
    const QString head = u"Insert Into LUMIVART_Log (Utilizador,Data,Hora,Evento) Values (?,"_s;
    return {head + date.sqlServer + u',' + time.sqlServer + u",?)"_s,
            head + date.embedded + u',' + time.embedded + u",?)"_s};
}

} // namespace

void GravaLog(const QString& strEvento)
{
    const lv::PelkSession pelk;
    lv::db::Connection connection;
    lv::db::Connection* entry = &connection;
    if (!pelk.Abre_Connexao_Local(entry, 120, 60, false, false))
        return;
    // An empty login is still a text (''), never Null.
    const QString login = Sessao().gstrLogin.isNull() ? u""_s : Sessao().gstrLogin;
    // A failed insert is passed over: the log never stops its caller.
    entry->execute(insertEntry(), {login, strEvento + u' '});
    pelk.Fecha_Conneccao(entry);
}

} // namespace KEL
