/*
 * Fills a key/description combo with "key:description;" pairs read from one table, and gives the
 * description of the combo's current key. Carregar_QSEL clears the combo and lets waiting events
 * run. It then runs a Select Distinct ordered by key and sets the list only if every row was read.
 * Every path returns an empty string.
 */
#include "erp_rules/PelkErp.h"

#include "controls/KeyList.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "toolkit/TextTools.h"

#include <QCoreApplication>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

// Loaders of the key/description combo: they reach it through its public
// members (Lista, Chave, Refresh) only.
namespace lv {

QString PelkErp::Carregar_QSEL(controls::KeyListCombo& qselLista, const QString& strCampoChave,
                               InOut<QString> strCampoDescricao, const QString& strTabela, db::Connection* Connectyys,
                               const QString& strWhere_Completo, const QVariantList& whereParams)
{
    // Waiting events run below; a second call from one of them would load
    // the combo under the first.
    if (m_loadingQsel || Connectyys == nullptr || !Connectyys->isOpen())
        return {};
    if (text::trimBlanks(strCampoChave).isEmpty() || text::trimBlanks(strTabela).isEmpty())
        return {};
    // A blank description column becomes the key column, and that choice is written back to the
    // caller.
    if (text::trimBlanks(*strCampoDescricao).isEmpty())
        *strCampoDescricao = strCampoChave;
    // Names are joined into the statement: the program's own identifiers only.
    if (!db::dialect::isPlainIdentifier(strCampoChave) || !db::dialect::isPlainIdentifier(*strCampoDescricao)
        || !db::dialect::isPlainIdentifier(strTabela))
        return {};
    // The flag goes back to false on every return from here on.
    const QScopedValueRollback guard(m_loadingQsel, true);

    qselLista.setLista(QString());
    qselLista.Refresh();
    QCoreApplication::processEvents();

    const db::Sql key = db::dialect::quoteName(strCampoChave);
    // Each piece has two texts that differ only in the With (NoLock) hint, which the second text
    // leaves out.
    db::Sql sql = db::Sql(u"Select Distinct "_s, u"Select Distinct "_s) + key + db::Sql(u","_s, u","_s)
                  + db::dialect::quoteName(*strCampoDescricao)
                  + db::Sql(u" as CampoDescricao from "_s, u" as CampoDescricao from "_s)
                  + db::dialect::quoteName(strTabela) + db::Sql(u" With (NoLock) "_s, u" "_s);
    // The where text is joined as given, with its placeholders filled from whereParams.
    if (!strWhere_Completo.isEmpty())
        sql += db::Sql(strWhere_Completo);
    sql += db::Sql(u" order by "_s, u" order by "_s) + key;

    db::Recordset rows = Connectyys->select(sql, whereParams);
    if (!rows.isOpen() || rows.failed())
        return {};
    QString list;
    for (; !rows.eof(); rows.moveNext()) {
        // Rows with a Null key are skipped, and the key itself is read by position 0.
        if (rows.isNull(strCampoChave))
            continue;
        // A row with key 01 and description Lisboa adds "01:Lisboa;".
        list += rows.value(0).toString() + u':' + rows.text(u"CampoDescricao"_s) + u';';
    }
    const bool readToEnd = !rows.failed();
    rows.close();
    // A read that fails midway leaves the combo empty, as it was cleared above.
    if (readToEnd)
        qselLista.setLista(list);
    return {};
}

QString PelkErp::Descricao_Qsel(const controls::KeyListCombo& qselNomeQSEL) const
{
    return controls::keylist::descriptionOf(qselNomeQSEL.Lista(), qselNomeQSEL.Chave());
}

} // namespace lv
