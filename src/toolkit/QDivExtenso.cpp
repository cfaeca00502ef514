/*
 * Turns a variant amount into its words in a currency: the amount must convert to a Decimal, and
 * the currency code is resolved against the default and euro codes held in the ERP parameters.
 */
#include "toolkit/QDiv.h"

#include "toolkit/AmountWords.h"
#include "toolkit/Decimal.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

QString QDiv::Extenso(QVariant Var0, const QString& Cambio) const
{
    const std::optional<lv::Decimal> amount = lv::decimal::fromVariant(Var0);
    // A value that yields no Decimal raises error 13.
    if (!amount)
        throw lv::RaisedError::typeMismatch();
    const ParametrosGeraisValues& params = ParametrosGerais();
    const std::optional<QString> words = lv::amountwords::inWords(
        *amount, lv::amountwords::forCode(Cambio, params.gstrCambioDef, params.gstrCambioEuro));
    // No words for this amount and currency raises error 5.
    if (!words)
        throw lv::RaisedError::invalidArgument();
    return *words;
}
