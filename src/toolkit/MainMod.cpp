#include "toolkit/MainMod.h"

#include "toolkit/Decimal.h"
#include "toolkit/Rounding.h"
#include "toolkit/TextTools.h"

using namespace Qt::StringLiterals;

namespace MainMod {
namespace {

// Character by character: a thousands separator is dropped, a decimal
// separator becomes the point. Each character is compared trimmed, so with
// an empty thousands separator a blank is dropped too.
QString withPlainPoint(const QString& value, const QString& thousands, const QString& decimalSeparator)
{
    QString joined;
    for (QChar c : lv::text::trimBlanks(value)) {
        QString piece(c);
        if (lv::text::trimBlanks(piece) == thousands)
            piece.clear();
        if (lv::text::trimBlanks(piece) == decimalSeparator)
            piece = u"."_s;
        joined.append(piece);
    }
    return joined;
}

} // namespace

lv::Money TextoParaMoeda(QString strValor, const QString& strSepMilhares, const QString& strSepDecimal)
{
    const lv::Decimal number = lv::decimal::readLeading(withPlainPoint(strValor, strSepMilhares, strSepDecimal));
    return lv::decimal::roundHalfEvenToMoney(number).value_or(lv::Money());
}

lv::Money ArredondaValor(lv::Money curValor, qint32 lngCasaDec, qint32 intTipoArredonda)
{
    return lv::roundByMode(curValor, lngCasaDec, lv::roundingModeFrom(intTipoArredonda));
}

} // namespace MainMod
