/*
 * Extends a company database that already holds clients, suppliers, products, VAT and settings
 * with the data the ERP's checks read: taxpayer numbers, VAT zones, document numbering, per-user
 * rights, deletion rules and a few small document tables. addErpChecksData looks each existing
 * table up by name and widens it through addColumn, so each added value comes from the row index
 * or the row's own cells, and a missing table only skips its own columns. The product on row 2 of
 * Produtos ties together the product rights, the subscription row and the stock movement lines.
 * The new tables are appended together at the very end.
 */
#include "platform/demo/FixtureData.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace lv::demo {
namespace {

// Taxpayer numbers, VAT zones, movement-type numbering and the document tables
// that the ERP's checks read. Added after the VAT tables, without drawing on
// the random sequence of the other builders.

// A well-formed taxpayer number: eight digits and their modulo-11 check digit.
QString taxpayerNumber(int first, int serial)
{
    // The body is the leading digit followed by the serial zero-padded to seven places, so it has
    // exactly the eight digits the loop reads only while `first` is a single digit and `serial`
    // stays below 10000000.
    const QString body = QString::number(first) + u"%1"_s.arg(serial, 7, 10, QChar(u'0'));
    // Weights run from 9 down to 2 over the eight digits. For taxpayerNumber(2, 1000) the body is
    // 20001000 and the sum is 2·9 + 1·5 = 23. Then 23 % 11 is 1, so the check is 10, which is
    // written as 0, giving 200010000.
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += body.at(i).digitValue() * (9 - i);
    const int check = 11 - sum % 11;
    // A remainder of 0 or 1 gives 11 or 10, and both are written as the digit 0.
    return body + QString::number(check >= 10 ? 0 : check);
}

// Documents of one module: type, number and stored date.
Table documents(const QString& name, const QList<std::tuple<QString, int, QString>>& rows)
{
    // Each row gives five values for the five non-identity columns. Ano is cut from the date's
    // first four characters ("2026-01-05" gives 2026), and Integrou is "N" on every row.
    Table t{name,
            {identityColumn(), textColumn(u"Tipo"_s, 10), intColumn(u"Numero"_s), textColumn(u"Data"_s, 10),
             intColumn(u"Ano"_s), textColumn(u"Integrou"_s, 1)},
            {}};
    for (const auto& [type, number, date] : rows)
        t.rows.append({type, whole(number), date, whole(date.left(4).toLongLong()), u"N"_s});
    return t;
}

// Lines of `product` (the first demo product), the batch line with a barcode.
Table movProduto(const QString& product)
{
    // Every row must reach the 29 non-identity columns. The rows get eight document values written
    // below, twelve from `batch` (Codigo to DataValidade), the barcode, and then eight more.
    Table t{u"MovProduto"_s,
            {identityColumn(), textColumn(u"Tipo"_s, 10), intColumn(u"Numero"_s), intColumn(u"Ano"_s),
             textColumn(u"Data"_s, 10), textColumn(u"Terceiro"_s, 10), textColumn(u"CliFor"_s, 1),
             textColumn(u"utilizador"_s, 10), textColumn(u"IvaTabela"_s, 10), textColumn(u"Codigo"_s, 15),
             textColumn(u"estacao"_s, 10), textColumn(u"sexo"_s, 10), textColumn(u"referencia"_s, 20),
             textColumn(u"modelo"_s, 10), textColumn(u"cor"_s, 10), textColumn(u"tamanho"_s, 10),
             textColumn(u"comprimento"_s, 10), textColumn(u"fornece"_s, 10), textColumn(u"Lote"_s, 20),
             textColumn(u"DataFabrico"_s, 10), textColumn(u"DataValidade"_s, 10),
             textColumn(u"CodigoBarras"_s, 20), textColumn(u"NumOrdemGuias"_s, 10), textColumn(u"fechado"_s, 1),
             textColumn(u"aplic"_s, 5), textColumn(u"afectastk"_s, 5), textColumn(u"TipoGuia"_s, 10),
             textColumn(u"NumGuia"_s, 10), textColumn(u"DataGuia"_s, 10), moneyColumn(u"QuantNormal"_s)},
            {}};
    // An invoice at the normal and reduced rates and a Madeira sale.
    t.rows = {
        {u"FT"_s, whole(1), whole(2026), u"2026-01-05"_s, u"1"_s, u"C"_s, u"01"_s, u"4"_s},
        {u"FT"_s, whole(1), whole(2026), u"2026-01-05"_s, u"1"_s, u"C"_s, u"01"_s, u"2"_s},
        {u"FT"_s, whole(2), whole(2026), u"2026-01-12"_s, u"2"_s, u"C"_s, u"02"_s, u"7"_s},
        {u"ES"_s, whole(1), whole(2026), u"2026-01-08"_s, u"F01"_s, u"F"_s, u"01"_s, u"4"_s},
    };
    // Codigo gets `product`, the eight characteristic columns stay empty, and the batch is L2601
    // with its two dates. An empty `product` leaves Codigo empty.
    const QVariantList batch = {product, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"L2601"_s,
                                u"2026-01-02"_s, u"2028-01-31"_s};
    for (int r = 0; r < t.rows.size(); ++r) {
        t.rows[r] += batch;
        // Only row 3, the movement ES from supplier F01, carries a barcode. That row also gets
        // "ST" and "S+" where the three invoice rows get "FC" and "S-".
        t.rows[r].append(r == 3 ? QVariant(u"654321000000001"_s) : QVariant(u""_s));
        // Closed documents of the invoicing module, not from a delivery note.
        t.rows[r] += QVariantList{u""_s, u"S"_s, r == 3 ? u"ST"_s : u"FC"_s, r == 3 ? u"S+"_s : u"S-"_s,
                                  u""_s, u""_s, u""_s, u"1"_s};
    }
    return t;
}

// Madeira is checked before Açores, and anything else falls back to PT. A description naming
// neither region, such as "Taxa Normal", gives PT.
QString vatZone(const QString& description)
{
    if (description.contains(u"Madeira"_s))
        return u"RAM"_s;
    if (description.contains(u"Açores"_s))
        return u"RAA"_s;
    return u"PT"_s;
}

} // namespace

void addErpChecksData(Database& company)
{
    // Client numbers start with 2 and use serials from 1000 by row. Supplier numbers start with 5
    // and use serials from 3000, so the two sets never share a number.
    if (Table* t = findTable(company, u"Clientes"_s))
        addColumn(*t, textColumn(u"Contribuinte"_s, 20),
                  [](const QVariantList&, int r) { return taxpayerNumber(2, 1000 + r); });
    if (Table* t = findTable(company, u"Fornece"_s))
        addColumn(*t, textColumn(u"Contribuinte"_s, 20),
                  [](const QVariantList&, int r) { return taxpayerNumber(5, 3000 + r); });
    // This reads column 1, which is Descricao in the TabIva that addErpRulesData builds. Without
    // that table no zone column is added.
    if (Table* t = findTable(company, u"TabIva"_s))
        addColumn(*t, textColumn(u"Zona"_s, 10),
                  [](const QVariantList& row, int) { return vatZone(row.value(1).toString()); });
    if (Table* t = findTable(company, u"ParamGeral"_s))
        addColumn(*t, textColumn(u"ControlaIVA_FAF"_s, 1), [](const QVariantList&, int) { return u"1"_s; });
    // Row 2 gets "0" and every other row gets "1".
    if (Table* t = findTable(company, u"utilconfgeral"_s))
        addColumn(*t, textColumn(u"MensagemCompara_Numero_Data"_s, 1),
                  [](const QVariantList&, int r) { return r == 2 ? u"0"_s : u"1"_s; });
    // The last number is the row index times 7, zero-padded to eight digits, so row 3 gives
    // 00000021.
    if (Table* t = findTable(company, u"TabTipoMov"_s))
        addColumn(*t, textColumn(u"ultnumero"_s, 20),
                  [](const QVariantList&, int r) { return u"%1"_s.arg(r * 7, 8, 10, QChar(u'0')); });
    // Barcodes: switched on; every fifth product is managed by reference and
    // the next one by batch.
    QString firstProduct;
    if (Table* t = findTable(company, u"ParamGeral"_s))
        addColumn(*t, textColumn(u"CodigoBarras"_s, 1), [](const QVariantList&, int) { return u"1"_s; });
    if (Table* t = findTable(company, u"Produtos"_s)) {
        // The bools become 0 or 1. Rows 1, 6, 11… are managed by reference and rows 2, 7, 12… by
        // batch.
        addColumn(*t, intColumn(u"Referencia"_s), [](const QVariantList&, int r) { return whole(r % 5 == 1); });
        addColumn(*t, intColumn(u"Lote"_s), [](const QVariantList&, int r) { return whole(r % 5 == 2); });
        // Row 2 is the first batch-managed product. With fewer than three products `firstProduct`
        // stays empty, and the rows below that name it are left out.
        if (t->rows.size() > 2)
            firstProduct = t->rows.at(2).value(0).toString();
    }
    Table assPubConfig{u"AssPubConfig"_s, {identityColumn(), textColumn(u"NumEmpresaSibs"_s, 5)}, {}};
    // AssPubConfig gets its single row only when there is a product to link.
    if (!firstProduct.isEmpty())
        assPubConfig.rows.append({u"12345"_s});
    // Per-user rights: user 02 may not change the cash desk, has products
    // blocked and the closing confirmation on for stock and banks; user 03 may
    // use the invoice and receipt types only.
    if (Table* t = findTable(company, u"utilconfgeral"_s)) {
        addColumn(*t, intColumn(u"AltCaixa"_s), [](const QVariantList&, int r) { return whole(r == 1 ? 0 : 1); });
        // The lambda captures `firstProduct` by reference, which holds because addColumn calls it
        // before returning. Every row except row 1 gets null.
        addColumn(*t, textColumn(u"BloqProduto"_s, 255), [&](const QVariantList&, int r) {
            return r == 1 && !firstProduct.isEmpty() ? QVariant(firstProduct + u"£PB-002£"_s) : QVariant();
        });
        // Each user has seven flags, and only row 1 has any of them set.
        addColumn(*t, textColumn(u"ConfirmacaoEncerramento"_s, 7),
                  [](const QVariantList&, int r) { return r == 1 ? u"0010001"_s : u"0000000"_s; });
    }
    Table acessos{u"acessos"_s,
                  {identityColumn(), textColumn(u"utilizador"_s, 10), textColumn(u"chave"_s, 255),
                   intColumn(u"value"_s)},
                  {}};
    // Both users get the save and delete keys of the clients form. Save is 1 for both, while
    // delete is 1 for 02 and 0 for 03.
    for (const QString& user : {u"02"_s, u"03"_s}) {
        acessos.rows.append({user, u"lumivartfrmClientesClientescmdGravar"_s, whole(1)});
        acessos.rows.append({user, u"lumivartfrmClientesClientescmdApagar"_s, whole(user == u"02"_s)});
    }
    Table utilizadorProduto{u"UtilizadorProduto"_s,
                            {identityColumn(), textColumn(u"Utilizador"_s, 10), textColumn(u"Produto"_s, 15),
                             textColumn(u"Vender"_s, 1), textColumn(u"AlterarPreco"_s, 1)},
                            {}};
    // User 02 has Vender 1 and AlterarPreco 0 for the product. User 03 has Vender 0 and a null
    // AlterarPreco.
    if (!firstProduct.isEmpty())
        utilizadorProduto.rows = {{u"02"_s, firstProduct, u"1"_s, u"0"_s}, {u"03"_s, firstProduct, u"0"_s, QVariant()}};
    Table tipoMovUtilizador{u"TabTipoMovUtilizador"_s,
                            {identityColumn(), textColumn(u"Tipo"_s, 10), textColumn(u"Util"_s, 10)},
                            {{u"FT"_s, u"03"_s}, {u"REC"_s, u"03"_s}}};
    // Deletion rules: documents integrated into the accounting may not be
    // deleted; user 02 may not delete reflected cash or bank movements.
    if (Table* t = findTable(company, u"ParamGeral"_s))
        addColumn(*t, intColumn(u"NaoDelDocIntegraContab"_s), [](const QVariantList&, int) { return whole(1); });
    if (Table* t = findTable(company, u"utilconfgeral"_s)) {
        addColumn(*t, intColumn(u"PermiteEliminarMovBancoReflectidos"_s),
                  [](const QVariantList&, int r) { return whole(r == 1 ? 0 : 1); });
        addColumn(*t, intColumn(u"PermiteEliminarMovCaixaReflectidos"_s),
                  [](const QVariantList&, int r) { return whole(r == 1 ? 0 : 1); });
    }
    if (Table* t = findTable(company, u"TabSituacao"_s)) {
        // Situations B and S get Movimenta 0 and every other code gets 1. Only S gets a blocking
        // note; the rest get an empty string, not null.
        addColumn(*t, intColumn(u"Movimenta"_s), [](const QVariantList& row, int) {
            const QString code = row.value(0).toString();
            return whole(code == u"B"_s || code == u"S"_s ? 0 : 1);
        });
        addColumn(*t, textColumn(u"NotaBloqueio"_s, 255), [](const QVariantList& row, int) {
            return row.value(0).toString() == u"S"_s ? QVariant(u"Suspenso por falta de pagamento."_s)
                                                     : QVariant(u""_s);
        });
    }
    // MovClienteGuias and the advertising table are created without rows, so only their columns
    // exist.
    Table movClienteGuias{u"MovClienteGuias"_s,
                          {identityColumn(), textColumn(u"Codigo"_s, 15), textColumn(u"NumOrdemGuias"_s, 10),
                           textColumn(u"TipoGuia"_s, 10), textColumn(u"NumGuia"_s, 10),
                           textColumn(u"DataGuia"_s, 10), moneyColumn(u"QuantNormal"_s)},
                          {}};
    Table publicidade{u"AssiPubPublicidadeProdutos"_s,
                      {identityColumn(), textColumn(u"ProdutoPub"_s, 15), textColumn(u"NumContrato"_s, 10)},
                      {}};
    Table assinaturas{u"AssiPubAssinaturasProdutos"_s,
                      {identityColumn(), textColumn(u"ProdutoAss"_s, 15), textColumn(u"NumContrato"_s, 10)},
                      {}};
    if (!firstProduct.isEmpty())
        assinaturas.rows.append({firstProduct, u"2026/7"_s});
    // Links invoice FT 1 of 2026 to receipt REC 1 of 2026; both appear in MovCliente below.
    Table linRec{u"LinRec"_s,
                 {identityColumn(), textColumn(u"Tipo"_s, 10), textColumn(u"Num"_s, 10), intColumn(u"Ano"_s),
                  textColumn(u"TipoRec"_s, 10), textColumn(u"NumRec"_s, 10), intColumn(u"AnoRec"_s)},
                 {{u"FT"_s, u"1"_s, whole(2026), u"REC"_s, u"1"_s, whole(2026)}}};
    Table movBanco = documents(u"MovBanco"_s, {{u"DEP"_s, 1, u"2026-01-21"_s}, {u"DEP"_s, 2, u"2026-01-22"_s}});
    // TipoOrigem is added by hand, so exactly one value per document keeps both rows as wide as
    // the columns. Deposit 1 comes from a receipt and deposit 2 has none.
    movBanco.columns.append(textColumn(u"TipoOrigem"_s, 10));
    movBanco.rows[0].append(u"REC"_s);
    movBanco.rows[1].append(QVariant());
    // These are appended only after the last findTable pointer has been used, since growing the
    // list may move the tables those pointers address. movProduto receives an empty string when
    // Produtos has fewer than three rows.
    company.tables += {
        movClienteGuias,
        publicidade,
        assinaturas,
        linRec,
        acessos,
        utilizadorProduto,
        tipoMovUtilizador,
        assPubConfig,
        movProduto(firstProduct),
        documents(u"MovCliente"_s, {{u"FT"_s, 1, u"2026-01-05"_s}, {u"REC"_s, 1, u"2026-01-20"_s}}),
        documents(u"MovCaixa"_s, {{u"VD"_s, 1, u"2026-01-03"_s}}),
        documents(u"MovFornece"_s, {{u"VFA"_s, 1, u"2026-01-08"_s}}),
        movBanco,
    };
}

} // namespace lv::demo
