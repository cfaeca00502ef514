#include "session/KEL.h"

#include "platform/CodePage.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "session/LocalConnection.h"
#include "session/dBASE.h"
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

bool writeEntry(lv::db::Connection& connection, const QString& event)
{
    // An empty login is still a text (''), never Null.
    QString login = Sessao().gstrLogin.isNull() ? u""_s : Sessao().gstrLogin;
    QString text = event + u' ';
    // SQL Server keeps a character its code page lacks as "?", as it converts
    // any Unicode text into a varchar; sent as it is, the entry would be refused.
    if (connection.backend() == lv::db::Backend::SqlServer) {
        login = lv::codepage::toText(lv::codepage::toBytes(login));
        text = lv::codepage::toText(lv::codepage::toBytes(text));
    }
    return connection.execute(insertEntry(), {login, text});
}

void GravaLog(const QString& strEvento)
{
    lv::session::LocalConnection own;
    if (!own.opened())
        return;
    // The first entry of a company may come before its own tables exist (the
    // login writes it before the main window makes them): the entry makes
    // its table and is written then. Another failure is passed over: the log
    // never stops its caller.
    if (!writeEntry(own.connection(), strEvento)) {
        dBASE::createOwnTable(own.connection(), u"LUMIVART_Log"_s);
        writeEntry(own.connection(), strEvento);
    }
}

} // namespace KEL
