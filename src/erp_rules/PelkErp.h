#pragma once

#include "toolkit/Decimal.h"
#include "toolkit/InOut.h"
#include "toolkit/Money.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace lv {

namespace db {
class Connection;
}

// The ERP-rules part of the utility class Pelk: business rules and database
// utilities for the ERP's own screens, assembled into the one Pelk instance
// (session/Pelk.h says how without the libraries below linking this one).
// This header declares only: members are defined in lv_erp_rules, the part
// has no virtual member and nothing to construct, and it includes nothing
// above the toolkit.
//
// An optional connection argument that is none or closed stands for the main
// connection, which is then written back into the caller's variable.
class PelkErp {
public:
    // ---- VAT, prices without VAT and currency conversion ------------------

    // The VAT of an amount under a VAT table (TabIva). When the table's amounts
    // include VAT, the VAT is taken out of the amount first and the amount
    // without it is written back. An unknown table gives 0; failing steps are
    // skipped. No rounding beyond four decimals.
    Money IVA_Calcular_IVA_cur(const QString& strTabIva, InOut<Money> curValorIncid,
                               InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr)) const;

    // The intra-community VAT (the table's TaxaInerente) of an amount, rounded
    // by the VAT rule of the client ("C"), the supplier ("F") or the cash desk
    // ("CX"), kinds compared in capitals. Without a rule the VAT is cut to
    // whole units.
    Money IVA_IntraComunitario_cur(const QString& strTabIva, Money curValorIncid, const QString& strCliFor,
                                   const QString& strTerceiro,
                                   InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr)) const;

    // The price without VAT. A medicine takes out its purchase VAT and comes
    // back at four decimals; otherwise a table that includes VAT takes it out
    // and the price is rounded half up to `lngCasaDecPreco` decimals (a
    // negative number becomes the company's price decimals, written back). An
    // unknown table gives the price as it came.
    Money Preco_Sem_IVA_cur(const QString& strTabIva, Money curValorIncid, const QString& strProduto = QString(),
                            InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr),
                            InOut<qint32> lngCasaDecPreco = -1) const;

    // The VAT table that replaces `strTabIva` for a client; "" when none. Runs
    // on the main connection; a failing read or a Null equivalent raises
    // lv::RaisedError.
    QString ClientesTabIva_str(const QString& strCliente, const QString& strTabIva) const;

    // Converts between the company's default currency and another one through
    // the euro's rate (table cambios, on the main connection): "-" from the
    // default currency into `strCambio`, "+" the other way. A blank code is
    // the default one (written back), which converts to the value itself.
    // Quotients and products keep 28 significant digits, a tie going to the
    // even digit. No value for another direction, a value that is no number,
    // a rate that cannot be read or a zero rate.
    std::optional<Decimal> ConverteCambio_SEIS_Decimais(const QVariant& varValor, InOut<QString> strCambio,
                                                        const QString& Sentido = QStringLiteral("+")) const;

    // ---- Cascaded discounts, line totals and per-entity rounding ----------

    // Rounds by the rule that a client ("C") or supplier ("F"), kinds compared
    // in capitals, holds for one kind of value (1 to 10, see
    // erp::roundingColumns), never to more decimals than `lngCasaDec` (a
    // negative number becomes the company's decimals, written back): when the
    // rule asks for more, those decimals apply half up. Without a rule the
    // value is cut to whole units.
    Money Arredonda_Valores_cur(const QString& strCliFor, const QString& strEntidade, Money curValor_a_Arredondar,
                                qint32 intTipoArredonda,
                                InOut<db::Connection*> ConnLiga = static_cast<db::Connection*>(nullptr),
                                InOut<qint32> lngCasaDec = -1) const;

    // Three cascaded percentage discounts, each on what the earlier ones left,
    // their sum rounded half up to `lngArrCasaDec` decimals. The amount is
    // first rounded half up to the company's decimals (written back).
    Money Desconto_Calcular_cur(InOut<Money> curValorIncid, Money curDescontoPer1, Money curDescontoPer2,
                                Money curDescontoPer3, qint32 lngArrCasaDec = 4) const;

    // The total with VAT of a document line: goods value, discount and VAT
    // each rounded by the entity's rule, on the main connection. An overflow
    // raises lv::RaisedError.
    Money Linha_Calcular_cur(const QString& strCliFor, const QString& strEntidade, Money curQuantidade,
                             Money curPreco, Money curDescontoPer1, Money curDescontoPer2, Money curDescontoPer3,
                             const QString& strTabIva) const;

    // A discount given per unit as a percentage of the line's gross value
    // (price with VAT × quantity), the difference between that and the line
    // total counted in; 0 when the gross value is 0. An overflow raises
    // lv::RaisedError.
    Money DescontoVALOR_to_PERC(Money curValorDescontoUnitario, Money curQuantidade, Money curPrecoComIva,
                                Money curTotalLinha) const;
};

} // namespace lv
