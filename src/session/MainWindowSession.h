#pragma once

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
// the ERP parameters and tells whether the company's paramgeral has a row.
// A paramgeral that cannot be read counts as empty.
bool prepareCompany();

// The end of a session: closes gConnLocal, gConnContab, gConnAux1 and
// gConnAux2 in that order and logs "Saida do Aplicativo". The session values
// stay for the next login.
void closeSession();

} // namespace lv::session
