#pragma once

#include "platform/db/Dialect.h"

#include <QList>
#include <QString>

namespace lv::db {
class Connection;
}

namespace lv::catalogue {

// A column as the server's catalogue lists it (the fields of sp_columns; the
// embedded server's declared type read the same way).
struct Column {
    QString name;
    QString typeName;   // "varchar", "numeric() identity", "int" ...
    QString precision;  // as text; the length of a text type
    QString scale;      // as text when scaleKnown
    bool scaleKnown = false;
    bool nullable = true;
};

// An index as sp_helpindex lists it: keys "a, b", a description such as
// "nonclustered, unique located on PRIMARY".
struct Index {
    QString name;
    QString keys;
    QString description;
};

// The table's columns in order; none for a table the server does not know.
// A failing call raises lv::RaisedError.
QList<Column> columnsOf(db::Connection& connection, const QString& table);

// The table's indexes; none for a table without. A table the server does not
// know, or a failing call, raises lv::RaisedError.
QList<Index> indexesOf(db::Connection& connection, const QString& table);

// A table's creation statement for both backends, from its catalogue columns:
// the row-number column (the last of NumRegisto, NumRegsito, ID or Record;
// NumRegisto when there is none) as the numeric identity and nonclustered
// primary key, then each other column with its type (nvarchar as varchar,
// ntext as text), size (char and varchar by length, numeric by precision and
// scale) and "NULL " when nullable. Empty texts for no columns.
db::Sql creationScript(const QString& table, const QList<Column>& columns);

// One statement per index, each ended by CR LF; an index on the row number
// alone is the primary key and left out. Appends ";" and the name of each
// index scripted to `scripted`.
db::Sql indexScript(const QString& table, const QList<Index>& indexes, QString& scripted);

} // namespace lv::catalogue
