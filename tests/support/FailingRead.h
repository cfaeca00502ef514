#pragma once

#include <QString>
#include <QStringList>

namespace lv::test {

// Statements (embedded server) that put a view in the place of a table: the
// view gives the table's rows and columns, and a read fails with an error
// ("integer overflow") when it reaches the row whose keyColumn holds key. The
// rows before it are read as usual: a read cut short part way, as a damaged
// page or a failing view over an ERP table does. The rows stay in
// "<table>__rows".
inline QStringList readFailingAtRow(const QString& table, const QString& keyColumn, const QString& key)
{
    QString quoted = key;
    quoted.replace(QChar(u'\''), QStringLiteral("''"));
    return {
        QStringLiteral("alter table [%1] rename to [%1__rows]").arg(table),
        QStringLiteral("create view [%1] as select * from [%1__rows] where "
                       "abs(case when [%2] = '%3' then -9223372036854775808 else 0 end) >= 0")
            .arg(table, keyColumn, quoted),
    };
}

} // namespace lv::test
