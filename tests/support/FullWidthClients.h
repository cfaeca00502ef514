#pragma once

#include "TdsListener.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// A client table whose character columns are filled to their declared widths
// with accented or non-Latin-1 letters: more UTF-8 bytes than the width, as
// the driver hands a text over. Qt's ODBC plugin read such a value as no
// value once its UTF-8 passed the first buffer the width sized.
namespace lv::test {

// So many letters, each accented and each one byte of Windows-1252.
inline QString accentedLetters(qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += QStringLiteral("áâãàçéêíóôõúÁÂÃÀÇÉÊÍÓÔÕÚ");
    text.truncate(length);
    return text;
}

// A table as both back ends hold it.
struct ClientTable {
    QString name;
    QList<TdsColumn> columns;
    // Each column as the embedded server declares it.
    QStringList declared;
    // Ordered by Codigo; a char or nchar value padded to its width, as SQL
    // Server keeps and sends it.
    QList<TdsRow> rows;

    // The table on the embedded server.
    QString creation() const
    {
        QStringList items;
        for (qsizetype i = 0; i < columns.size(); ++i)
            items << columns.at(i).name + u' ' + declared.at(i);
        return QStringLiteral("create table ") + name + QStringLiteral(" (") + items.join(QStringLiteral(", ")) + u')';
    }
};

// Clientes: guards first (ASCII at full width; "Conceição", which the driver
// read, in the varchar(10)), then the row filled to every width, then a row
// of Nulls.
inline ClientTable fullWidthClients()
{
    using namespace Qt::StringLiterals;
    using Type = TdsColumn::Type;
    const QString ascii = u"Farmacia Sao Joao, Lda. "_s.repeated(11).left(255);
    const QString descricao = u"Farmácia São João, Lda. "_s.repeated(10);  // 270 UTF-8 bytes
    return {
        u"Clientes"_s,
        {{.name = u"Codigo"_s, .type = Type::Varchar, .width = 10},
         {.name = u"Abreviatura"_s, .type = Type::Varchar, .width = 10},
         {.name = u"Descricao"_s, .type = Type::Varchar, .width = 255},
         {.name = u"Zona"_s, .type = Type::Char, .width = 10},
         {.name = u"NomeOriginal"_s, .type = Type::NVarchar, .width = 12},
         {.name = u"Localidade"_s, .type = Type::NChar, .width = 12},
         {.name = u"Observacoes"_s, .type = Type::Text},
         {.name = u"Morada"_s, .type = Type::VarcharMax}},
        {u"varchar (10)"_s, u"varchar (10)"_s, u"varchar (255)"_s, u"char (10)"_s, u"nvarchar (12)"_s,
         u"nchar (12)"_s, u"text"_s, u"text"_s},
        {{u"000001"_s, u"ABCDEFGHIJ"_s, ascii, u"ZONA NORTE"_s, u"Pharmakeio A"_s, u"ATHINA 10431"_s, u"Sem notas"_s,
          u"Rua Direita, 1"_s},
         {u"000002"_s, u"Conceição"_s, u"Conceição"_s, u"Conceição "_s, u"Ωμέγα"_s, u"Αθήνα       "_s, u"Conceição"_s,
          u"Conceição"_s},
         {u"000003"_s, u"çççççççççç"_s, descricao, u"ÁÉÍÓÚÇÃÕÂÊ"_s, u"ΩΣΔΦΨΛΠΘΞΓΒΑ"_s, u"ΑΘΗΝΑ ΠΕΙΡΑΙ"_s,
          accentedLetters(70000), accentedLetters(300)},
         {u"000004"_s, {}, {}, {}, {}, {}, {}, {}}},
    };
}

// Whether a text read is the one stored; when not, where they part, without
// printing 70,000 characters.
inline ::testing::AssertionResult sameText(const QString& read, const QString& stored)
{
    if (read == stored)
        return ::testing::AssertionSuccess();
    qsizetype at = 0;
    while (at < read.size() && at < stored.size() && read[at] == stored[at])
        ++at;
    return ::testing::AssertionFailure() << "read " << read.size() << " characters (null: " << read.isNull()
                                         << ") for " << stored.size() << ", first different at " << at << ": \""
                                         << read.mid(at, 12).toStdString() << "\" for \""
                                         << stored.mid(at, 12).toStdString() << '"';
}

} // namespace lv::test
