#include "CriteriaTestSupport.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/ListViewModel.h"

using namespace Qt::StringLiterals;

namespace lv::test {

QList<criteria::CriterionRow> CriteriaSession::stored(const QString& table)
{
    QList<criteria::CriterionRow> rows;
    db::Connection connection;
    EXPECT_TRUE(openCompany(connection));
    const QString sql = u"select * from "_s + table + u" order by NumRegisto"_s;
    db::Recordset rs = connection.select(db::Sql(sql, sql));
    for (; rs.isOpen() && !rs.eof(); rs.moveNext())
        rows.append(row(rs.text(u"Patamar"_s), rs.text(u"Conteudo"_s), rs.text(u"Transaccao"_s)));
    EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
    return rows;
}

void CriteriaSession::store(const QString& table, const QList<criteria::CriterionRow>& rows)
{
    db::Connection connection;
    ASSERT_TRUE(openCompany(connection));
    const bool movement = table == u"LUMIVART_MovProduto"_s;
    for (const criteria::CriterionRow& r : rows) {
        db::ColumnValues values{{u"Patamar"_s, r.patamar}, {u"Conteudo"_s, r.conteudo}};
        if (movement)
            values.append({u"Transaccao"_s, r.transaccao});
        ASSERT_TRUE(connection.insertRow(table, values)) << connection.lastError().description.toStdString();
    }
}

void CriteriaSession::refuseInsertOf(const QString& table, const QString& conteudo)
{
    run(u"create trigger refuse_%1 before insert on %1 when new.Conteudo = '%2' "
        u"begin select raise(abort, 'Inserção recusada: %2'); end"_s.arg(table, conteudo));
}

criteria::CriterionRow row(const QString& patamar, const QString& conteudo, const QString& transaccao)
{
    return {patamar, conteudo, transaccao, {}};
}

int rowOf(const ListViewModel& list, const QString& code)
{
    for (int r = 0; r < list.itemCount(); ++r) {
        if (list.text(r, 0) == code)
            return r;
    }
    return -1;
}

QStringList checkedCodes(const ListViewModel& list)
{
    QStringList codes;
    for (int r = 0; r < list.itemCount(); ++r) {
        if (list.isChecked(r))
            codes.append(list.text(r, 0));
    }
    return codes;
}

} // namespace lv::test
