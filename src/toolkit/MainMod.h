#pragma once

#include "toolkit/Money.h"

#include <QString>

// Module procedures that many parts of the program call directly.
namespace MainMod {

// A typed or shown number with the given separators as money: thousands
// separators dropped, the decimal separator read as the point, then the
// number the text begins with, a tie at the fourth decimal going to the even
// digit. What cannot be read, or does not fit, gives 0.
lv::Money TextoParaMoeda(QString strValor, const QString& strSepMilhares, const QString& strSepDecimal);

// Rounds to `lngCasaDec` decimals by mode: 1 half up, 2 truncate, 3 up,
// 4 unchanged, any other as 2 (see lv::roundByMode).
lv::Money ArredondaValor(lv::Money curValor, qint32 lngCasaDec, qint32 intTipoArredonda);

} // namespace MainMod
