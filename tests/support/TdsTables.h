#pragma once

#include "TdsListener.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What the listener serves for a table of SQL Server: its catalogue, and
// long texts read plainly or as their stored bytes.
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

// A column as SQL Server's catalogue (sys.columns) lists it: name, type name
// and max_length (-1 for the max kinds, 16 for text, ntext and image).
struct CatalogueColumn {
    QByteArray name;
    QByteArray type;
    QByteArray maxLength;
};

// Whether a request reads a table's columns from the catalogue.
inline bool asksForColumns(const TdsRequest& r) { return r.statement.contains(QStringLiteral("sys.columns")); }

// The catalogue's answer: the columns in their order.
inline TdsResult catalogueAnswer(const QList<CatalogueColumn>& columns)
{
    TdsResult answer{
        QStringLiteral("name"),
        columns.value(0).name,
        TdsResult::Kind::Varchar,
        {{QStringLiteral("type"), columns.value(0).type}, {QStringLiteral("max_length"), columns.value(0).maxLength}}};
    for (const CatalogueColumn& c : columns.mid(1)) {
        answer.laterRows << c.name;
        answer.laterMore << QList<QByteArray>{c.type, c.maxLength};
    }
    return answer;
}

// A result whose first column is a long text: bytes (varbinary(max)) to a
// select that reads it as its stored bytes, else the varchar(max) the
// driver reads as no value past 255 bytes.
inline TdsResult longTextAnswer(const TdsRequest& r, TdsResult result)
{
    const bool asBytes = r.statement.contains(QStringLiteral(" as varbinary(max))"));
    result.kind = asBytes ? TdsResult::Kind::VarbinaryMax : TdsResult::Kind::VarcharMax;
    return result;
}

} // namespace lv::test
