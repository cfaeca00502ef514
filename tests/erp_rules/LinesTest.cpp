/*
 * Checks PelkErp's rounding, discount and line-total rules on the demo company of ErpCompany. Each
 * test first adds its own Clientes or Fornece rows through `run`. It then calls one PelkErp method
 * for each row of a case table and compares the Money it returns, with SCOPED_TRACE naming the
 * failing case. The aliases give separate suite names that share the same fixture.
 */
#include "erp_rules/PelkErp.h"

#include "ErpCompany.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace {

using lv::test::m;

using EntityRounding = lv::test::ErpCompany;

TEST_F(EntityRounding, RoundsByTheEntitysRuleWithinTheCompanysDecimals)
{
    // The pairs of columns are decimals and rounding mode per kind of value. Traced through the
    // cases: kind 6 uses decivalin/arreivalin, 2 uses decdesc/arredesc, 10 uses
    // dectotalgeral/arretotalgeral and 4 uses decmerlin/arremerlin. For example, T3 asks for 3
    // decimals on kind 6, more than the company's 2, so 6.2039 becomes 6.20 half up, while T1's 1
    // decimal with mode 2 truncates 6.2999 to 6.2.
    run(u"insert into Clientes (Codigo, decivalin, arreivalin, decdesc, arredesc, dectotalgeral, arretotalgeral) "
        u"values ('T3', 3, 2, 1, 3, 2, 4), ('T1', 1, 2, null, null, 0, 1)"_s);
    run(u"insert into Fornece (Codigo, decivalin, arreivalin, decmerlin, arremerlin) values ('S1', 1, 1, 2, 9)"_s);
    const struct {
        const char* what;
        const char* kind;
        const char* entity;
        qint32 valueKind;
        const char* value;
        const char* expected;
    } cases[] = {
        {"rule asks for more decimals: company's, half up", "C", "T3", 6, "6.2039", "6.2"},
        {"rule within the company's: truncated", "C", "T1", 6, "6.2039", "6.2"},
        {"truncated, not rounded", "C", "T1", 6, "6.2999", "6.2"},
        {"up", "C", "T3", 2, "6.2039", "6.3"},
        {"unchanged", "C", "T3", 10, "6.2039", "6.2039"},
        {"0 decimals half up", "C", "T1", 10, "6.5", "7"},
        {"Null rule: whole units", "C", "T1", 2, "6.89", "6"},
        {"kind in lower case", "c", "T3", 2, "6.2039", "6.3"},
        {"supplier", "F", "S1", 6, "6.25", "6.3"},
        {"supplier, mode 9 truncates", "F", "S1", 4, "6.259", "6.25"},
        {"unknown entity: whole units", "C", "NOBODY", 6, "6.89", "6"},
        {"cash desk has no rule here", "CX", "T3", 6, "6.89", "6"},
        {"kind of value out of range", "C", "T3", 11, "6.89", "6"},
        {"negative value, truncated", "C", "T1", 6, "-6.29", "-6.2"},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qint32 decimals = -1;
        // The connection is null here, yet the entity's rows are still read, as the expected
        // values show.
        EXPECT_EQ(pelk.Arredonda_Valores_cur(QString::fromLatin1(c.kind), QString::fromLatin1(c.entity), m(c.value),
                                             c.valueKind, static_cast<lv::db::Connection*>(nullptr), decimals),
                  m(c.expected));
        EXPECT_EQ(decimals, 2) << "the company's decimals are written back";
    }
    // Given decimals below the rule's: those, half up.
    EXPECT_EQ(pelk.Arredonda_Valores_cur(u"C"_s, u"T3"_s, m("6.25"), 6, static_cast<lv::db::Connection*>(nullptr), 1),
              m("6.3"));
}

TEST_F(EntityRounding, AClosedConnectionIsReplacedByTheMainOneAndWrittenBack)
{
    lv::db::Connection closed;
    lv::db::Connection* conn = &closed;
    // The closed connection is not used: the pointer is changed to point at the main connection,
    // and the result comes from the demo client 000001's rows.
    EXPECT_EQ(lv::PelkErp().Arredonda_Valores_cur(u"C"_s, u"000001"_s, m("6.256"), 6, conn), m("6.26"));
    EXPECT_EQ(conn, &gConnLocal());
}

using Discounts = lv::test::ErpCompany;

TEST_F(Discounts, CascadeEachOnWhatTheEarlierLeft)
{
    // Each percentage applies to what the earlier ones left. For example, 99.99 less 12.5 % is
    // 12.49875, leaving 87.49125; 7.5 % of that is 6.56184375, leaving 80.92940625; 2.5 % of that
    // is 2.0232351…; the total of 21.0838289… is kept at 4 decimals.
    const struct {
        const char* amount;
        const char* p1;
        const char* p2;
        const char* p3;
        qint32 decimals;
        const char* discount;
        const char* amountAfter;
    } cases[] = {
        {"1000", "10", "5", "2", 4, "162.1", "1000"},  // 100 + 45 + 17.1
        {"12.345", "0", "0", "0", 4, "0", "12.35"},    // the amount is rounded all the same
        {"100", "33.333", "0", "0", 2, "33.33", "100"},
        {"99.99", "12.5", "7.5", "2.5", 4, "21.0838", "99.99"},
        {"-20.005", "10", "0", "0", 4, "-2", "-20"},  // half up: -20.005 goes to -20
        {"50", "100", "10", "10", 4, "50", "50"},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount + std::string(" less ") + c.p1 + ", " + c.p2 + ", " + c.p3);
        // The amount is passed by reference and comes back rounded to the company's decimals,
        // which amountAfter checks.
        lv::Money amount = m(c.amount);
        EXPECT_EQ(pelk.Desconto_Calcular_cur(amount, m(c.p1), m(c.p2), m(c.p3), c.decimals), m(c.discount));
        EXPECT_EQ(amount, m(c.amountAfter));
    }
}

TEST_F(Discounts, UnitDiscountAsAPercentageOfTheLine)
{
    const lv::PelkErp pelk;
    // The expected values fit 100 × (unit × units + lineTotal − units × withVat) / (units ×
    // withVat) at 4 decimals. For example, 0.5 × 3 = 1.5 on a base of 3 × 7 = 21 gives 7.1429, and
    // a zero withVat gives 0 instead of a division by zero.
    EXPECT_EQ(pelk.DescontoVALOR_to_PERC(m("1"), m("10"), m("12.3"), m("123")), m("8.1301"));
    EXPECT_EQ(pelk.DescontoVALOR_to_PERC(m("1"), m("10"), m("0"), m("123")), m("0"));
    // The difference between the line total and the gross value counts in.
    EXPECT_EQ(pelk.DescontoVALOR_to_PERC(m("0"), m("4"), m("25"), m("90")), m("-10"));
    EXPECT_EQ(pelk.DescontoVALOR_to_PERC(m("0.5"), m("3"), m("7"), m("21")), m("7.1429"));
    // A unit discount times 900000000000 units is outside the Money range, and the error is raised
    // rather than returned as a value.
    EXPECT_THROW(pelk.DescontoVALOR_to_PERC(m("1"), m("900000000000"), m("900000000000"), m("0")), lv::RaisedError);
}

using LineTotal = lv::test::ErpCompany;

TEST_F(LineTotal, RoundsEachPartByTheEntitysRule)
{
    // L2 uses mode 1 at 2 decimals for goods, line discount and VAT; LT differs only in mode 2,
    // which truncates its discount and VAT.
    run(u"insert into Clientes (Codigo, decmerlin, arremerlin, decdesclin, arredesclin, decivalin, arreivalin) "
        u"values ('L2', 2, 1, 2, 1, 2, 1), ('LT', 2, 1, 2, 2, 2, 2)"_s);
    const struct {
        const char* what;
        const char* entity;
        const char* qty;
        const char* price;
        const char* p1;
        const char* table;
        const char* total;
    } cases[] = {
        // gross 29.97, discount 3.00 (2.997), VAT 6.20 (6.2031), total 33.17
        {"VAT excluded", "L2", "3", "9.99", "10", "4", "33.17"},
        // net 26.97 holds 21.9268 + VAT 5.0432, rounded 5.04
        {"VAT included: the VAT contained in the net amount", "L2", "3", "9.99", "10", "12", "32.01"},
        // discount 2.99 (truncated), VAT 6.20 (6.2054 truncated)
        {"truncating entity", "LT", "3", "9.99", "10", "4", "33.18"},
        // no rule: gross 29, discount 2 (2.9), VAT 6 (6.21): whole units
        {"unknown client", "NOBODY", "3", "9.99", "10", "4", "33"},
        {"reduced rate", "L2", "2.5", "4.13", "0", "2", "10.95"},
        {"unknown VAT table", "L2", "3", "9.99", "0", "99", "29.97"},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // After the quantity and price, the arguments are three discount percentages, of which
        // only the first is set, followed by the VAT table code.
        EXPECT_EQ(pelk.Linha_Calcular_cur(u"C"_s, QString::fromLatin1(c.entity), m(c.qty), m(c.price), m(c.p1), m("0"),
                                          m("0"), QString::fromLatin1(c.table)),
                  m(c.total));
    }
}

TEST_F(LineTotal, AnOverflowReachesTheCaller)
{
    EXPECT_THROW(lv::PelkErp().Linha_Calcular_cur(u"C"_s, u"000001"_s, m("900000000000"), m("900000000000"), m("0"),
                                                  m("0"), m("0"), u"4"_s),
                 lv::RaisedError);
}

} // namespace
