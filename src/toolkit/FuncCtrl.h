#pragma once

#include "toolkit/Money.h"

#include <QString>

// Procedures of the input controls' module.
namespace FuncCtrl {

// The value as a 30-character text: grouped, `intCasasDecimais` decimals
// (half away from zero), the first character of each separator in place of
// the grouping mark and the point; set left (1) or right (2).
QString FormataValor(lv::Money curValor, qint16 intAlinhamento, qint16 intCasasDecimais,
                     const QString& strSepDecimal, const QString& strSepMilhares);

} // namespace FuncCtrl
