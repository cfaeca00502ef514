/*
 * Gives the input controls' module its value formatting by passing every argument unchanged to
 * numfmt::valueField.
 */
#include "toolkit/FuncCtrl.h"

#include "toolkit/NumberFormat.h"

namespace FuncCtrl {

QString FormataValor(lv::Money curValor, qint16 intAlinhamento, qint16 intCasasDecimais,
                     const QString& strSepDecimal, const QString& strSepMilhares)
{
    return lv::numfmt::valueField(curValor, intAlinhamento, intCasasDecimais, strSepDecimal, strSepMilhares);
}

} // namespace FuncCtrl
