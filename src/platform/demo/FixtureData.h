#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lv::demo {

struct DemoOptions;

// The demo server described as data; the SQLite writer and the T-SQL script
// are both made from it, so the two cannot drift apart.

enum class ColumnKind { Identity, Text, Integer, SmallInt, Money };

struct Column {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    int length = 0;  // text columns only
};

struct Table {
    QString name;
    QList<Column> columns;
    // One value per column that is not the identity, in column order. Texts
    // are QString, numbers qint64, money a decimal QString, null an invalid QVariant.
    QList<QVariantList> rows;

    QList<Column> insertColumns() const;
};

struct Database {
    QString name;
    bool granted = true;
    QList<Table> tables;
};

struct ServerContent {
    QString login;
    QString password;
    QList<Database> databases;
};

ServerContent demoContent(const DemoOptions& options);

// The unique indexes the ERP's tables have (on their codes), by table name;
// both writers create them after the table.
struct UniqueKey {
    QString name;
    QStringList columns;
};
QList<UniqueKey> uniqueKeysOf(const QString& table);

// Adds the VAT, currency, price, rounding and works-order tables and columns
// that the ERP rules read to a company's tables.
void addErpRulesData(Database& company);

// Adds taxpayer numbers, VAT zones, movement-type numbering and the document
// tables that the ERP's checks read (after addErpRulesData).
void addErpChecksData(Database& company);

// For the builders that add to a company's tables.
inline Column textColumn(const QString& name, int length) { return {name, ColumnKind::Text, length}; }
inline Column intColumn(const QString& name) { return {name, ColumnKind::Integer, 0}; }
inline Column moneyColumn(const QString& name) { return {name, ColumnKind::Money, 0}; }
inline Column identityColumn() { return {QStringLiteral("NumRegisto"), ColumnKind::Identity, 0}; }
inline QVariant whole(qint64 value) { return QVariant::fromValue(value); }

inline Table* findTable(Database& db, const QString& name)
{
    for (Table& t : db.tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// Appends a column whose value for each row comes from `valueOf(row, index)`.
template <class ValueOf>
void addColumn(Table& t, const Column& column, ValueOf valueOf)
{
    t.columns.append(column);
    for (int r = 0; r < t.rows.size(); ++r)
        t.rows[r].append(valueOf(t.rows.at(r), r));
}

} // namespace lv::demo
