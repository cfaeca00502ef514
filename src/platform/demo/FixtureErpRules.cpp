/*
 * Widens a company's client, supplier, product and user-settings tables with the values the ERP's
 * VAT, price and rounding rules read, and adds the VAT, exchange-rate and works-order tables.
 * addErpRulesData looks each table up by name and skips any that is missing. Each added column is
 * derived from the row index or the row's own cells. Product costs come from a generator with its
 * own fixed seed, so the result is the same on every run. ClientesTabIVA is built from the widened
 * clients and refers to codes of the TabIva table added at the end.
 */
#include "platform/demo/FixtureData.h"

#include <QStringList>

#include <random>

using namespace Qt::StringLiterals;

namespace lv::demo {
namespace {

// The ERP tables and columns that VAT, price and rounding rules read. Added to
// the tables the other builders made, without drawing on their random
// sequence, so their data stays as it was.

// Money as the decimal text the writers take, from hundredths.
QString cents(qint64 hundredths)
{
    // Splits hundredths into whole and two-digit parts, so 1234 gives "12.34" and 5 gives "0.05".
    // The callers here pass only non-negative values.
    return u"%1.%2"_s.arg(hundredths / 100).arg(hundredths % 100, 2, 10, QChar(u'0'));
}

// Ten kinds, each becoming a dec… and an arre… column: twenty columns in all.
const QStringList& roundingKinds()
{
    static const QStringList kinds = {u"valor"_s,   u"desc"_s,     u"iva"_s,      u"merlin"_s,
                                      u"desclin"_s, u"ivalin"_s,   u"mergeral"_s, u"descgeral"_s,
                                      u"ivageral"_s, u"totalgeral"_s};
    return kinds;
}

// Decimals ("dec") and rounding mode ("arre", 1 half up, 2 truncate) of each
// kind of value. Every `truncateEvery`-th entity truncates its line VAT.
void addRoundingRules(Table& t, int truncateEvery)
{
    for (const QString& kind : roundingKinds()) {
        addColumn(t, intColumn(u"dec"_s + kind), [](const QVariantList&, int) { return whole(2); });
        // `kind` and `truncateEvery` are captured by reference, which holds because addColumn runs
        // the lambda before the loop moves on. Only ivalin can truncate: with 25, rows 24, 49, …
        // do, and with 4, rows 3, 7, 11, … do.
        addColumn(t, intColumn(u"arre"_s + kind), [&](const QVariantList&, int r) {
            return whole(kind == u"ivalin"_s && r % truncateEvery == truncateEvery - 1 ? 2 : 1);
        });
    }
}

Table tabIva()
{
    // Codes 2 to 4 are the mainland rates that ClientesTabIVA maps to 5–7 for Madeira and 8–10 for
    // the Azores. Codes 11 and 12 have Incluido 1, and code 13 has a zero rate with 23 as its
    // inherent rate.
    Table t{u"TabIva"_s,
            {{u"NumRegisto"_s, ColumnKind::Identity, 0}, textColumn(u"Codigo"_s, 10), textColumn(u"Descricao"_s, 60),
             moneyColumn(u"Taxa"_s), intColumn(u"Incluido"_s), moneyColumn(u"TaxaInerente"_s)},
            {}};
    // Mainland, Madeira and Azores rates; prices at the counter include VAT.
    t.rows = {
        {u"1"_s, u"Isento"_s, u"0"_s, whole(0), u"0"_s},
        {u"2"_s, u"Taxa Reduzida"_s, u"6"_s, whole(0), u"0"_s},
        {u"3"_s, u"Taxa Intermédia"_s, u"13"_s, whole(0), u"0"_s},
        {u"4"_s, u"Taxa Normal"_s, u"23"_s, whole(0), u"0"_s},
        {u"5"_s, u"Taxa Reduzida - Madeira"_s, u"4"_s, whole(0), u"0"_s},
        {u"6"_s, u"Taxa Intermédia - Madeira"_s, u"12"_s, whole(0), u"0"_s},
        {u"7"_s, u"Taxa Normal - Madeira"_s, u"22"_s, whole(0), u"0"_s},
        {u"8"_s, u"Taxa Reduzida - Açores"_s, u"4"_s, whole(0), u"0"_s},
        {u"9"_s, u"Taxa Intermédia - Açores"_s, u"9"_s, whole(0), u"0"_s},
        {u"10"_s, u"Taxa Normal - Açores"_s, u"16"_s, whole(0), u"0"_s},
        {u"11"_s, u"Taxa Reduzida (IVA incluído)"_s, u"6"_s, whole(1), u"0"_s},
        {u"12"_s, u"Taxa Normal (IVA incluído)"_s, u"23"_s, whole(1), u"0"_s},
        {u"13"_s, u"Aquisição Intracomunitária"_s, u"0"_s, whole(0), u"23"_s},
    };
    return t;
}

// Clients in Madeira (district FUN) and the Azores (PDL) pay their region's rates.
Table clientesTabIva(const Table& clientes)
{
    Table t{u"ClientesTabIVA"_s,
            {{u"NumRegisto"_s, ColumnKind::Identity, 0}, textColumn(u"Cliente"_s, 10), textColumn(u"TabIva"_s, 10),
             textColumn(u"TabIvaEquivalente"_s, 10)},
            {}};
    // Code and district are read by position, so they rely on Clientes keeping these columns at 0
    // and 4.
    const int codeAt = 0;
    const int districtAt = 4;
    for (const QVariantList& client : clientes.rows) {
        const QString district = client.value(districtAt).toString();
        // This is the first regional code for the client's district: FUN starts at 5, PDL at 8,
        // and any other district gives 0 and no rows. A FUN client gets the pairs 2→5, 3→6 and
        // 4→7.
        const int first = district == u"FUN"_s ? 5 : district == u"PDL"_s ? 8 : 0;
        for (int i = 0; first != 0 && i < 3; ++i)
            t.rows.append({client.value(codeAt), QString::number(2 + i), QString::number(first + i)});
    }
    return t;
}

Table cambios()
{
    Table t{u"cambios"_s,
            {{u"NumRegisto"_s, ColumnKind::Identity, 0}, textColumn(u"codigo"_s, 10), textColumn(u"descricao"_s, 60),
             moneyColumn(u"valor"_s)},
            {}};
    // Units of each currency per euro.
    t.rows = {
        {u"EUR"_s, u"Euro"_s, u"1"_s},
        {u"USD"_s, u"Dólar dos Estados Unidos"_s, u"1.085"_s},
        {u"GBP"_s, u"Libra Esterlina"_s, u"0.857"_s},
        {u"CHF"_s, u"Franco Suíço"_s, u"0.941"_s},
        {u"BRL"_s, u"Real do Brasil"_s, u"5.42"_s},
        {u"CVE"_s, u"Escudo de Cabo Verde"_s, u"110.265"_s},
        {u"PTE"_s, u"Escudo Português"_s, u"200.482"_s},
    };
    return t;
}

Table tabTipoObra()
{
    Table t{u"TabTipoObra"_s,
            {{u"NumRegisto"_s, ColumnKind::Identity, 0}, textColumn(u"Codigo"_s, 10), textColumn(u"Descricao"_s, 60),
             textColumn(u"Precario"_s, 30)},
            {}};
    // Precario names a price column, and GERAL leaves it empty.
    t.rows = {
        {u"INST"_s, u"Fornecimento a Instituições"_s, u"PrecoVenda3"_s},
        {u"CLIN"_s, u"Fornecimento a Clínicas"_s, u"PrecoStock"_s},
        {u"CUSTO"_s, u"Fornecimento a Preço de Custo"_s, u"UltPrecoCusto"_s},
        {u"GERAL"_s, u"Fornecimento Geral"_s, u""_s},
    };
    return t;
}

Table obras()
{
    Table t{u"Obras"_s,
            {{u"NumRegisto"_s, ColumnKind::Identity, 0}, textColumn(u"NumObra"_s, 15), textColumn(u"Descricao"_s, 100),
             textColumn(u"Cliente"_s, 10), textColumn(u"TipoObra"_s, 10)},
            {}};
    // Each TipoObra is a code of TabTipoObra, one work per type.
    t.rows = {
        {u"2026/001"_s, u"Fornecimento anual - Lar"_s, u"000003"_s, u"INST"_s},
        {u"2026/002"_s, u"Material clínico - consultórios"_s, u"000005"_s, u"CLIN"_s},
        {u"2026/003"_s, u"Campanha de vacinação"_s, u"000008"_s, u"CUSTO"_s},
        {u"2026/004"_s, u"Kits de primeiros socorros"_s, u"000010"_s, u"GERAL"_s},
    };
    return t;
}

Table configObras()
{
    Table t{u"ConfigObras"_s,
            {{u"NumRegisto"_s, ColumnKind::Identity, 0}, textColumn(u"Precario"_s, 30), moneyColumn(u"Percentagem"_s)},
            {{u"PrecoVenda1"_s, u"10"_s}}};
    return t;
}

// Sale lists 1 to 5 as margins over the last cost; medicines carry the reduced rate.
void addPrices(Table& produtos)
{
    // The generator has a fixed seed of its own, so the costs repeat on every run and take nothing
    // from the other builders' sequences.
    std::mt19937 random(20260107u);
    QList<qint64> cost;
    // One cost is drawn per row before any column is added, so cost.at(r) lines up with row r.
    for (qsizetype r = 0; r < produtos.rows.size(); ++r)
        cost.append(100 + static_cast<qint64>(random() % 5900));  // 1.00 to 59.99
    // Column 8 of Produtos is read as the medicine flag, where 1 means medicine.
    const int medicineAt = 8;
    const auto isMedicine = [&](const QVariantList& row) { return row.value(medicineAt).toLongLong() == 1; };

    // Each list is cost times margin, rounded half up by the +50. A cost of 999 gives (999·135 +
    // 50) / 100 = 1349, so PrecoVenda1 is "13.49".
    const int margins[] = {135, 130, 125, 120, 115};
    for (int list = 0; list < 5; ++list) {
        addColumn(produtos, moneyColumn(u"PrecoVenda%1"_s.arg(list + 1)),
                  [&](const QVariantList&, int r) { return cents((cost.at(r) * margins[list] + 50) / 100); });
    }
    addColumn(produtos, moneyColumn(u"PrecoMedioCusto"_s),
              [&](const QVariantList&, int r) { return cents((cost.at(r) * 98 + 50) / 100); });
    addColumn(produtos, moneyColumn(u"UltPrecoCusto"_s), [&](const QVariantList&, int r) { return cents(cost.at(r)); });
    addColumn(produtos, moneyColumn(u"UltPrecoCompra"_s),
              [&](const QVariantList&, int r) { return cents(cost.at(r)); });
    addColumn(produtos, textColumn(u"Medic"_s, 1),
              [&](const QVariantList& row, int) { return isMedicine(row) ? u"1"_s : u"0"_s; });
    addColumn(produtos, moneyColumn(u"IvaTaxaCompra"_s),
              [&](const QVariantList& row, int) { return isMedicine(row) ? u"6"_s : u"23"_s; });
    // Codes 2 and 4 are TabIva's mainland reduced and normal rates, matching the 6 and 23 of
    // IvaTaxaCompra.
    addColumn(produtos, textColumn(u"TabIva"_s, 10),
              [&](const QVariantList& row, int) { return isMedicine(row) ? u"2"_s : u"4"_s; });
}

} // namespace

void addErpRulesData(Database& company)
{
    // ParamGeral holds the cash desk's rounding rules already (caidec..., caiarre...).
    if (Table* t = findTable(company, u"utilconfgeral"_s)) {
        // User 01 sells by the client's list, the others by their own list.
        addColumn(*t, textColumn(u"Precario"_s, 1),
                  [](const QVariantList&, int r) { return r == 0 ? u"C"_s : u"P"_s; });
        // Row 0 takes list 1, and each later row r takes list r, so rows 1 and 2 take lists 1 and
        // 2.
        addColumn(*t, intColumn(u"PVP"_s), [](const QVariantList&, int r) { return whole(r == 0 ? 1 : r); });
    }
    if (Table* t = findTable(company, u"Clientes"_s)) {
        addRoundingRules(*t, 25);
        const int groupAt = 2;
        // Any group other than PART counts as an institution.
        const auto institution = [&](const QVariantList& row) { return row.value(groupAt).toString() != u"PART"_s; };
        // Institutions alternate between 2 and 3 by row parity, and PART clients get 1.
        addColumn(*t, intColumn(u"PrecoStock"_s),
                  [&](const QVariantList& row, int r) { return whole(institution(row) ? 2 + r % 2 : 1); });
        // Every tenth client (rows 9, 19, …) gets a null rate whatever its group.
        addColumn(*t, moneyColumn(u"TaxaAgravamento"_s), [&](const QVariantList& row, int r) {
            return r % 10 == 9 ? QVariant() : QVariant(institution(row) ? u"2.5"_s : u"0"_s);
        });
        addColumn(*t, moneyColumn(u"DescontoPP"_s),
                  [&](const QVariantList& row, int) { return institution(row) ? u"2"_s : u"0"_s; });
        // Columns 0 and 4 are original ones, so the columns appended above do not shift them.
        company.tables.append(clientesTabIva(*t));
    }
    if (Table* t = findTable(company, u"Fornece"_s)) {
        addRoundingRules(*t, 4);
        // The discount cycles through 3, 1.5 and 0 by row.
        addColumn(*t, moneyColumn(u"DescontoPP"_s),
                  [](const QVariantList&, int r) { return r % 3 == 0 ? u"3"_s : r % 3 == 1 ? u"1.5"_s : u"0"_s; });
    }
    if (Table* t = findTable(company, u"Produtos"_s))
        addPrices(*t);
    // These are appended after the last findTable pointer is used, since growing the list may move
    // the tables those pointers address.
    company.tables += {tabIva(), cambios(), tabTipoObra(), obras(), configObras()};
}

} // namespace lv::demo
