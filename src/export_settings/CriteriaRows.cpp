#include "export_settings/CriteriaRows.h"

#include "toolkit/Decimal.h"
#include "toolkit/ListViewModel.h"

using namespace Qt::StringLiterals;

namespace lv::criteria {
namespace {

const QString kShortColumns = u"Código,700,,,codigo/Descrição,2850,,,descricao/"_s;
const QString kWideColumns = u"Código,1400,,,codigo/Descrição,6100,,,descricao/"_s;

} // namespace

const CriteriaTable& produtosTable()
{
    static const CriteriaTable table{u"LUMIVART_Produtos"_s, false, u"Actualização de Filtros de Produtos"_s};
    return table;
}

const CriteriaTable& clientesTable()
{
    static const CriteriaTable table{u"LUMIVART_Clientes"_s, false, u"Actualização de Filtros de Clientes"_s};
    return table;
}

const CriteriaTable& movProdutoTable()
{
    static const CriteriaTable table{u"LUMIVART_MovProduto"_s, true,
                                     u"Actualização de Filtros de Movimentos de Produtos"_s};
    return table;
}

std::span<const CriteriaList> productLists()
{
    static const CriteriaList lists[] = {
        {u"lvwGrupos"_s, kShortColumns, u"Select Codigo,Descricao from TabGrupoPro With (NoLock) Order by Codigo"_s,
         u"Grupo"_s},
        {u"lvwFamilias"_s, kShortColumns, u"Select Codigo,Descricao from TabFamPro With (NoLock) Order by Codigo"_s,
         u"Familia"_s},
        {u"lvwSubFamilias"_s, kShortColumns,
         u"Select Codigo,Descricao from TabSubFamPro With (NoLock) Order by Codigo"_s, u"SubFamilia"_s},
        {u"lvwSituacoes"_s, kShortColumns, u"Select Codigo,Descricao from TabSituacao With (NoLock) Order by Codigo"_s,
         u"Situacao"_s},
        {u"lvwFornecedores"_s, kWideColumns, u"Select Codigo,Descricao from Fornece With (NoLock) Order by Codigo"_s,
         u"ForneceExterno"_s},
        {u"lvwVendedores"_s, kShortColumns, u"Select Codigo,Descricao from TabVendedor With (NoLock) Order by Codigo"_s,
         u"VendedorHabitual"_s},
    };
    return lists;
}

std::span<const CriteriaList> clientLists()
{
    static const CriteriaList lists[] = {
        {u"lvwGrupos"_s, kShortColumns, u"Select Codigo,Descricao from TabGrupoCli With (NoLock) Order by Codigo"_s,
         u"Grupo"_s},
        {u"lvwFamilias"_s, kShortColumns, u"Select Codigo,Descricao from TabFamCli With (NoLock) Order by Codigo"_s,
         u"Familia"_s},
        {u"lvwSubFamilias"_s, kShortColumns,
         u"Select Codigo,Descricao from TabSubFamCli With (NoLock) Order by Codigo"_s, u"SubFamilia"_s},
        {u"lvwSituacoes"_s, kShortColumns, u"Select Codigo,Descricao from TabSituacao With (NoLock) Order by Codigo"_s,
         u"Situacao"_s},
        {u"lvwVendedores"_s, kWideColumns, u"Select Codigo,Descricao from TabVendedor With (NoLock) Order by Codigo"_s,
         u"Vendedor"_s},
    };
    return lists;
}

std::span<const CriteriaList> movementLists()
{
    static const CriteriaList lists[] = {
        {u"lvwVendedores"_s, kShortColumns, u"Select Codigo,Descricao from TabVendedor With (NoLock) Order by Codigo"_s,
         u"Vendedor"_s},
        {u"lvwArmazens"_s, u"Código,700,,,codigo/Descrição,6800,,,descricao/"_s,
         u"Select Codigo,Descricao from Armazens With (NoLock) Order by Codigo"_s, u"Armazem"_s},
        {u"lvwTipos"_s,
         u"Código,700,,,codigo/Descrição,3400,,,descricao/Módulo,1000,C,,Modulo/Af. Stock,1000,C,,AfectaStk/"
         u"Tp Transacção,1000,C,,MVazio"_s,
         u"Select Codigo,Descricao,Modulo,AfectaStk,MVazio='' from TabTipoMov With (NoLock) Where (Modulo='FC' or "
         u"Modulo='ST') and (AfectaSTK='S+' or AfectaSTK='S-')  Order by Codigo"_s,
         u"Tipo"_s, 4},
    };
    return lists;
}

QList<CriterionRow> checkedRows(const ListViewModel& list, const CriteriaList& kind)
{
    QList<CriterionRow> rows;
    for (int row = 0; row < list.itemCount(); ++row) {
        if (!list.isChecked(row))
            continue;
        const QString transaccao = kind.transactionColumn >= 0 ? list.text(row, kind.transactionColumn) : QString();
        rows.append({kind.patamar, list.text(row, 0), transaccao, {}});
    }
    return rows;
}

CriterionRow medicineRow()
{
    return {u"Medic"_s, u"1"_s, {}, u"Insert Into LUMIVART_Produtos (Patamar,Conteudo) VALUES ('Medic','1')"_s};
}

Qt::CheckState medicineCheck(const QString& conteudo)
{
    const Decimal value = decimal::readLeading(conteudo);
    if (decimal::compare(value, Decimal{false, u"1"_s, {}}) == 0)
        return Qt::Checked;
    if (decimal::compare(value, Decimal{false, u"2"_s, {}}) == 0)
        return Qt::PartiallyChecked;
    return Qt::Unchecked;
}

QString selectKind(const CriteriaTable& table, const QString& patamar, bool ordered)
{
    QString text = u"Select * from "_s + table.name + u" Where Patamar='"_s + patamar + u'\'';
    if (ordered)
        text += u" order by Conteudo"_s;
    return text;
}

} // namespace lv::criteria
