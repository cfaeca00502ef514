/*
 * Builds the main window's status texts and runs its load and close steps on the session's shared
 * connections. prepareCompany runs the equivalence copy and turns its outcome into a one-time
 * notice. It then reads the ERP parameters and checks paramgeral on gConnLocal. closeSession
 * closes the four shared connections and logs the exit.
 */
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
    // Gives the day, month and four-digit year joined by dashes, then the 24-hour time with
    // seconds.
    return now.toString(u"dd-MM-yyyy HH:mm:ss"_s);
}

PreparedCompany prepareCompany()
{
    PreparedCompany prepared;
    const dBASE::EquivalenceCopy copy = dBASE::CriaTabelas();
    // A failed copy is logged with its description and shown with the full error text; skipped
    // rows are reported only when the copy did not fail.
    if (const std::optional<db::DbError>& failure = copy.failure) {
        const QString said = u"A cópia das equivalências de KelEquivalenPro para LUMIVART_Equivalencias falhou; "
                             u"é repetida no próximo login."_s;
        KEL::GravaLog(said + u' ' + failure->description);
        prepared.copyNotice = said + u"\r\n"_s + errorText(failure->number, failure->description);
    } else if (copy.skippedCount > 0) {
        // The copy logged them.
        const QString logged = copy.loggedCount == copy.skippedCount
                                   ? u"todas no registo de eventos"_s
                                   : u"%1 delas no registo de eventos"_s.arg(copy.loggedCount);
        // After the join, the empty second entry becomes a blank line between the heading and the
        // listed rows.
        QStringList lines{u"Equivalências de KelEquivalenPro que LUMIVART_Equivalencias não pode guardar e não foram "
                          u"copiadas: %1 (%2)."_s.arg(copy.skippedCount).arg(logged),
                          QString()};
        for (const dBASE::SkippedEquivalence& skipped : copy.skipped)
            lines << dBASE::describe(skipped);
        // copy.skipped can hold fewer rows than skippedCount, and one line counts the rest: 12
        // skipped with 10 listed adds "… e mais 2".
        if (copy.skippedCount > copy.skipped.size())
            lines << u"… e mais %1."_s.arg(copy.skippedCount - copy.skipped.size());
        prepared.copyNotice = lines.join(u"\r\n"_s);
    }
    // Runs whether or not the copy failed.
    MainMod::LeParametrosGerais();
    try {
        db::Recordset rs = gConnLocal().select(db::Sql(u"select * from paramgeral With (NoLock) "_s));
        prepared.configured = !MainMod::RecordsetVazio(rs);
        rs.close();
    } catch (const RaisedError& e) {
        // A RaisedError from the select or the emptiness check is kept here as the error value in
        // place of a bool.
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
