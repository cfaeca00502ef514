#pragma once

#include "platform/db/DbResult.h"

#include <QDateTime>
#include <QString>

struct SessaoValues;

// What the main window does with the session, without widgets.
namespace lv::session {

// Status bar panel 3: ERP user code, " - ", ERP user login.
QString userPanelText(const SessaoValues& session);

// Status bar panel 2 at each tick of the clock.
QString clockPanelText(const QDateTime& now);

// The load of the main window: creates and extends the own tables, reads
// the ERP parameters and tells whether the company's paramgeral has a row,
// or why it could not be read (a company that cannot be read is not one
// without parameters).
struct PreparedCompany {
    db::DbResult<bool> configured = false;
    // Not empty when the one-time copy of the equivalences failed and waits
    // for the next login, or passed over rows the table cannot hold: the
    // login says so once (the event log has it too).
    QString copyNotice;
};
PreparedCompany prepareCompany();

// The end of a session: closes gConnLocal, gConnContab, gConnAux1 and
// gConnAux2 in that order and logs "Saida do Aplicativo". The session values
// stay for the next login.
void closeSession();

} // namespace lv::session
