#include "platform/db/Dialect.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lv::db {

Sql::Sql(const QString& sqlServerText)
    : sqlServer(sqlServerText), embedded(dialect::embeddedText(sqlServerText))
{
}

Sql::Sql(QString sqlServerText, QString embeddedText)
    : sqlServer(std::move(sqlServerText)), embedded(std::move(embeddedText))
{
}

Sql& Sql::operator+=(const Sql& other)
{
    sqlServer += other.sqlServer;
    embedded += other.embedded;
    return *this;
}

namespace dialect {

namespace {

// Statements whose T-SQL column aliases ("MVazio=''") SQLite reads as
// comparisons: their embedded form is written out in full.
const QHash<QString, QString>& exactTexts()
{
    static const QHash<QString, QString> texts = {
        {u"Select Codigo,Descricao,Modulo,AfectaStk,MVazio='' from TabTipoMov With (NoLock) Where "
         u"(Modulo='FC' or Modulo='ST') and (AfectaSTK='S+' or AfectaSTK='S-')  Order by Codigo"_s,
         u"Select Codigo,Descricao,Modulo,AfectaStk,'' AS MVazio from TabTipoMov Where "
         u"(Modulo='FC' or Modulo='ST') and (AfectaSTK='S+' or AfectaSTK='S-')  Order by Codigo"_s},
        {u"Select Codigo,Descricao,MVazio='',VVazio=' ' from Clientes With (NoLock) Order by Codigo"_s,
         u"Select Codigo,Descricao,'' AS MVazio,' ' AS VVazio from Clientes Order by Codigo"_s},
    };
    return texts;
}

// A name placed inside a quoted literal of a catalogue query.
QString quoted(const QString& name)
{
    QString n = name;
    n.replace(u'\'', u"''"_s);
    return n;
}

} // namespace

QString embeddedText(const QString& sqlServerText)
{
    if (auto it = exactTexts().constFind(sqlServerText); it != exactTexts().cend())
        return *it;

    static const QRegularExpression hint(u"\\s+with\\s*\\(\\s*nolock\\s*\\)"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression isNull(u"\\bIsNull\\s*\\("_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression len(u"\\bLen\\s*\\("_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression getDate(u"\\bGetDate\\s*\\(\\s*\\)"_s, QRegularExpression::CaseInsensitiveOption);

    QString text = sqlServerText;
    if (!text.contains(u'(')) // nothing to rewrite: every rule has a parenthesis
        return text;
    text.replace(hint, QString());
    text.replace(isNull, u"COALESCE("_s);
    text.replace(len, u"length("_s);
    text.replace(getDate, u"datetime('now','localtime')"_s);
    return text;
}

Sql createTable(const QString& table)
{
    return {u" create table "_s + table + u" ( NumRegisto numeric (18,0) identity (1,1) not null )"_s,
            u" create table "_s + table + u" ( NumRegisto integer primary key autoincrement not null )"_s};
}

Sql addColumn(const QString& table, const QString& column, const QString& typeText)
{
    const QString sqlServer = u" alter table "_s + table + u" add "_s + column + u' ' + typeText;
    // Text compares without regard to case, as on the company databases' collation.
    const QString type = typeText.trimmed().toLower();
    const bool isText = type.startsWith(u"varchar"_s) || type.startsWith(u"char"_s) || type.startsWith(u"text"_s)
                        || type.startsWith(u"nvarchar"_s);
    return {sqlServer, isText ? sqlServer + u" collate nocase"_s : sqlServer};
}

Sql createIndex(const QString& index, const QString& table, const QString& columns, bool unique)
{
    const QString head = unique ? u"CREATE UNIQUE INDEX ["_s : u"CREATE INDEX ["_s;
    // Index names are per table on SQL Server but per database in SQLite.
    return {head + index + u"] on [dbo].["_s + table + u"] ( "_s + columns + u" ) ON [PRIMARY]"_s,
            head + table + u"__"_s + index + u"] on ["_s + table + u"] ( "_s + columns + u" )"_s};
}

Sql tableExists(const QString& table)
{
    return {u"sp_tables @table_name = '"_s + quoted(table) + u"'"_s,
            u"select name from sqlite_master where type = 'table' and name = '"_s + quoted(table)
                + u"' collate nocase"_s};
}

Sql columnExists(const QString& table, const QString& column)
{
    return {u"sp_columns @table_name = '"_s + quoted(table) + u"',@COLUMN_NAME='"_s + quoted(column) + u"'"_s,
            u"select name from pragma_table_info('"_s + quoted(table) + u"') where name = '"_s + quoted(column)
                + u"' collate nocase"_s};
}

bool isPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 128 || (name.front() >= u'0' && name.front() <= u'9'))
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

Sql quoteName(const QString& name)
{
    QString bracketed = name;
    bracketed.replace(u']', u"]]"_s);
    QString doubleQuoted = name;
    doubleQuoted.replace(u'"', u"\"\""_s);
    return {u'[' + bracketed + u']', u'"' + doubleQuoted + u'"'};
}

Sql createVendedoresZqv()
{
    return {u"CREATE TABLE [VendedoresZQV] ([NumRegisto] [numeric](18, 0) IDENTITY (1, 1) NOT NULL ,"
            u"[CodigoEmpresa] [varchar] (4)  NULL ,[ZQV] [varchar] (4) NULL ,[ZQV_Sede] [varchar] (4) NULL ,"
            u"CONSTRAINT [PK_VendedoresZQV] PRIMARY KEY  CLUSTERED ([NumRegisto])  ON [PRIMARY]) ON [PRIMARY]"_s,
            u"CREATE TABLE [VendedoresZQV] ([NumRegisto] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
            u"[CodigoEmpresa] varchar (4) NULL COLLATE NOCASE,[ZQV] varchar (4) NULL,[ZQV_Sede] varchar (4) NULL)"_s};
}

Sql companyDatabases()
{
    return {u"Select Name from SysDataBases where Name like 'Mestrano%' and Len(Name)=12"_s,
            u"Select name AS Name from sysdatabases where name like 'Mestrano%' and length(name)=12"_s};
}

Sql serverDate()
{
    return {u"Convert(varchar(10),GetDate(),120)"_s, u"strftime('%Y-%m-%d','now','localtime')"_s};
}

Sql serverTime()
{
    return {u"Substring(Convert(varchar(19),GetDate(),120),12,8)"_s, u"strftime('%H:%M:%S','now','localtime')"_s};
}

} // namespace dialect
} // namespace lv::db
