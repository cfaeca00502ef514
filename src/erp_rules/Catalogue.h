#pragma once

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

} // namespace lv::catalogue
