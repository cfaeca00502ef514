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
        // A client's surcharge percentage.
        {u"Select MTaxa=IsNull(TaxaAgravamento,0) from Clientes With (NoLock) where Codigo=?"_s,
         u"Select COALESCE(TaxaAgravamento,0) AS MTaxa from Clientes where Codigo=?"_s},
        // Quantities of delivery notes asked for and satisfied.
        {u"Select  TotalSatisfeito=sum(QuantNormal) from MovClienteGuias with (NoLock) where Codigo=? and "
         u"NumOrdemGuias=? and TipoGuia=? and NumGuia=? and DataGuia=?"_s,
         u"Select sum(QuantNormal) AS TotalSatisfeito from MovClienteGuias where Codigo=? and "
         u"NumOrdemGuias=? and TipoGuia=? and NumGuia=? and DataGuia=?"_s},
        {u"Select  TotalPedido=sum(QuantNormal) from MovProduto with (NoLock) where Tipo=? and Numero=? and Data=?"_s,
         u"Select sum(QuantNormal) AS TotalPedido from MovProduto where Tipo=? and Numero=? and Data=?"_s},
        {u"Select  TotalSatisfeito=sum(QuantNormal) from MovClienteGuias with (NoLock) where TipoGuia=? and "
         u"NumGuia=? and DataGuia=?"_s,
         u"Select sum(QuantNormal) AS TotalSatisfeito from MovClienteGuias where TipoGuia=? and NumGuia=? and "
         u"DataGuia=?"_s},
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

Sql insertRow(const QString& table, const QStringList& columns)
{
    Sql text = Sql(u"insert into "_s, u"insert into "_s) + quoteName(table) + Sql(u" ("_s, u" ("_s);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            text += Sql(u","_s, u","_s);
        text += quoteName(columns[i]);
    }
    QString markers;
    for (qsizetype i = 0; i < columns.size(); ++i)
        markers += i == 0 ? u"?"_s : u",?"_s;
    const QString tail = u") values ("_s + markers + u')';
    return text + Sql(tail, tail);
}

Sql createVendedoresZqv()
{
    return {u"CREATE TABLE [VendedoresZQV] ([NumRegisto] [numeric](18, 0) IDENTITY (1, 1) NOT NULL ,"
            u"[CodigoEmpresa] [varchar] (4)  NULL ,[ZQV] [varchar] (4) NULL ,[ZQV_Sede] [varchar] (4) NULL ,"
            u"CONSTRAINT [PK_VendedoresZQV] PRIMARY KEY  CLUSTERED ([NumRegisto])  ON [PRIMARY]) ON [PRIMARY]"_s,
            u"CREATE TABLE [VendedoresZQV] ([NumRegisto] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,"
            u"[CodigoEmpresa] varchar (4) NULL COLLATE NOCASE,[ZQV] varchar (4) NULL,[ZQV_Sede] varchar (4) NULL)"_s};
}

const QList<std::pair<QString, QString>>& vendedoresZqvAddedColumns()
{
    static const QList<std::pair<QString, QString>> columns{
        {u"Server"_s, u" varchar (50) NULL"_s},
        {u"Login"_s, u" varchar (50) NULL"_s},
        {u"Password"_s, u" varchar (50) NULL"_s},
    };
    return columns;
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

Sql countRows(const QString& table, const QString& column, bool distinct)
{
    const Sql t = quoteName(table);
    const Sql c = quoteName(column);
    const QString d = distinct ? u" Distinct "_s : QString();
    return {u"Select TotReg=Count("_s + d + t.sqlServer + u'.' + c.sqlServer + u") from "_s + t.sqlServer
                + u" with (nolock) "_s,
            u"Select Count("_s + d + t.embedded + u'.' + c.embedded + u") AS TotReg from "_s + t.embedded + u' '};
}

Sql positiveRowFilter(const QString& table, const QString& column)
{
    const Sql t = quoteName(table);
    const Sql c = quoteName(column);
    return {u" where "_s + t.sqlServer + u'.' + c.sqlServer + u">0 "_s,
            u" where "_s + t.embedded + u'.' + c.embedded + u">0 "_s};
}

Sql tableColumns(const QString& table)
{
    return {u"sp_columns "_s + quoteName(table).sqlServer,
            u"select name, type, \"notnull\", pk from pragma_table_info('"_s + quoted(table) + u"')"_s};
}

Sql tableIndexes(const QString& table)
{
    // Only the indexes made by a create statement: the others belong to the
    // table's own constraints and are made by its creation script.
    return {u"sp_helpindex "_s + quoteName(table).sqlServer,
            u"select name, \"unique\" from pragma_index_list('"_s + quoted(table)
                + u"') where origin = 'c' order by name"_s};
}

Sql indexColumns(const QString& index)
{
    return {QString(), u"select name from pragma_index_info('"_s + quoted(index) + u"') order by seqno"_s};
}

namespace {
// A name inside the brackets of a script: "]" doubled, so a name the catalogue
// gives cannot end its brackets early.
QString inBrackets(const QString& name)
{
    QString n = name;
    return n.replace(u']', u"]]"_s);
}
} // namespace

Sql createTableScript(const QString& tableName, const QString& identityName, const QList<ScriptColumn>& columns)
{
    const QString table = inBrackets(tableName);
    const QString identity = inBrackets(identityName);
    QString sqlServer = u"CREATE TABLE ["_s + table + u"] (["_s + identity
                        + u"] [numeric](18, 0) IDENTITY (1, 1) NOT NULL "_s;
    QString embedded = u"CREATE TABLE ["_s + table + u"] (["_s + identity
                       + u"] integer PRIMARY KEY AUTOINCREMENT NOT NULL "_s;
    for (const ScriptColumn& c : columns) {
        const QString null = c.nullable ? u"NULL "_s : QString();
        const QString name = inBrackets(c.name);
        sqlServer += u",["_s + name + u"]  ["_s + inBrackets(c.type) + u"] "_s + c.size + null;
        // SQLite keeps a bracketed type name as part of its declared type.
        embedded += u",["_s + name + u"]  "_s + c.type + u' ' + c.size + null;
    }
    sqlServer += u" , CONSTRAINT [PRK_"_s + table + u"] PRIMARY KEY  NONCLUSTERED (["_s + identity
                 + u"])  ON [PRIMARY]) ON [PRIMARY]"_s;
    embedded += u')';
    return {sqlServer, embedded};
}

Sql createIndexScript(const QString& indexName, const QString& tableName, const QStringList& keys, bool unique)
{
    const QString index = inBrackets(indexName);
    const QString table = inBrackets(tableName);
    QString keyList;
    for (qsizetype i = 0; i < keys.size(); ++i)
        keyList += i == 0 ? u'[' + inBrackets(keys[i]) + u"] "_s : u",["_s + inBrackets(keys[i]) + u']';
    const QString head = unique ? u"Create  UNIQUE INDEX ["_s : u"Create INDEX ["_s;
    return {head + index + u"] ON [dbo].["_s + table + u"] ( "_s + keyList + u") "_s + u" ON [PRIMARY] \r\n"_s,
            head + index + u"] ON ["_s + table + u"] ( "_s + keyList + u") "_s + u" \r\n"_s};
}

Sql createGlobalTemporaryTable(const QString& table)
{
    return {u"CREATE TABLE [##"_s + table + u"] ([NumRegisto] [numeric](18, 0) IDENTITY (1, 1) NOT NULL ,"_s
                + u"CONSTRAINT [PRK_"_s + table + u"] PRIMARY KEY  NONCLUSTERED([NumRegisto])  ON [PRIMARY]) ON [PRIMARY]"_s,
            u"CREATE TEMP TABLE [##"_s + table + u"] ([NumRegisto] integer PRIMARY KEY AUTOINCREMENT NOT NULL)"_s};
}

Sql greatestValue(const QString& table, const QString& column)
{
    const Sql t = quoteName(table);
    const Sql c = quoteName(column);
    return {u"Select MReturn=Max("_s + c.sqlServer + u") from "_s + t.sqlServer + u" With (NoLock) "_s,
            u"Select Max("_s + c.embedded + u") AS MReturn from "_s + t.embedded + u' '};
}

Sql copyRow(const QString& destination, const QStringList& columns, const QString& source,
            const QString& keyColumn)
{
    QStringList serverNames;
    QStringList embeddedNames;
    for (const QString& c : columns) {
        const Sql q = quoteName(c);
        serverNames << q.sqlServer;
        embeddedNames << q.embedded;
    }
    const Sql d = quoteName(destination);
    const Sql s = quoteName(source);
    const Sql k = quoteName(keyColumn);
    const QString sList = serverNames.join(u',');
    const QString eList = embeddedNames.join(u',');
    return {u"Insert Into "_s + d.sqlServer + u" ("_s + sList + u") (Select "_s + sList + u" From "_s
                + s.sqlServer + u" Where "_s + k.sqlServer
                + u"=?)  ; SELECT NumRegistoRET=CAST(SCOPE_IDENTITY() AS int)"_s,
            u"Insert Into "_s + d.embedded + u" ("_s + eList + u") Select "_s + eList + u" From "_s + s.embedded
                + u" Where "_s + k.embedded + u"=?"_s};
}

Sql copyShape(const QString& table)
{
    return {QString(), u"select * from "_s + quoteName(table).embedded + u" where 0"_s};
}

Sql barcodeCreationLock()
{
    return {u"DECLARE @Concedido int; EXEC @Concedido = sp_getapplock @Resource = 'LUMIVART_CodigoBarras', "
            u"@LockMode = 'Exclusive', @LockOwner = 'Transaction'; "
            u"IF @Concedido < 0 RAISERROR ('sp_getapplock LUMIVART_CodigoBarras: %d', 16, 1, @Concedido)"_s,
            QString()};
}

Sql serverDateTime()
{
    return {u"Select MDataSys=GetDate()"_s, u"Select strftime('%Y-%m-%dT%H:%M:%f','now','localtime') AS MDataSys"_s};
}

Sql dateTimeLiteral(const QDateTime& value)
{
    const QString text = value.toString(u"yyyy-MM-ddTHH:mm:ss"_s);
    return {u" Convert(DateTime,'"_s + text + u"') "_s, u" datetime('"_s + text + u"') "_s};
}

Sql displayDate(const QString& column, const QString& alias)
{
    return {alias + u"=Substring("_s + column + u",9,2) + '-' + Substring("_s + column + u",6,2) + '-' + Substring("_s
                + column + u",1,4)"_s,
            u"substr("_s + column + u",9,2) || '-' || substr("_s + column + u",6,2) || '-' || substr("_s + column
                + u",1,4) AS "_s + alias};
}

Sql firstRowOnly(const QString& rest)
{
    return {u"Select Top 1 "_s + rest, embeddedText(u"Select "_s + rest) + u" limit 1"_s};
}

Sql rowKeyCandidates()
{
    return {u"select c.name, case when i.is_primary_key=1 then 0 else 1 end as Tipo, i.index_id, c.is_nullable, "
            u"k.key_ordinal from sys.indexes i "
            u"join sys.index_columns k on k.object_id=i.object_id and k.index_id=i.index_id and k.key_ordinal>0 "
            u"join sys.columns c on c.object_id=k.object_id and c.column_id=k.column_id "
            u"where i.object_id=object_id(?) and i.is_unique=1 and i.has_filter=0 and i.is_disabled=0 "
            u"and i.is_hypothetical=0 "
            u"union all select c.name, 2, 0, c.is_nullable, 1 from sys.columns c "
            u"where c.object_id=object_id(?) and c.is_identity=1 "
            u"order by Tipo, index_id, key_ordinal"_s,
            QString()};
}

namespace {

QString joinedNames(const QStringList& columns, const QString& each, const QString& separator)
{
    QStringList parts;
    for (const QString& column : columns)
        parts << each.arg(quoteName(column).sqlServer);
    return parts.join(separator);
}

} // namespace

QString freeRowIdName(const QStringList& columns)
{
    for (const QString& name : {u"rowid"_s, u"oid"_s, u"_rowid_"_s}) {
        if (!columns.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

Sql rowIdTakers()
{
    // Only the one table's catalogue is read: pragma_table_list would go
    // through every table of the database. A WITHOUT ROWID table is the one
    // whose primary key index holds no row id. The pragmas find a name in temp
    // before main, as a statement does.
    return {QString(),
            u"select exists (select 1 from pragma_index_list(?) l where l.origin='pk' "
            u"and not exists (select 1 from pragma_index_xinfo(l.name) x where x.cid=-1)), c.name "
            u"from (select 1 from pragma_table_info(?) limit 1) t "
            u"left join pragma_table_info(?) c on lower(c.name) in ('rowid','oid','_rowid_')"_s};
}

Sql tableSchema()
{
    // SQLite finds a name in temp before main, as a statement does. Each
    // schema's catalogue of the one table is read (pragma_table_list would go
    // through every table).
    return {QString(), u"select 'temp' where exists (select 1 from pragma_table_info(?, 'temp')) union all "
                       u"select 'main' where exists (select 1 from pragma_table_info(?, 'main')) limit 1"_s};
}

namespace {

// SQL Server's table hint that keeps the rows a read gives locked for update
// until the transaction ends.
QString heldRows(bool held)
{
    return held ? u" with (updlock, holdlock)"_s : QString();
}

} // namespace

Sql firstRowKey(const QString& table, const QStringList& keyColumns, const QString& where, bool held)
{
    const Sql t = quoteName(table);
    const QString keys = joinedNames(keyColumns, u"%1"_s, u","_s);
    const QString rowId = keyColumns.value(0);
    return {u"select top (1) "_s + keys + u" from "_s + t.sqlServer + heldRows(held) + where + u" order by "_s + keys,
            u"select "_s + rowId + u" from "_s + t.embedded + where + u" order by "_s + rowId + u" limit 1"_s};
}

Sql firstRowUpdate(const QString& table, const QString& column, const QString& rowIdName, const QString& where)
{
    const QString pin = firstRowKey(table, {rowIdName}, where).embedded;
    return {QString(), u"update "_s + quoteName(table).embedded + u" set "_s + quoteName(column).embedded
                           + u"=? where not exists (select 1 from pragma_table_info(?) where name=? collate nocase) "
                             u"and "_s
                           + rowIdName + u"=("_s + pin + u")"_s};
}

Sql firstRowInPlace(const QString& table, const QString& column, const QString& rowIdName, const QString& where)
{
    const QString c = quoteName(column).embedded;
    return {QString(), u"select "_s + rowIdName + u", typeof("_s + c + u"), length("_s + c + u") from "_s
                           + quoteName(table).embedded + where + u" order by "_s + rowIdName + u" limit 1"_s};
}

Sql rowKeys(const QString& table, const QStringList& keyColumns)
{
    const Sql t = quoteName(table);
    return {u"select "_s + joinedNames(keyColumns, u"%1"_s, u","_s) + u" from "_s + t.sqlServer,
            u"select "_s + keyColumns.value(0) + u" from "_s + t.embedded};
}

Sql rowsUpToTwo(const QString& table, const QString& where, bool held)
{
    const Sql t = quoteName(table);
    return {u"select count(*) from (select top (2) 1 as Um from "_s + t.sqlServer + heldRows(held) + where
                + u") as Primeiros"_s,
            u"select count(*) from (select 1 from "_s + t.embedded + where + u" limit 2)"_s};
}

Sql rowKeyCondition(const QStringList& keyColumns)
{
    return {joinedNames(keyColumns, u"%1=?"_s, u" and "_s), keyColumns.value(0) + u"=?"_s};
}

Sql rowBatchKey(const QString& rowNumberColumn, const QString& rowIdName)
{
    return {rowNumberColumn.isEmpty() ? QString() : quoteName(rowNumberColumn).sqlServer, rowIdName};
}

} // namespace dialect
} // namespace lv::db
