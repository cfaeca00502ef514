/*
 * Runs the login window's two database actions, listing the companies and entering one. Both share
 * m_busy. It is raised through a QScopedValueRollback, so it drops again on every return or
 * exception, and a call that arrives while it is raised returns Busy at once. listCompanies checks
 * the typed credentials on MASTER, then opens each company database with the same credentials to
 * read its name. enter checks the credentials again, copies them into the session values and opens
 * gConnLocal. A RaisedError in either becomes a critical box and a Failed status.
 */
#include "session/LoginSession.h"

#include "platform/MessageSink.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "session/KEL.h"
#include "session/PelkSession.h"
#include "toolkit/MainMod.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"

#include <QScopedValueRollback>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace lv::session {
namespace {

// Tells the window that the databases are being read, and that they no
// longer are on every way out.
class BusyNotice {
public:
    // Keeps only a reference to the callback, so the callback must outlive the notice; an empty
    // function is skipped here and in the destructor.
    explicit BusyNotice(const LoginSession::BusyChanged& changed) : m_changed(changed)
    {
        if (m_changed)
            m_changed(true);
    }
    ~BusyNotice()
    {
        if (m_changed)
            m_changed(false);
    }
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

private:
    const LoginSession::BusyChanged& m_changed;
};

// The typed credentials on a database, SQL authentication, 15 s and 15 s;
// a failure shows the opener's box.
bool openAsTyped(db::Connection& connection, const QString& server, const QString& database, const QString& login,
                 const QString& password)
{
    db::Connection* variable = &connection;
    QString plainPassword = password;
    QString authentication = u"SQL"_s;
    return PelkSession().Abre_Connexao(variable, server, database, login, plainPassword, QString(), authentication,
                                       15, 15, false);
}

// Resets the pointer first, so the hourglass does not stay over the box while it waits.
void showUnexpectedFailure(const RaisedError& e)
{
    setMousePointer(Pointer::Default);
    msgBox(errorText(e.number(), e.description()), MsgIcon::Critical);
}

// True as soon as one text is empty after trimming blanks; an empty list gives false.
bool anyBlank(std::initializer_list<QString> texts)
{
    for (const QString& t : texts) {
        if (text::trimBlanks(t).isEmpty())
            return true;
    }
    return false;
}

} // namespace

CompanyListing LoginSession::listCompanies(const QString& server, const QString& login, const QString& password,
                                           const BusyChanged& busyChanged)
{
    CompanyListing listing;
    // Tested before the rollback is made, so a call that is turned away leaves m_busy raised for
    // the call already running.
    if (m_busy) {
        listing.status = ListingStatus::Busy;
        return listing;
    }
    const QScopedValueRollback busy(m_busy, true);
    // Blank input returns the default Skipped status with no rows, and m_busy drops again.
    if (anyBlank({server, login, password}))
        return listing;

    db::Connection master;
    // The check comes before the notice, so a refusal never calls busyChanged.
    if (!openAsTyped(master, server, u"MASTER"_s, login, password)) {
        listing.status = ListingStatus::Refused;
        return listing;
    }

    // busyChanged(false) runs as the function leaves, after any catch, because the notice is
    // declared outside the try.
    const BusyNotice notice(busyChanged);
    const HourglassGuard hourglass;
    try {
        db::Recordset names = master.select(db::dialect::companyDatabases());
        // A select that did not open, or that failed at once, becomes a RaisedError and so a
        // Failed listing.
        if (!names.isOpen() || names.failed())
            throw RaisedError(names.error().number, names.error().description);
        for (; !names.eof(); names.moveNext()) {
            const QString database = names.text(u"Name"_s);
            db::Connection company;
            // A database the login cannot open is left out, and the loop moves on to the next
            // name.
            if (!openAsTyped(company, server, database, login, password))
                continue;
            db::Connection* variable = &company;
            // mid(8, 4) takes at most four characters from index 8: a 10-character name gives two,
            // and a name of 8 characters or fewer gives none.
            listing.rows.append({database.mid(8, 4), MainMod::DevolveCampo(u"ParamGeral"_s, u"NomeEmpresa"_s,
                                                                           QString(), QString(), QString(), variable)});
            PelkSession().Fecha_Conneccao(variable);
        }
        // A list of databases cut short is not the companies the login can open.
        if (names.failed())
            throw RaisedError(names.error().number, names.error().description);
        listing.status = ListingStatus::Listed;
    } catch (const RaisedError& e) {
        showUnexpectedFailure(e);
        // Rows appended before the failure stay in the returned listing.
        listing.status = ListingStatus::Failed;
    }
    return listing;
}

EntryStatus LoginSession::enter(const QString& server, const QString& login, const QString& password,
                                const std::optional<CompanyRow>& selected)
{
    // Busy is tested before the selection, so a second call returns Busy even when nothing is
    // selected.
    if (m_busy)
        return EntryStatus::Busy;
    if (!selected)
        return EntryStatus::NothingSelected;
    const QScopedValueRollback busy(m_busy, true);
    try {
        const PelkSession pelk;
        db::Connection check;
        if (!openAsTyped(check, server, u"Master"_s, login, password))
            return EntryStatus::Refused;

        // The session values are written before the main connection opens, which is why NotOpened
        // leaves them set.
        SessaoValues& session = Sessao();
        session.gstrCodigoEmpresa = selected->code;
        session.gstrNomeEmpresa = selected->name;
        session.gstrServidor = server;
        session.gstrLogin = login;
        session.gstrPassword = password;
        session.gstrTipoAutentica = u"SQL"_s;
        db::Connection* checkVariable = &check;
        // The check connection only tests the credentials, and it is closed before gConnLocal is
        // opened.
        pelk.Fecha_Conneccao(checkVariable);

        db::Connection* main = &gConnLocal();
        if (!pelk.Abre_Connexao_Local(main, 120, 60, false, false))
            return EntryStatus::NotOpened;

        // A login that is no ERP user gets no ERP user code, and with it none
        // of the rights an ERP user code carries.
        const QString code = MainMod::DevolveCampo(u"Utilizador"_s, u"Codigo"_s, u"Login"_s, session.gstrLogin,
                                                   QString(), main);
        // A blank code becomes empty. An empty user code then skips the login lookup and leaves
        // gstrLoginUtilizador empty.
        session.gstrUtilizador = text::trimBlanks(code).isEmpty() ? QString() : code;
        session.gstrLoginUtilizador = session.gstrUtilizador.isEmpty()
                                          ? QString()
                                          : MainMod::DevolveCampo(u"Utilizador"_s, u"Login"_s, u"Codigo"_s,
                                                                  session.gstrUtilizador, QString(), main);
        KEL::GravaLog(u"Entrada no Aplicativo"_s);
        return EntryStatus::Entered;
    } catch (const RaisedError& e) {
        showUnexpectedFailure(e);
        return EntryStatus::Failed;
    }
}

} // namespace lv::session
