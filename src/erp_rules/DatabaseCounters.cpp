/*
 * Counts a table's rows and reads one field from a query's first row, using the main connection
 * when the given one is missing (both) or closed (the field read only). ContaRegistos_lng chooses
 * the column to count, gives 0 for a name that is not plain, and appends the join and an optional
 * filter to the count. It then reads the count from TotReg. Select_Retorna_Campo_var falls back to
 * a typed default when nothing can be read. While a count runs, SavedPointer keeps the hourglass
 * showing.
 */
#include "erp_rules/PelkErp.h"

#include "erp_rules/RowNumbers.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "session/dBASE.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace lv {

namespace {

// Shows the hourglass and puts back whatever pointer was showing before.
class SavedPointer {
public:
    // The current pointer is saved before the hourglass is shown; the destructor puts it back on
    // every exit path, including exceptions.
    SavedPointer() : m_saved(mousePointer()) { setMousePointer(Pointer::Hourglass); }
    ~SavedPointer() { setMousePointer(m_saved); }
    SavedPointer(const SavedPointer&) = delete;
    SavedPointer& operator=(const SavedPointer&) = delete;

private:
    Pointer m_saved;
};

} // namespace

qint32 PelkErp::ContaRegistos_lng(const QString& strTabela, InOut<QString> strCampoContador,
                                  const db::SqlFragment& strWhere_Geral, db::Connection* Connass,
                                  const db::SqlFragment& strInnerJoin, bool blnComDistinct) const
{
    const SavedPointer pointer;
    db::Connection& connection = Connass ? *Connass : gConnLocal();

    // When the caller names the counted column, the filter still uses NumRegisto; only a blank
    // name makes the filter use the chosen column.
    QString filterColumn = u"NumRegisto"_s;
    if (strCampoContador->trimmed().isEmpty()) {
        QString counted = rownumbers::rowNumberColumn(strTabela, rownumbers::Use::Count);
        if (strTabela.toUpper() == u"LINREC"_s) {
            // The table spells its row number either way; the later test wins.
            if (dBASE::ExisteCampo(connection, u"LinRec"_s, u"NumRegisto"_s))
                counted = u"NumRegisto"_s;
            // Both checks run, so a LinRec table that has both columns is counted on NumRegsito.
            if (dBASE::ExisteCampo(connection, u"LinRec"_s, u"NumRegsito"_s))
                counted = u"NumRegsito"_s;
        }
        *strCampoContador = counted;
        filterColumn = counted;
    }
    const QString& counted = *strCampoContador;
    // A name that is not plain gives 0, the same result as an empty table.
    if (!db::dialect::isPlainIdentifier(strTabela) || !db::dialect::isPlainIdentifier(counted))
        return 0;

    db::Sql sql = db::dialect::countRows(strTabela, counted, blnComDistinct) + strInnerJoin.sql;
    QVariantList values = strInnerJoin.values;
    if (!strWhere_Geral.isBlank()) {
        // The positive-row filter is added only when there is a where clause. Its values follow
        // the join's values, in the order their placeholders appear in the SQL.
        sql += db::dialect::positiveRowFilter(strTabela, filterColumn) + strWhere_Geral.sql;
        values += strWhere_Geral.values;
    }
    db::Recordset rs = connection.select(sql, values);
    // A select that failed, or that returned no row, gives 0.
    if (!rs.isOpen() || rs.eof())
        return 0;
    const QVariant total = rs.value(u"TotReg"_s);
    rs.close();
    bool ok = false;
    const qint32 count = total.toInt(&ok);
    // A total that is not an int (text, or too large) also gives 0.
    return ok ? count : 0;
}

QVariant PelkErp::Select_Retorna_Campo_var(const db::SqlFragment& strSelect_Completo,
                                           const QString& strCampo_Retorno, InOut<db::Connection*> connectyon,
                                           bool blnRetornaCampoValor) const
{
    // The default is 0 as qint32, or an empty string, and it is returned whenever no value is
    // read.
    QVariant result = blnRetornaCampoValor ? QVariant(qint32(0)) : QVariant(QString());
    // The caller's pointer is overwritten, so afterwards the caller holds the main connection.
    if (!*connectyon || !(*connectyon)->isOpen())
        *connectyon = &gConnLocal();
    db::Recordset rs = (*connectyon)->select(strSelect_Completo.sql, strSelect_Completo.values);
    // A missing field or a Null value keeps the default.
    if (rs.isOpen() && !rs.eof() && rs.hasField(strCampo_Retorno) && !rs.isNull(strCampo_Retorno))
        result = rs.value(strCampo_Retorno);
    rs.close();
    return result;
}

} // namespace lv
