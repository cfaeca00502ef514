#pragma once

#include "TdsListener.h"
#include "platform/CodePage.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What the listener serves for a table of SQL Server: its catalogue, and its
// rows to a plain select or to one that reads its long columns as bytes.
namespace lv::test {

// A text of so many characters, each one byte of Windows-1252, "€" and
// accents among them.
inline QString accentedText(qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += QStringLiteral("Falhou a cópia: € çé ñ ");
    text.truncate(length);
    return text;
}

// A Unicode text's stored bytes (UTF-16LE), as an ntext or nvarchar(max)
// value is read as bytes.
inline QByteArray utf16Bytes(const QString& text)
{
    return {reinterpret_cast<const char*>(text.utf16()), text.size() * 2};
}

// Whether a request reads a table's columns from the catalogue.
inline bool asksForColumns(const TdsRequest& r) { return r.statement.contains(QStringLiteral("sys.columns")); }

// The catalogue's answer (sys.columns): each column's name, type name and
// max_length (its width in bytes, -1 for the max kinds, 16 for text, ntext
// and image), in order.
inline TdsResult catalogueAnswer(const QList<TdsColumn>& columns)
{
    using Type = TdsColumn::Type;
    constexpr int kWidth = 0;  // the column's own
    static const struct {
        Type type;
        const char* name;
        int maxLength;
    } kTypes[] = {
        {Type::Varchar, "varchar", kWidth},
        {Type::NVarchar, "nvarchar", kWidth},
        {Type::Char, "char", kWidth},
        {Type::NChar, "nchar", kWidth},
        {Type::Varbinary, "varbinary", kWidth},
        {Type::VarcharMax, "varchar", -1},
        {Type::NVarcharMax, "nvarchar", -1},
        {Type::VarbinaryMax, "varbinary", -1},
        {Type::Text, "text", 16},
        {Type::NText, "ntext", 16},
        {Type::Image, "image", 16},
        {Type::Int, "int", 4},
        {Type::SmallInt, "smallint", 2},
        {Type::BigInt, "bigint", 8},
        {Type::Bit, "bit", 1},
        {Type::Numeric, "numeric", 9},
        {Type::Decimal, "decimal", 9},
        {Type::Money, "money", 8},
        {Type::SmallMoney, "smallmoney", 4},
        {Type::Float, "float", 8},
        {Type::Real, "real", 4},
        {Type::DateTime, "datetime", 8},
    };
    QList<TdsRow> rows;
    for (const TdsColumn& c : columns) {
        for (const auto& known : kTypes) {
            if (known.type == c.type)
                rows << TdsRow{c.name, QString::fromLatin1(known.name),
                               known.maxLength == kWidth ? int(c.bytes()) : known.maxLength};
        }
    }
    return typedResult({{QStringLiteral("name"), Type::NVarchar},
                        {QStringLiteral("type"), Type::NVarchar},
                        {QStringLiteral("max_length"), Type::SmallInt}},
                       std::move(rows));
}

// sp_columns' answer, typed as the server sends it: a row per column with
// its name, type name, precision, scale (Null but for numbers) and whether it
// may be Null.
inline TdsResult spColumnsAnswer(QList<TdsRow> rows)
{
    using Type = TdsColumn::Type;
    return typedResult({{QStringLiteral("COLUMN_NAME"), Type::NVarchar},
                        {QStringLiteral("TYPE_NAME"), Type::NVarchar},
                        {QStringLiteral("PRECISION"), Type::Int},
                        {QStringLiteral("SCALE"), Type::SmallInt},
                        {QStringLiteral("NULLABLE"), Type::SmallInt}},
                       std::move(rows));
}

// The table's rows as the select asks for them: a long column as the server
// sends it, or, where the select casts it to varbinary(max), as its stored
// bytes (the code page's for a text, UTF-16LE for a Unicode text).
inline TdsResult rowsAnswer(const TdsRequest& r, QList<TdsColumn> columns, QList<TdsRow> rows)
{
    using Type = TdsColumn::Type;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        TdsColumn& c = columns[i];
        if (!r.statement.contains(QStringLiteral("cast(cast([%1] as ").arg(c.name)))
            continue;
        const bool wide = c.type == Type::NText || c.type == Type::NVarcharMax;
        c.type = Type::VarbinaryMax;
        for (TdsRow& row : rows) {
            if (row[i].typeId() == QMetaType::QString)
                row[i] = wide ? utf16Bytes(row[i].toString()) : codepage::toBytes(row[i].toString());
        }
    }
    return typedResult(std::move(columns), std::move(rows));
}

} // namespace lv::test
