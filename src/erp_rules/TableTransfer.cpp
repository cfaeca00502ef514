#include "erp_rules/PelkErp.h"

#include "erp_rules/RowNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "toolkit/RaisedError.h"

using namespace Qt::StringLiterals;

namespace lv {

namespace {

[[noreturn]] void raise(const db::DbError& error)
{
    throw RaisedError(error.number, error.description);
}

// Room of the column-name list: positions 0 to 500.
constexpr int kMaxColumns = 501;

} // namespace

bool PelkErp::transferTables(const QString& strTabela, const db::SqlFragment& strSQL, db::Connection& ConnOrigem,
                             db::Connection& ConnDestino, const TransferProgress& bar) const
{
    if (!db::dialect::isPlainIdentifier(strTabela))
        raise({-1, u"'"_s + strTabela + u"' is not a plain table name."_s});
    QString counted = rownumbers::rowNumberColumn(strTabela, rownumbers::Use::Transfer);
    const db::Sql table = db::dialect::quoteName(strTabela);

    // The destination's columns decide what is copied; its row numbers are its own.
    QStringList columns;
    {
        db::Recordset rs = ConnDestino.select(db::Sql(u"select * from "_s, u"select * from "_s) + table
                                              + db::Sql(u" where 1=0"_s, u" where 1=0"_s));
        if (!rs.isOpen())
            raise(rs.error());
        const QSqlRecord record = rs.record();
        if (record.count() > kMaxColumns)
            throw RaisedError::subscriptOutOfRange();
        for (int i = 0; i < record.count(); ++i) {
            if (!rownumbers::isRowNumberName(record.fieldName(i)))
                columns << record.fieldName(i);
        }
    }

    bar.setValue(0);
    const qint32 total = ContaRegistos_lng(strTabela, counted, {}, &ConnOrigem);
    bar.setMaximum(total + 1);

    db::Recordset source = ConnOrigem.select(db::Sql(u"select * from "_s, u"select * from "_s) + table
                                                 + db::Sql(u" "_s, u" "_s) + strSQL.sql,
                                             strSQL.values);
    if (!source.isOpen())
        raise(source.error());
    for (; !source.eof(); source.moveNext()) {
        bar.setValue(bar.value() + 1);
        db::ColumnValues values;
        for (const QString& column : columns) {
            if (!source.hasField(column))
                raise({-1, u"The source of "_s + strTabela + u" has no column "_s + column + u'.'});
            values.append({column, source.value(column)});
        }
        // One insert per row, each kept at once: no transaction.
        if (!values.isEmpty() && !ConnDestino.insertRow(strTabela, values))
            raise(ConnDestino.lastError());
    }
    source.close();
    bar.setValue(0);
    return true;
}

} // namespace lv
