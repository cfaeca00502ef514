#pragma once

#include "toolkit/InOut.h"
#include "toolkit/Money.h"

#include <QString>

namespace lv::db {
class Connection;
class Recordset;
} // namespace lv::db

// Module procedures that many parts of the program call directly.
namespace MainMod {

// One field of the first row of a table, as text; "" when there is no row,
// the value is Null or anything fails. The key value is a bound parameter;
// table, fields and the extra condition are the caller's own program text.
// A connection that is none or closed is replaced by the main connection,
// also in the caller's variable.
QString DevolveCampo(const QString& strTabela, const QString& strCampo, const QString& strCampoChave,
                     const QString& strValorChave, const QString& strCondicaoExtra,
                     lv::InOut<lv::db::Connection*> ConnLiga);

// True when the result held no row at all. A result that is not open, or
// whose fetch failed, raises its error to the caller (lv::RaisedError).
bool RecordsetVazio(const lv::db::Recordset& rsDados);

// A typed or shown number with the given separators as money: thousands
// separators dropped, the decimal separator read as the point, then the
// number the text begins with, a tie at the fourth decimal going to the even
// digit. What cannot be read, or does not fit, gives 0.
lv::Money TextoParaMoeda(QString strValor, const QString& strSepMilhares, const QString& strSepDecimal);

// Rounds to `lngCasaDec` decimals by mode: 1 half up, 2 truncate, 3 up,
// 4 unchanged, any other as 2 (see lv::roundByMode).
lv::Money ArredondaValor(lv::Money curValor, qint32 lngCasaDec, qint32 intTipoArredonda);

} // namespace MainMod
