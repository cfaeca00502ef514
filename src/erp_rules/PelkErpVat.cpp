/*
 * Works out VAT amounts, prices without VAT and currency conversions. IVA_Calcular_IVA_cur and
 * Preco_Sem_IVA_cur read a TabIva row through kVatTable; when its Incluido flag is 1, they treat
 * the amount as carrying VAT and take the VAT out first. IVA_IntraComunitario_cur applies the
 * table's inherent rate and rounds by the VAT rule of the client, the supplier or the cash desk.
 * ConverteCambio_SEIS_Decimais converts between the default currency and others through the euro's
 * rate in cambios. ClientesTabIva_str maps a client's VAT table to its equivalent.
 */
#include "erp_rules/PelkErp.h"

#include "erp_rules/DbRaise.h"
#include "erp_rules/ErpFields.h"
#include "erp_rules/ExchangeArithmetic.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/MainConnection.h"
#include "toolkit/MainMod.h"
#include "toolkit/MoneyMath.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"

using namespace Qt::StringLiterals;

namespace lv {
namespace {

// Shared by the two methods that honour the Incluido flag.
const QString kVatTable = u"Select Incluido,Taxa from TabIva With (NoLock) where codigo=?"_s;

// Only a whole value of 1 counts as VAT included.
bool includesVat(const db::Recordset& rs)
{
    return erp::wholeField(rs, u"Incluido"_s) == 1;
}

// The rate of a currency: 1 when the code has no row, 0 when it is Null;
// nullopt when it cannot be read.
std::optional<Money> exchangeRate(const QString& code)
{
    db::Recordset rs = gConnLocal().select(u"select valor from cambios where codigo=?"_s, {code});
    if (rs.failed() || !rs.isOpen())
        return std::nullopt;
    if (rs.eof())
        return Money::fromWhole(1);
    if (rs.isNull(u"valor"_s))
        return Money();
    return erp::moneyField(rs, u"valor"_s);
}

} // namespace

// No row, or an unreadable rate, gives 0 and leaves the incidence untouched. On an inclusive table
// the incidence is replaced, for the caller too, by the amount without VAT, and the VAT is taken
// on that amount. A percentage that cannot be computed gives 0, and the result is not rounded
// here.
Money PelkErp::IVA_Calcular_IVA_cur(const QString& strTabIva, InOut<Money> curValorIncid,
                                    InOut<db::Connection*> ConnLiga) const
{
    db::Connection& conn = resolveConnection(*ConnLiga);
    const db::Recordset rs = conn.select(kVatTable, {strTabIva});
    const std::optional<Money> rate = erp::moneyField(rs, u"Taxa"_s);
    if (!rate)
        return Money();
    if (includesVat(rs)) {
        if (const std::optional<Money> net = money::withoutRate(*curValorIncid, *rate))
            *curValorIncid = *net;
    }
    return money::percentOf(*rate, *curValorIncid).value_or(Money());
}

Money PelkErp::IVA_IntraComunitario_cur(const QString& strTabIva, Money curValorIncid, const QString& strCliFor,
                                        const QString& strTerceiro, InOut<db::Connection*> ConnLiga) const
{
    db::Connection& conn = resolveConnection(*ConnLiga);
    std::optional<Money> rate;
    {
        const db::Recordset rs = conn.select(u"Select TaxaInerente from TabIva With (NoLock) where codigo=?"_s,
                                             {strTabIva});
        rate = erp::moneyField(rs, u"TaxaInerente"_s);
    }
    // No inherent rate, or a zero one, means no intra-community VAT.
    if (!rate || rate->isZero())
        return Money();

    qint32 decimals = 0;
    qint32 mode = 0;
    const QString kind = strCliFor.toUpper();
    // The kind is upper-cased, so "c", "f" and "cx" count. Any other kind rounds to 0 decimals
    // with mode 0.
    if (kind == u"C"_s || kind == u"F"_s) {
        const QString table = kind == u"C"_s ? u"Clientes"_s : u"Fornece"_s;
        const db::Recordset rs =
            conn.select(u"Select DecIva,ArreIva from "_s + table + u" With (NoLock) where Codigo=?"_s, {strTerceiro});
        decimals = erp::wholeField(rs, u"DecIva"_s);
        mode = erp::wholeField(rs, u"ArreIva"_s);
    } else if (kind == u"CX"_s) {
        const db::Recordset rs = conn.select(u"Select CaiArreIvaGeral,CaiDecIvaGeral from ParamGeral With (NoLock) "_s);
        decimals = erp::wholeField(rs, u"CaiDecIvaGeral"_s);
        mode = erp::wholeField(rs, u"CaiArreIvaGeral"_s);
    }
    const std::optional<Money> vat = money::percentOf(*rate, curValorIncid);
    // A VAT that cannot be computed returns 0 rather than throwing.
    return vat ? MainMod::ArredondaValor(*vat, decimals, mode) : Money();
}

// Negative decimals mean the company's price decimals, and that value is written back to the
// caller.
Money PelkErp::Preco_Sem_IVA_cur(const QString& strTabIva, Money curValorIncid, const QString& strProduto,
                                 InOut<db::Connection*> ConnLiga, InOut<qint32> lngCasaDecPreco) const
{
    Money result = curValorIncid;
    if (*lngCasaDecPreco < 0)
        *lngCasaDecPreco = ParametrosGerais().glngCasaDecPreco;
    db::Connection& conn = resolveConnection(*ConnLiga);

    {
        // A product with Medic 1 uses its own IvaTaxaCompra, ignores strTabIva and returns
        // unrounded. An unreadable rate returns the price as given.
        const db::Recordset rs = conn.select(
            u"Select Medic,IvaTaxaCompra from produtos with (NoLock) where Medic='1' and codigo=?"_s, {strProduto});
        if (!rs.eof() && rs.text(u"Medic"_s) == u"1"_s) {
            if (const std::optional<Money> rate = erp::moneyField(rs, u"IvaTaxaCompra"_s))
                result = money::withoutRate(curValorIncid, *rate).value_or(result);
            return result;
        }
    }

    const db::Recordset rs = conn.select(kVatTable, {strTabIva});
    // An unknown VAT table returns the price as given, not rounded.
    if (rs.eof())
        return curValorIncid;
    // A table without VAT included keeps the price and only rounds it.
    if (includesVat(rs)) {
        if (const std::optional<Money> rate = erp::moneyField(rs, u"Taxa"_s))
            result = money::withoutRate(curValorIncid, *rate).value_or(result);
    }
    return MainMod::ArredondaValor(result, *lngCasaDecPreco, 1);
}

// Gives the VAT table a client uses in place of strTabIva. No mapping gives an empty string, and a
// Null mapping raises error 94.
QString PelkErp::ClientesTabIva_str(const QString& strCliente, const QString& strTabIva) const
{
    const db::Recordset rs = gConnLocal().select(
        u"Select TabIvaEquivalente from ClientesTabIVA With (NoLock) where Cliente=? and TabIva=?"_s,
        {strCliente, strTabIva});
    raiseIfNotOpen(rs);
    if (rs.eof())
        return {};
    if (rs.isNull(u"TabIvaEquivalente"_s))
        throw RaisedError(94, u"Utilização inválida de Null"_s);
    return rs.text(u"TabIvaEquivalente"_s);
}

// A blank currency means the default, and the default is written back. The default currency needs
// no rate; its value only passes through erp::toSignificant. Any other currency needs direction
// "-" or "+", and an unreadable value gives nullopt.
std::optional<Decimal> PelkErp::ConverteCambio_SEIS_Decimais(const QVariant& varValor, InOut<QString> strCambio,
                                                             const QString& Sentido) const
{
    const ParametrosGeraisValues& p = ParametrosGerais();
    if (text::trimBlanks(*strCambio).isEmpty())
        *strCambio = p.gstrCambioDef;
    const std::optional<Decimal> value = decimal::fromVariant(varValor);
    if (!value)
        return std::nullopt;
    if (strCambio->compare(p.gstrCambioDef, Qt::CaseInsensitive) == 0)
        return erp::toSignificant(*value);
    if (Sentido != u"-"_s && Sentido != u"+"_s)
        return std::nullopt;

    // The euro's code is compared without regard to case in both directions:
    // the general path on the euro's own code would divide and multiply by
    // the same rate.
    const bool euro = strCambio->compare(p.gstrCambioEuro, Qt::CaseInsensitive) == 0;
    // The euro's rate is read first for either direction; a read that fails gives nullopt.
    const std::optional<Money> euroRate = exchangeRate(p.gstrCambioEuro);
    if (!euroRate)
        return std::nullopt;
    // With "-", the value is divided by the euro's rate and multiplied by the currency's rate; "+"
    // does the reverse. With a euro rate of 2 and a currency rate of 3, "-" turns 10 into 15 and
    // "+" turns 15 back into 10.
    if (Sentido == u"-"_s) {
        if (euro)
            return erp::dividedBy(*value, *euroRate);
        const std::optional<Money> rate = exchangeRate(*strCambio);
        const std::optional<Decimal> q = erp::dividedBy(*value, *euroRate);
        if (!rate || !q)
            return std::nullopt;
        return erp::multipliedBy(*q, *rate);
    }
    if (euro)
        return erp::multipliedBy(*value, *euroRate);
    const std::optional<Money> rate = exchangeRate(*strCambio);
    if (!rate)
        return std::nullopt;
    const std::optional<Decimal> q = erp::dividedBy(*value, *rate);
    if (!q)
        return std::nullopt;
    return erp::multipliedBy(*q, *euroRate);
}

} // namespace lv
