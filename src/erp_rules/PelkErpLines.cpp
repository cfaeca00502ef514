/*
 * Computes the amounts of a document line and rounds each one by the rules of its client or
 * supplier. Arredonda_Valores_cur reads the decimals and rounding mode that a Clientes or Fornece
 * row holds for one of ten kinds of value. Linha_Calcular_cur uses that rounding after each step:
 * quantity times price, the chained discounts of Desconto_Calcular_cur, and the VAT of
 * IVA_Calcular_IVA_cur. It then rounds the sum to the company's decimals. DescontoVALOR_to_PERC
 * works the other way, from a discount amount to a percentage. Products, differences and sums that
 * cannot be computed throw the overflow error through orOverflow, except inside the discount
 * chain, where they yield 0.
 */
#include "erp_rules/PelkErp.h"

#include "erp_rules/ErpFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/MainConnection.h"
#include "toolkit/MainMod.h"
#include "toolkit/MoneyMath.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <array>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

// The rounding rule an entity holds per kind of value, kinds 1 to 10: the
// columns of its decimals and of its rounding mode.
struct RoundingColumns {
    const char16_t* decimals;
    const char16_t* mode;
};

// The table is indexed by kind minus 1, so the rows must stay in the order of kinds 1 to 10. Kind
// 4, for example, reads decmerlin and arremerlin.
constexpr std::array<RoundingColumns, 10> kRoundingColumns = {{
    {u"decvalor", u"arrevalor"},          // 1 values in general
    {u"decdesc", u"arredesc"},            // 2 discounts
    {u"deciva", u"arreiva"},              // 3 VAT
    {u"decmerlin", u"arremerlin"},        // 4 goods value of a line
    {u"decdesclin", u"arredesclin"},      // 5 discount of a line
    {u"decivalin", u"arreivalin"},        // 6 VAT of a line
    {u"decmergeral", u"arremergeral"},    // 7 goods value of a document
    {u"decdescgeral", u"arredescgeral"},  // 8 discount of a document
    {u"decivageral", u"arreivageral"},    // 9 VAT of a document
    {u"dectotalgeral", u"arretotalgeral"},  // 10 total of a document
}};

// These are the kinds Linha_Calcular_cur rounds with, at rows 4, 5 and 6 of kRoundingColumns.
constexpr qint32 kGoodsOfLine = 4;
constexpr qint32 kDiscountOfLine = 5;
constexpr qint32 kVatOfLine = 6;

// The money operations here give nullopt when they cannot compute. This turns that result into the
// overflow error instead of a zero.
Money orOverflow(std::optional<Money> value)
{
    if (!value)
        throw RaisedError::overflow();
    return *value;
}

} // namespace

Money PelkErp::Arredonda_Valores_cur(const QString& strCliFor, const QString& strEntidade,
                                     Money curValor_a_Arredondar, qint32 intTipoArredonda,
                                     InOut<db::Connection*> ConnLiga, InOut<qint32> lngCasaDec) const
{
    // Upper-casing lets "c" and "f" pick a table too. Any other kind leaves the table empty, so no
    // row is read and decimals and mode stay 0.
    const QString kind = strCliFor.toUpper();
    const QString table = kind == u"C"_s ? u"Clientes"_s : kind == u"F"_s ? u"Fornece"_s : QString();
    // A negative count means the company's own decimals. The value chosen is written back to the
    // caller.
    if (*lngCasaDec < 0)
        *lngCasaDec = ParametrosGerais().glngCasaDec;
    db::Connection& conn = resolveConnection(*ConnLiga);

    qint32 decimals = 0;
    qint32 mode = 0;
    if (!table.isEmpty()) {
        const db::Recordset rs = conn.select(
            u"Select decvalor,arrevalor,decdesc,arredesc,deciva,arreiva,decmerlin,arremerlin,decdesclin,"
            u"arredesclin,decivalin,arreivalin,decmergeral,arremergeral,decdescgeral,arredescgeral,decivageral,"
            u"arreivageral,dectotalgeral,arretotalgeral from "_s
                + table + u" With (NoLock) where codigo=?"_s,
            {strEntidade});
        // A missing entity row, or a kind outside 1 to 10, keeps decimals and mode at 0, the same
        // as an unknown kind.
        if (!rs.eof() && intTipoArredonda >= 1 && intTipoArredonda <= 10) {
            const RoundingColumns& c = kRoundingColumns.at(static_cast<std::size_t>(intTipoArredonda - 1));
            decimals = erp::wholeField(rs, QString::fromUtf16(c.decimals));
            mode = erp::wholeField(rs, QString::fromUtf16(c.mode));
        }
    }
    // The entity may round to fewer decimals than the company, never to more.
    if (*lngCasaDec < decimals)
        return MainMod::ArredondaValor(curValor_a_Arredondar, *lngCasaDec, 1);
    // Example: with the company at 2 decimals, an entity at 3 decimals and mode 2 takes the branch
    // above and rounds to 2 with mode 1. An entity at 1 decimal and mode 2 rounds here to 1 with
    // mode 2.
    return MainMod::ArredondaValor(curValor_a_Arredondar, decimals, mode);
}

// Chains three percentage discounts: the first on the whole amount, each later one on what the
// earlier ones left. It returns their sum rounded to lngArrCasaDec. With 100 and 10, 10 and 10
// percent, the steps are 10, 9 and 8.1, for 27.1. The amount is first rounded to the company's
// decimals, and that rounded amount is written back to the caller.
Money PelkErp::Desconto_Calcular_cur(InOut<Money> curValorIncid, Money curDescontoPer1, Money curDescontoPer2,
                                     Money curDescontoPer3, qint32 lngArrCasaDec) const
{
    *curValorIncid = MainMod::ArredondaValor(*curValorIncid, ParametrosGerais().glngCasaDec, 1);
    const Money amount = *curValorIncid;
    // A step that cannot be computed leaves its discount at 0.
    const auto discountOn = [](Money rate, std::optional<Money> rest) {
        return rest ? money::percentOf(rate, *rest).value_or(Money()) : Money();
    };
    const Money d1 = discountOn(curDescontoPer1, amount);
    // A difference that cannot be computed gives nullopt, so the second discount is 0.
    const Money d2 = discountOn(curDescontoPer2, money::difference(amount, d1));
    const std::optional<Money> given = money::sum(d1, d2);
    // If the first two discounts cannot be summed, the third is 0, and at the end so is the whole
    // result.
    const Money d3 = discountOn(curDescontoPer3, given ? money::difference(amount, *given) : std::nullopt);
    const std::optional<Money> total = given ? money::sum(*given, d3) : std::nullopt;
    // A total that cannot be computed returns 0, not the discounts found so far.
    return total ? MainMod::ArredondaValor(*total, lngArrCasaDec, 1) : Money();
}

// Order matters here. Each amount is rounded by the entity's rule for its kind before the next
// step uses it, and only the final sum is rounded to the company's decimals.
Money PelkErp::Linha_Calcular_cur(const QString& strCliFor, const QString& strEntidade, Money curQuantidade,
                                  Money curPreco, Money curDescontoPer1, Money curDescontoPer2,
                                  Money curDescontoPer3, const QString& strTabIva) const
{
    const qint32 decimals = ParametrosGerais().glngCasaDec;
    // Unlike the discount chain, an overflowing product throws.
    Money gross = orOverflow(money::product(curQuantidade, curPreco));
    gross = Arredonda_Valores_cur(strCliFor, strEntidade, gross, kGoodsOfLine);
    // The gross value goes in by reference and comes back rounded to the company's decimals, so
    // the net below is taken from that value. The 4 is the number of decimals the discount sum is
    // rounded to before the entity's own line-discount rule applies.
    Money discount = Desconto_Calcular_cur(gross, curDescontoPer1, curDescontoPer2, curDescontoPer3, 4);
    discount = Arredonda_Valores_cur(strCliFor, strEntidade, discount, kDiscountOfLine);
    const Money net = orOverflow(money::difference(gross, discount));
    // A copy: the amount without VAT that a VAT-inclusive table writes back
    // is not used further.
    Money vat = IVA_Calcular_IVA_cur(strTabIva, Money(net), &gConnLocal());
    vat = Arredonda_Valores_cur(strCliFor, strEntidade, vat, kVatOfLine);
    return MainMod::ArredondaValor(orOverflow(money::sum(net, vat)), decimals, 1);
}

// Turns a unit discount into a percentage of the line's gross value at the VAT-inclusive price.
// The discount is the unit discount times quantity, plus the amount by which the line total
// differs from price times quantity; that sum is divided by the gross and multiplied by 100. Price
// 10, quantity 2, unit discount 1 and total 20 give 2 plus 0, so 10 percent.
Money PelkErp::DescontoVALOR_to_PERC(Money curValorDescontoUnitario, Money curQuantidade, Money curPrecoComIva,
                                     Money curTotalLinha) const
{
    const Money gross = orOverflow(money::product(curPrecoComIva, curQuantidade));
    const Money perUnit = orOverflow(money::product(curValorDescontoUnitario, curQuantidade));
    const Money discount = orOverflow(money::sum(perUnit, orOverflow(money::difference(curTotalLinha, gross))));
    // A zero gross returns 0 rather than dividing. The products above have already run, so their
    // overflow still throws.
    if (gross.isZero())
        return Money();
    const Money hundred = *Money::fromWhole(100);
    return orOverflow(money::quotient(orOverflow(money::product(discount, hundred)), gross));
}

} // namespace lv
