/*
 * Reads one value, or checks a result, through the database layer. DevolveCampo first resolves the
 * connection, then builds a one-field select and returns the field's text. RecordsetVazio turns a
 * closed or failed result into a raised error before it answers whether the result held rows.
 */
#include "toolkit/MainMod.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/MainConnection.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace MainMod {

QString DevolveCampo(const QString& strTabela, const QString& strCampo, const QString& strCampoChave,
                     const QString& strValorChave, const QString& strCondicaoExtra,
                     lv::InOut<lv::db::Connection*> ConnLiga)
{
    // Must run before the select: it replaces a null or closed pointer in ConnLiga, and the select
    // below dereferences that pointer.
    lv::resolveConnection(*ConnLiga);

    QString sql = u"Select "_s + strCampo + u" from "_s + strTabela + u" with (nolock)"_s;
    QVariantList params;
    // When the key field and key value are both empty, there is no where clause, and the extra
    // condition is dropped with it. For example, key "Codigo" with value "7" appends " where
    // Codigo=? " followed by the condition, with "7" bound.
    if (!strCampoChave.isEmpty() || !strValorChave.isEmpty()) {
        sql += u" where "_s + strCampoChave + u"=? "_s + strCondicaoExtra;
        params << strValorChave;
    }
    lv::db::Recordset rs = (*ConnLiga)->select(sql, params);
    if (rs.eof() || !rs.hasField(strCampo))
        return {};
    return rs.text(strCampo);
}

bool RecordsetVazio(const lv::db::Recordset& rsDados)
{
    // A row that could not be fetched is no empty result.
    if (rsDados.isOpen() && rsDados.failed())
        throw lv::RaisedError(rsDados.error().number, rsDados.error().description);
    if (!rsDados.isOpen()) {
        const lv::db::DbError& e = rsDados.error();
        // A closed result raises its own error when it carries one; otherwise it raises number
        // 3704 with the fixed text.
        throw lv::RaisedError(e.isError() ? e.number : 3704,
                              e.isError() ? e.description
                                          : u"Operation is not allowed when the object is closed."_s);
    }
    return rsDados.isEmpty();
}

} // namespace MainMod
