/*
 * Tests the ERP rule set's VAT and exchange rules against a company database. Each test seeds
 * tables such as TabIva, Clientes, Fornece, Produtos, ClientesTabIVA or cambios through run, then
 * calls one PelkErp method per case and compares the Money or decimal it returns. Several of these
 * calls take the amount, the connection, the decimals or the currency code by reference, so the
 * tests also check what is written back into them. Exchange results pass through text so that an
 * empty optional and a value compare as plain strings.
 */
#include "erp_rules/PelkErp.h"

#include "ErpCompany.h"
#include "platform/db/Recordset.h"
#include "erp_rules/ExchangeArithmetic.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace {

using lv::test::m;

using Vat = lv::test::ErpCompany;

TEST_F(Vat, TakesTheVatOutFirstWhenTheTableIncludesIt)
{
    // Tables 4 (23 %), 2 (6 %), 7 and 10 (Madeira and Azores normal rates)
    // exclude VAT; 12 (23 %) includes it.
    run(u"insert into TabIva (Codigo, Taxa, Incluido) values ('NUL', null, 1)"_s);
    // Each case gives a table code, the amount passed in, the expected VAT and the amount the call
    // leaves in its reference argument. For the including table 12, 123 becomes 100 with 23 of VAT
    // (123 / 1.23), and 100 becomes 81.3008 with 18.6992. The unknown table 99 and the 'NUL' row,
    // whose rate is null, both give 0 and leave the amount as given.
    const struct {
        const char* table;
        const char* amount;
        const char* vat;
        const char* amountAfter;
    } cases[] = {
        {"4", "100", "23", "100"},      {"12", "123", "23", "100"},   {"12", "100", "18.6992", "81.3008"},
        {"2", "10", "0.6", "10"},       {"7", "50", "11", "50"},      {"10", "50", "8", "50"},
        {"4", "-10.01", "-2.3023", "-10.01"},
        {"99", "100", "0", "100"},      {"NUL", "100", "0", "100"},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table + std::string(" on ") + c.amount);
        // The amount is rebuilt for each case because the call rewrites it in place.
        lv::Money amount = m(c.amount);
        // A fresh pointer for each case, since the call may write another connection back through
        // it.
        lv::db::Connection* conn = &gConnLocal();
        EXPECT_EQ(pelk.IVA_Calcular_IVA_cur(QString::fromLatin1(c.table), amount, conn), m(c.vat));
        EXPECT_EQ(amount, m(c.amountAfter));
    }
}

// A null pointer and a connection that was never opened both make each of the three VAT calls use
// the main connection and store its address in the caller's pointer. conn is reset to the given
// value before each call, so every call starts from the same point.
TEST_F(Vat, AClosedOrMissingConnectionIsReplacedByTheMainOneAndWrittenBack)
{
    const lv::PelkErp pelk;
    lv::db::Connection closed;
    const struct {
        const char* what;
        lv::db::Connection* given;
    } cases[] = {{"none", nullptr}, {"closed", &closed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lv::db::Connection* conn = c.given;
        lv::Money amount = m("100");
        EXPECT_EQ(pelk.IVA_Calcular_IVA_cur(u"4"_s, amount, conn), m("23"));
        EXPECT_EQ(conn, &gConnLocal());
        conn = c.given;
        // Here 100 under table 13 for the cash desk yields 23, and the cash desk's rule keeps that
        // result whole.
        EXPECT_EQ(pelk.IVA_IntraComunitario_cur(u"13"_s, m("100"), u"CX"_s, QString(), conn), m("23"));
        EXPECT_EQ(conn, &gConnLocal());
        conn = c.given;
        // Under the including table 12, 10 / 1.23 = 8.1300…, which gives 8.13.
        EXPECT_EQ(pelk.Preco_Sem_IVA_cur(u"12"_s, m("10"), QString(), conn), m("8.13"));
        EXPECT_EQ(conn, &gConnLocal());
    }
}

// Clients and the supplier carry a rounding rule made of a decimal count (DecIva) and a mode
// (ArreIva). In these cases mode 1 rounds half up, 3 rounds up and 2 truncates; for example, C2
// with 1 decimal and mode 3 turns 17.5525 into 17.6.
TEST_F(Vat, IntraCommunityVatIsRoundedByTheEntitysRule)
{
    run(u"update TabIva set TaxaInerente=17.5 where Codigo='13'"_s);
    run(u"insert into Clientes (Codigo, DecIva, ArreIva) values ('C1', 2, 1), ('C2', 1, 3), ('C3', null, null)"_s);
    run(u"insert into Fornece (Codigo, DecIva, ArreIva) values ('F1', 3, 2)"_s);
    // 17.5 % of 100.3 is 17.5525.
    const struct {
        const char* table;
        const char* kind;
        const char* entity;
        const char* vat;
    } cases[] = {
        {"13", "C", "C1", "17.55"},    // 2 decimals, half up
        {"13", "c", "C2", "17.6"},     // 1 decimal, up; the kind compares in capitals
        {"13", "F", "F1", "17.552"},   // 3 decimals, truncated
        {"13", "CX", "", "17.55"},     // the cash desk's rule in ParamGeral: 2 decimals, half up
        {"13", "cx", "", "17.55"},
        {"13", "C", "NOBODY", "17"},   // no rule: whole units
        {"13", "C", "C3", "17"},       // Null rule columns count as 0
        {"13", "X", "C1", "17"},
        {"4", "C", "C1", "0"},         // no intra-community rate
        {"99", "C", "C1", "0"},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.entity + " table " + c.table);
        // Kind C looks the entity up among the clients and F among the suppliers. An unknown kind
        // such as X falls back to whole units, as a missing entity does.
        EXPECT_EQ(pelk.IVA_IntraComunitario_cur(QString::fromLatin1(c.table), m("100.3"), QString::fromLatin1(c.kind),
                                                QString::fromLatin1(c.entity)),
                  m(c.vat));
    }
    // The Part's example: 17.5 % of 100 for an unknown client is cut to 17.
    EXPECT_EQ(pelk.IVA_IntraComunitario_cur(u"13"_s, m("100"), u"C"_s, u"NOBODY"_s), m("17"));
}

TEST_F(Vat, PriceWithoutVat)
{
    // MED is flagged Medic '1', so its price loses the 6 % purchase rate under any table: 10 /
    // 1.06 = 9.43396… gives 9.434, even though decimals is 2.
    run(u"insert into Produtos (Codigo, Medic, IvaTaxaCompra) values ('MED', '1', 6), ('NOTMED', '0', 6)"_s);
    const struct {
        const char* what;
        const char* table;
        const char* product;
        const char* price;
        qint32 decimals;
        const char* expected;
    } cases[] = {
        {"medicine: purchase VAT out, four decimals", "12", "MED", "10", 2, "9.434"},
        {"medicine under a table without VAT", "4", "MED", "10", 2, "9.434"},
        {"table including VAT", "12", "NOTMED", "10", 2, "8.13"},
        {"table including VAT, no product", "12", "", "10", 3, "8.13"},
        {"table excluding VAT still rounds half up", "4", "", "10.1255", 3, "10.126"},
        {"reduced rate included", "11", "", "10.6", 2, "10"},
        {"unknown table: as given, not rounded", "99", "", "10.1255", 2, "10.1255"},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // decimals is passed by reference; a value of 0 or more is used as given and left
        // unchanged.
        qint32 decimals = c.decimals;
        EXPECT_EQ(pelk.Preco_Sem_IVA_cur(QString::fromLatin1(c.table), m(c.price), QString::fromLatin1(c.product),
                                         static_cast<lv::db::Connection*>(nullptr), decimals),
                  m(c.expected));
        EXPECT_EQ(decimals, c.decimals);
    }

    // With -1 the call takes the company's price decimals, 3 here. It rounds 1.2346 half up to
    // 1.235 and writes 3 back.
    qint32 decimals = -1;
    EXPECT_EQ(pelk.Preco_Sem_IVA_cur(u"4"_s, m("1.2346"), QString(),
                                     static_cast<lv::db::Connection*>(nullptr), decimals),
              m("1.235"));
    EXPECT_EQ(decimals, 3) << "the company's price decimals are written back";
}

// When no row exists for the client or the table, the result is an empty string. A row whose
// equivalent is Null raises RaisedError instead.
TEST_F(Vat, EquivalentTableOfAClient)
{
    run(u"insert into ClientesTabIVA (Cliente, TabIva, TabIvaEquivalente) values ('MAD', '4', '7'), ('MAD', '2', null)"_s);
    const lv::PelkErp pelk;
    EXPECT_EQ(pelk.ClientesTabIva_str(u"MAD"_s, u"4"_s), u"7"_s);
    EXPECT_EQ(pelk.ClientesTabIva_str(u"MAD"_s, u"3"_s), QString());
    EXPECT_EQ(pelk.ClientesTabIva_str(u"NOBODY"_s, u"4"_s), QString());
    EXPECT_THROW(pelk.ClientesTabIva_str(u"MAD"_s, u"2"_s), lv::RaisedError) << "a Null equivalent";
    // The lookup always uses the main connection, so once it is closed even the row found above
    // raises.
    gConnLocal().close();
    EXPECT_THROW(pelk.ClientesTabIva_str(u"MAD"_s, u"4"_s), lv::RaisedError) << "a closed main connection";
}

// Relies on the demo data holding a client whose table 4 maps to 7 or 10. The equivalent table
// then decides the VAT on 100: 22 under table 7 or 16 under table 10, matching the 22 % and 16 %
// of the first test.
TEST_F(Vat, TheDemoMapsIslandClientsToTheirRegionsRates)
{
    const lv::db::Recordset island = gConnLocal().select(
        u"select Cliente from ClientesTabIVA where TabIva='4' and TabIvaEquivalente in ('7', '10')"_s);
    ASSERT_FALSE(island.eof());
    const QString client = island.text(u"Cliente"_s);
    const QString table = lv::PelkErp().ClientesTabIva_str(client, u"4"_s);
    lv::Money amount = m("100");
    const lv::Money vat = lv::PelkErp().IVA_Calcular_IVA_cur(table, amount);
    EXPECT_TRUE(vat == m("22") || vat == m("16")) << vat.toString().toStdString();
}

using Exchange = lv::test::ErpCompany;

// Renders an exchange result as its plain decimal text, or "no value" when there is none, so a
// failed expectation shows both sides readably.
std::string text(const std::optional<lv::Decimal>& value)
{
    return value ? lv::erp::plainText(*value).toStdString() : "no value";
}

TEST_F(Exchange, ConvertsThroughTheEuroRate)
{
    // A company keeping its books in escudos: the euro's rate is escudos per euro.
    ParametrosGeraisValues& p = ParametrosGerais();
    // Makes PTE the default currency, which converts unchanged, so EUR becomes a foreign code with
    // its own rate.
    p.gstrCambioDef = u"PTE"_s;
    run(u"update cambios set valor=200.482 where codigo='EUR'"_s);
    run(u"insert into cambios (codigo, valor) values ('XYZ', 1.1), ('NUL', null), ('ZER', 0)"_s);
    // Direction '+' takes the value out of the given code into the default currency: value / code
    // rate × euro rate. Direction '-' goes back: 2004.82 / 200.482 × 1.1 = 11. The euro's own rate
    // counts as 1, so 10 EUR '+' is 10 × 200.482. Any direction other than '+' or '-' gives no
    // value unless the code is the default currency.
    const struct {
        QVariant value;
        const char* code;
        const char* direction;
        const char* expected;
    } cases[] = {
        {10, "XYZ", "+", "1822.563636363636363636363636"},  // 10 / 1.1 × 200.482
        {10, "EUR", "+", "2004.82"},
        {10, "eur", "+", "2004.82"},  // the euro's code in any case
        {u"2004.82"_s, "EUR", "-", "10"},
        {2004.82, "eur", "-", "10"},
        {u"2004.82"_s, "XYZ", "-", "11"},  // 2004.82 / 200.482 × 1.1
        {10, "ZZZ", "+", "2004.82"},  // a code without a rate converts at 1
        {10, "pte", "+", "10"},       // the default currency in any case, any direction
        {u"12.5"_s, "PTE", "?", "12.5"},
        {10, "XYZ", "*", "no value"},
        {10, "XYZ", "", "no value"},
        {10, "NUL", "+", "no value"},  // a Null rate is 0: no quotient
        {10, "ZER", "+", "no value"},
        {0, "ZER", "-", "0"},          // a product with a zero rate is 0
        {u"abc"_s, "XYZ", "+", "no value"},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " " + c.code + " " + c.direction);
        QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(text(pelk.ConverteCambio_SEIS_Decimais(c.value, code, QString::fromLatin1(c.direction))), c.expected);
        // The code is passed by reference, and a code that is not blank is left exactly as given,
        // case included.
        EXPECT_EQ(code, QString::fromLatin1(c.code));
    }

    // With a zero euro rate, EUR '-' divides by zero and has no quotient, while '+' is 10 × 0 = 0.
    run(u"update cambios set valor=0 where codigo='EUR'"_s);
    QString euro = u"EUR"_s;
    EXPECT_EQ(text(pelk.ConverteCambio_SEIS_Decimais(10, euro, u"-"_s)), "no value") << "a zero euro rate";
    EXPECT_EQ(text(pelk.ConverteCambio_SEIS_Decimais(10, euro, u"+"_s)), "0");
}

// A code of spaces only is taken as the default currency, EUR here. The value 123.45 comes back
// unchanged and EUR is written into the caller's code; no direction is passed.
TEST_F(Exchange, ABlankCodeIsTheDefaultCurrencyWrittenBack)
{
    QString code = u"   "_s;
    EXPECT_EQ(text(lv::PelkErp().ConverteCambio_SEIS_Decimais(u"123.45"_s, code)), "123.45");
    EXPECT_EQ(code, u"EUR"_s);
}

// The demo keeps books in euros, with USD at 1.085 dollars per euro: '+' gives 100 / 1.085 =
// 92.1658… and '-' gives 100 × 1.085 = 108.5. Once the main connection is closed the result is
// empty, not a conversion at 1.
TEST_F(Exchange, DemoRatesAreUnitsPerEuro)
{
    QString dollars = u"USD"_s;
    const lv::PelkErp pelk;
    EXPECT_EQ(text(pelk.ConverteCambio_SEIS_Decimais(100, dollars, u"+"_s)), "92.16589861751152073732718894");
    EXPECT_EQ(text(pelk.ConverteCambio_SEIS_Decimais(100, dollars, u"-"_s)), "108.5");
    gConnLocal().close();
    EXPECT_EQ(text(pelk.ConverteCambio_SEIS_Decimais(100, dollars, u"+"_s)), "no value") << "no rate can be read";
}

} // namespace
