#pragma once

#include "platform/db/DbResult.h"

#include <QString>
#include <QVariant>

namespace lv {

class ListViewModel;

// The request history (LUMIVART_Pedidos) and the event log (LUMIVART_Log):
// searches into a list and the addition of a request. Each runs on a
// connection of its own, opened through Pelk.Abre_Connexao_Local (which shows
// its own box when it fails); the caller shows the returned error.
namespace history {

inline const QString kRequestColumns = QStringLiteral("Nº Registo,0/Data,1000/Pedido (Ficheiro),3000/Estado,5700/");
inline const QString kEventColumns =
    QStringLiteral("Nº Registo,0/Data,1000/Hora,1000,C/Utilizador,2000/Evento,5700/");

// The "Estado" of a request's Processado: 0, 1 and 2 have a text, any other
// value or Null shows nothing.
QString requestStateText(const QVariant& processado);

// Lists every request, or those of the date in the box (shown form), oldest
// first, then logs the search with the box's text as it stands and selects
// the last row. A Null column shows empty. On failure the rows listed before
// it stay and nothing is logged.
db::DbResult<> searchRequests(ListViewModel& lvwPedidos, const QString& txtData);

// Adds a request in state 0 for the date text the picker returned and logs
// the addition with that text. Every call adds a row, even for a date that
// has one already.
db::DbResult<> addRequest(const QString& strData);

// Lists the events of the date in the box and / or beginning with the event
// text as typed ("%" and "_" are wildcards; a blank box sets no condition),
// oldest first, then logs the search and selects the newest row. Failures
// as for searchRequests.
db::DbResult<> searchEvents(ListViewModel& lvwLog, const QString& txtData, const QString& txtEvento);

} // namespace history
} // namespace lv
