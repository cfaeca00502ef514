#include "export_settings/EquivalenceStore.h"

#include "platform/MessageSink.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/ColumnLimits.h"
#include "session/OwnTables.h"
#include "session/dBASE.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"

#include <array>

using namespace Qt::StringLiterals;

namespace lv::equivalences {
namespace {

const QString kSelectByCode = u"Select * from LUMIVART_Equivalencias Where CodigoInterno=?"_s;
const db::DbError kTableMissing{kNoErrorNumber,
                                u"A tabela LUMIVART_Equivalencias não existe: é criada no próximo login, "
                                u"com as equivalências de KelEquivalenPro."_s};
// ADO's words when the row to update has gone meanwhile.
const db::DbError kRowGone{-2147217864, u"Row cannot be located for updating. Some values may have been changed "
                                        u"since it was last read."_s};

// A null QString would be bound as Null.
QString notNull(const QString& text)
{
    return text.isNull() ? u""_s : text;
}

// The internal code as the table keeps it (blanks past its width cut), so
// that a read or a delete finds the row a save wrote.
QString asKept(const QString& codigoInterno)
{
    const QString code = notNull(codigoInterno);
    const db::DbResult<QString> kept = columns::checkFits(session::equivalenciasColumns(), u"CodigoInterno"_s, code);
    return kept.ok() ? *kept : code;
}

} // namespace

db::Sql gridQuery(const FilterLists& lists, QVariantList& boundValues)
{
    const PelkToolkit& pelk = gPelkToolkit();
    QString filters;
    filters += pelk.lvw_Gerar_SQL_str(lists.grupos, u"Produtos.Grupo"_s, boundValues);
    filters += pelk.lvw_Gerar_SQL_str(lists.familias, u"Produtos.Familia"_s, boundValues);
    filters += pelk.lvw_Gerar_SQL_str(lists.subFamilias, u"Produtos.SubFamilia"_s, boundValues);
    filters += pelk.lvw_Gerar_SQL_str(lists.situacoes, u"Produtos.Situacao"_s, boundValues);
    return db::Sql(u"Select Produtos.Codigo AS MProduto,Produtos.Descricao AS MProdutoDescricao,"
                   u"IsNull(LUMIVART_Equivalencias.CodigoNacional,'') AS MCodigoNacional "
                   u"from Produtos Left Outer Join LUMIVART_Equivalencias "
                   u"on LUMIVART_Equivalencias.CodigoInterno=Produtos.codigo "
                   u"Where Produtos.NumRegisto>0"_s
                   + filters + u" Order by Produtos.Codigo"_s);
}

db::DbResult<> fillGrid(db::Connection& connection, ListViewModel& grid, const db::Sql& query,
                        const QVariantList& boundValues)
{
    grid.clearItems();
    db::Recordset rs = connection.select(query, boundValues);
    // The table is missing while its one-time copy waits for the next login:
    // say so in words, not as the database's.
    if (!rs.isOpen() && dBASE::isMissingTable(rs.error(), QString::fromUtf16(kTable)))
        return kTableMissing;
    if (!rs.isOpen() || rs.failed())
        return rs.error();
    // Found once: a lookup by name in every row cost more than the row's cells.
    const int codigo = rs.fieldIndex(u"MProduto"_s);
    const int descricao = rs.fieldIndex(u"MProdutoDescricao"_s);
    const int nacional = rs.fieldIndex(u"MCodigoNacional"_s);
    ListViewModel::AppendBatch batch(grid);
    for (; !rs.eof(); rs.moveNext()) {
        const std::array<QString, 3> cells{rs.text(codigo), rs.text(descricao), rs.text(nacional)};
        grid.addItem(cells);
    }
    if (rs.failed())
        return rs.error();
    return {};
}

db::DbResult<std::optional<QString>> readNationalCode(db::Connection& connection, const QString& codigoInterno)
{
    db::Recordset rs = connection.select(kSelectByCode, {asKept(codigoInterno)});
    if (!rs.isOpen() || rs.failed())
        return rs.error();
    std::optional<QString> code;
    if (!rs.eof())
        code = rs.text(u"CodigoNacional"_s);
    // A code the driver could not read is no empty one.
    if (rs.failed())
        return rs.error();
    rs.close();
    return code;
}

db::DbResult<> saveNationalCode(db::Connection& connection, const QString& codigoInterno, const QString& codigoNacional)
{
    std::pair<QString, QString> codes[] = {{u"CodigoInterno"_s, notNull(codigoInterno)},
                                           {u"CodigoNacional"_s, notNull(codigoNacional)}};
    if (db::DbResult<> fits = columns::checkFits(session::equivalenciasColumns(), codes); !fits.ok())
        return fits;
    const QString& interno = codes[0].second;
    const QString& nacional = codes[1].second;

    db::Recordset rs = connection.select(kSelectByCode, {interno});
    if (!rs.isOpen() || rs.failed())
        return rs.error();
    const QString table = QString::fromUtf16(kTable);
    if (rs.eof()) {
        rs.close();
        // The unique index refuses a row that another user added meanwhile.
        if (!connection.insertRow(table, {{u"CodigoInterno"_s, interno}, {u"CodigoNacional"_s, nacional}}))
            return connection.lastError();
        return {};
    }
    const QVariant number = rs.value(u"NumRegisto"_s);
    rs.close();
    int rows = 0;
    if (!connection.updateRows(table, {{u"CodigoNacional"_s, nacional}}, u"NumRegisto=?"_s, {number}, &rows))
        return connection.lastError();
    if (rows == 0)
        return kRowGone;
    return {};
}

db::DbResult<> deleteEquivalence(db::Connection& connection, const QString& codigoInterno)
{
    if (!connection.execute(u"Delete from LUMIVART_Equivalencias Where CodigoInterno=?"_s, {asKept(codigoInterno)}))
        return connection.lastError();
    return {};
}

} // namespace lv::equivalences
