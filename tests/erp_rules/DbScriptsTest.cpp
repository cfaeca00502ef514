#include "DbUtilitiesTestSupport.h"

#include "erp_rules/Catalogue.h"
#include "erp_rules/PelkErp.h"
#include "pelk/Pelk.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;
using lv::catalogue::Column;
using lv::catalogue::Index;

namespace lv::test {
namespace {

// Builds one catalogue row. The flag before nullable is true only when scale is not a null
// QString, so leaving the scale out marks the row as having no scale.
Column col(const QString& name, const QString& type, const QString& precision, bool nullable,
           const QString& scale = QString())
{
    return {name, type, precision, scale, !scale.isNull(), nullable};
}

// The SQL Server texts, from the catalogue rows sp_columns gives.
TEST(CreationScript, FollowsTheCatalogueRowsAsTheServerListsThem)
{
    // In the first expected text, the identity numeric() becomes [numeric](18, 0) IDENTITY (1, 1)
    // NOT NULL. nvarchar is written as varchar and ntext as text, and decimal loses its size. A
    // numeric with no scale (Qtd) gets (12,4). A non-nullable column gets no NULL keyword at all,
    // and the key constraint is named PRK_ plus the table name.
    const struct {
        const char* what;
        QList<Column> columns;
        QString expected;
    } cases[] = {
        {"sizes, nullability and renamed types",
         {col(u"NumRegisto"_s, u"numeric() identity"_s, u"18"_s, false, u"0"_s),
          col(u"Nome"_s, u"varchar"_s, u"50"_s, false), col(u"Obs"_s, u"varchar"_s, u"50"_s, true),
          col(u"Texto"_s, u"nvarchar"_s, u"30"_s, true), col(u"Nota"_s, u"ntext"_s, u"1073741823"_s, true),
          col(u"Valor"_s, u"decimal"_s, u"10"_s, true, u"2"_s), col(u"Preco"_s, u"numeric"_s, u"18"_s, true, u"4"_s),
          col(u"Qtd"_s, u"numeric"_s, u"12"_s, true), col(u"Sigla"_s, u"char"_s, u"3"_s, false),
          col(u"Data"_s, u"datetime"_s, u"23"_s, true, u"3"_s)},
         u"CREATE TABLE [Artigos] ([NumRegisto] [numeric](18, 0) IDENTITY (1, 1) NOT NULL ,[Nome]  [varchar]  (50) "
         u",[Obs]  [varchar]  (50) NULL ,[Texto]  [varchar]  (30) NULL ,[Nota]  [text] NULL ,[Valor]  [decimal] NULL "
         u",[Preco]  [numeric]  (18,4) NULL ,[Qtd]  [numeric]  (12,4) NULL ,[Sigla]  [char]  (3) ,[Data]  [datetime] "
         u"NULL  , CONSTRAINT [PRK_Artigos] PRIMARY KEY  NONCLUSTERED ([NumRegisto])  ON [PRIMARY]) ON [PRIMARY]"_s},
        {"no row-number column: NumRegisto is added",
         {col(u"Codigo"_s, u"varchar"_s, u"10"_s, true)},
         u"CREATE TABLE [Artigos] ([NumRegisto] [numeric](18, 0) IDENTITY (1, 1) NOT NULL ,[Codigo]  [varchar]  (10) "
         u"NULL  , CONSTRAINT [PRK_Artigos] PRIMARY KEY  NONCLUSTERED ([NumRegisto])  ON [PRIMARY]) ON [PRIMARY]"_s},
        {"two row-number columns: the later one, respelled, is the identity",
         {col(u"id"_s, u"int"_s, u"10"_s, false), col(u"x"_s, u"int"_s, u"10"_s, true),
          col(u"NUMREGSITO"_s, u"int"_s, u"10"_s, false)},
         u"CREATE TABLE [Artigos] ([NumRegsito] [numeric](18, 0) IDENTITY (1, 1) NOT NULL ,[x]  [int] NULL  , "
         u"CONSTRAINT [PRK_Artigos] PRIMARY KEY  NONCLUSTERED ([NumRegsito])  ON [PRIMARY]) ON [PRIMARY]"_s},
        {"no columns", {}, QString()},
    };
    // In the third case neither id nor NUMREGSITO appears as an ordinary column, and a single
    // identity NumRegsito stands first. An empty column list is expected to give an empty
    // sqlServer text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(catalogue::creationScript(u"Artigos"_s, c.columns).sqlServer, c.expected);
    }
}

TEST(IndexScript, SkipsThePrimaryKeyAndWritesTheOthersInOrder)
{
    // The description text decides each statement. The entry containing "primary key" is left out,
    // and lower-case "unique" gives Create  UNIQUE INDEX. The upper-case UNIQUE of IX_Upper and
    // the clustered flag of IX_Num both give a plain Create INDEX. Column lists are split on
    // commas and trimmed, so " NumRegisto, Codigo " becomes ( [NumRegisto] ,[Codigo]).
    const QList<Index> indexes = {
        {u"PRK_Artigos"_s, u"NumRegisto"_s, u"nonclustered, unique, primary key located on PRIMARY"_s},
        {u"IX_Nome"_s, u"Codigo, Nome"_s, u"nonclustered, unique located on PRIMARY"_s},
        {u"IX_Num"_s, u" NumRegisto, Codigo "_s, u"clustered located on PRIMARY"_s},
        {u"IX_Upper"_s, u"Nome"_s, u"nonclustered, UNIQUE located on PRIMARY"_s},
    };
    // scripted is in-out: ";" plus the name of each written index is appended after the seed, in
    // list order, and nothing is added for the skipped key.
    QString scripted = u";IX_Antes"_s;
    EXPECT_EQ(catalogue::indexScript(u"Artigos"_s, indexes, scripted).sqlServer,
              u"Create  UNIQUE INDEX [IX_Nome] ON [dbo].[Artigos] ( [Codigo] ,[Nome])  ON [PRIMARY] \r\n"
              u"Create INDEX [IX_Num] ON [dbo].[Artigos] ( [NumRegisto] ,[Codigo])  ON [PRIMARY] \r\n"
              u"Create INDEX [IX_Upper] ON [dbo].[Artigos] ( [Nome] )  ON [PRIMARY] \r\n"_s);
    EXPECT_EQ(scripted, u";IX_Antes;IX_Nome;IX_Num;IX_Upper"_s);

    // With only the primary-key entry, the script is empty and the scripted string is left as it
    // was.
    QString untouched = u";x"_s;
    EXPECT_EQ(catalogue::indexScript(u"Artigos"_s, {indexes.first()}, untouched).sqlServer, QString());
    EXPECT_EQ(untouched, u";x"_s);
}

class Scripts : public DbUtilitiesTest {
protected:
    void SetUp() override
    {
        DbUtilitiesTest::SetUp();
        // Tipos declares each type whose spelling the scripts keep or change, two ordinary
        // indexes, and a third index, Tipos_Num, over NumRegisto alone. Simples has no row-number
        // column and no index.
        run(QStringList{
            u"create table Tipos (NumRegisto integer primary key autoincrement, C char (3) not null, "
            u"V varchar (50) null, NV nvarchar (30) null, NT ntext null, T text null, N numeric (18,2) null, "
            u"D decimal (10,3) null, NC nchar (4) null, I int null, DT datetime null)"_s,
            u"create unique index Tipos_CV on Tipos (C, V)"_s,
            u"create index Tipos_I on Tipos (I)"_s,
            u"create index Tipos_Num on Tipos (NumRegisto)"_s,
            u"create table Simples (Codigo varchar (10) not null)"_s,
        });
    }

    // name|declared type|not null of each column.
    QStringList shape(db::Connection& on, const QString& table)
    {
        // lower(replace(type, ' ', '')) normalises the declared type, so "char (3)" compares as
        // char(3). notnull comes back as 0 or 1, and ordering by cid keeps the declaration order.
        return rows(u"select name, lower(replace(type, ' ', '')), \"notnull\" from pragma_table_info('"_s + table
                        + u"') order by cid"_s,
                    &on);
    }
};

// Run on an empty database of the same backend, the scripts make the table again.
TEST_F(Scripts, TheScriptsRebuildTheTableOnAnEmptyDatabase)
{
    const QString table = gPelk().GetScripTABELA_str(company, u"Tipos"_s);
    QString scripted = u";antes"_s;
    const QString indexes = gPelk().GetScripINDEXADOS_str(company, u"Tipos"_s, scripted);
    // Tipos_Num, over the row number alone, is not among the reported names, so only two index
    // statements are expected below.
    EXPECT_EQ(scripted, u";antes;Tipos_CV;Tipos_I"_s);

    db::Connection empty;
    ASSERT_TRUE(openEmpty(empty));
    ASSERT_TRUE(empty.execute(db::Sql(table, table))) << table.toStdString();
    // Index statements end with \r\n each; SkipEmptyParts drops the empty piece after the last
    // terminator.
    const QStringList statements = indexes.split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(statements.size(), 2);
    for (const QString& s : statements)
        ASSERT_TRUE(empty.execute(db::Sql(s, s))) << s.toStdString();

    // The rebuilt types follow the scripts: nvarchar and ntext come back as varchar(30) and text,
    // and decimal and nchar lose their sizes. C no longer reads as not null, while NumRegisto
    // stays integer and not null.
    EXPECT_EQ(shape(empty, u"Tipos"_s),
              (QStringList{u"NumRegisto|integer|1"_s, u"C|char(3)|0"_s, u"V|varchar(50)|0"_s, u"NV|varchar(30)|0"_s,
                           u"NT|text|0"_s, u"T|text|0"_s, u"N|numeric(18,2)|0"_s, u"D|decimal|0"_s, u"NC|nchar|0"_s,
                           u"I|int|0"_s, u"DT|datetime|0"_s}));
    // origin='c' keeps only indexes made by CREATE INDEX, leaving out those SQLite makes itself
    // for keys. The unique flag of Tipos_CV comes through.
    EXPECT_EQ(rows(u"select name, \"unique\" from pragma_index_list('Tipos') where origin='c' order by name"_s, &empty),
              (QStringList{u"Tipos_CV|1"_s, u"Tipos_I|0"_s}));
    EXPECT_EQ(rows(u"select name from pragma_index_info('Tipos_CV') order by seqno"_s, &empty),
              (QStringList{u"C"_s, u"V"_s}));
    // The row number is the identity again.
    ASSERT_TRUE(empty.execute(db::Sql(u"insert into Tipos (C) values ('a')"_s, u"insert into Tipos (C) values ('a')"_s)));
    // The first insert into the fresh table gets row number 1 without naming NumRegisto, so the
    // database fills it again.
    EXPECT_EQ(rows(u"select NumRegisto, C from Tipos"_s, &empty), QStringList{u"1|a"_s});
}

TEST_F(Scripts, UnknownTablesAndTablesWithoutIndexes)
{
    // An unknown table, or a name carrying further SQL text, gives an empty table script rather
    // than an error.
    EXPECT_EQ(gPelk().GetScripTABELA_str(company, u"Nada"_s), QString());
    EXPECT_EQ(gPelk().GetScripTABELA_str(company, u"Tipos; drop table Tipos"_s), QString());
    // Simples had no row-number column, so the embedded script puts NumRegisto first as integer
    // PRIMARY KEY AUTOINCREMENT. The not-null Codigo is written with no NULL keyword.
    EXPECT_TRUE(gPelk().GetScripTABELA_str(company, u"Simples"_s).startsWith(
        u"CREATE TABLE [Simples] ([NumRegisto] integer PRIMARY KEY AUTOINCREMENT NOT NULL ,[Codigo]  varchar  (10) )"_s));

    QString scripted = u";x"_s;
    EXPECT_EQ(gPelk().GetScripINDEXADOS_str(company, u"Simples"_s, scripted), QString());
    EXPECT_EQ(scripted, u";x"_s);
    // Unlike the table script, the index script of an unknown table throws RaisedError. The table
    // script also throws on a connection that was never opened.
    EXPECT_THROW((void)gPelk().GetScripINDEXADOS_str(company, u"Nada"_s), RaisedError);
    db::Connection closed;
    EXPECT_THROW((void)gPelk().GetScripTABELA_str(closed, u"Tipos"_s), RaisedError);
}

TEST_F(Scripts, TemporaryTablesHoldTheRowNumberAlone)
{
    // The temporary table is named [##Trabalho] and starts with NumRegisto only, so the test adds
    // Nome itself. Inserted rows are then numbered from 1.
    EXPECT_TRUE(gPelk().Cria_Tabela_Temporaria(company, u"Trabalho"_s));
    run(u"alter table [##Trabalho] add Nome varchar (10) null"_s);
    run(u"insert into [##Trabalho] (Nome) values ('a'), ('b')"_s);
    EXPECT_EQ(rows(u"select NumRegisto, Nome from [##Trabalho]"_s), (QStringList{u"1|a"_s, u"2|b"_s}));
    // Creating the same name a second time, a name with a bracket and further SQL, or any name on
    // a closed connection returns false rather than throwing.
    EXPECT_FALSE(gPelk().Cria_Tabela_Temporaria(company, u"Trabalho"_s));
    EXPECT_FALSE(gPelk().Cria_Tabela_Temporaria(company, u"x] (a int); drop table Tipos; --"_s));
    db::Connection closed;
    EXPECT_FALSE(gPelk().Cria_Tabela_Temporaria(closed, u"Outra"_s));
}

TEST_F(Scripts, NextCodeAddsOneToTheGreatestValue)
{
    // Codigos has a numeric column, a text column whose values order differently as text and as
    // numbers, and an all-null column. Letras holds texts with leading spaces and trailing
    // letters.
    run(QStringList{
        u"create table Codigos (NumRegisto integer primary key autoincrement, Num numeric (18,0) null, "
        u"Texto varchar (10) null, Vazio numeric (18,0) null)"_s,
        u"insert into Codigos (Num, Texto) values (41, '9'), (7, '10'), (null, null)"_s,
        u"create table Letras (NumRegisto integer primary key autoincrement, Codigo varchar (10))"_s,
        u"insert into Letras (Codigo) values ('  3'), (' 12.5x')"_s,
    });
    const struct {
        const char* what;
        QString table;
        QString column;
        QString expected;
    } cases[] = {
        {"numeric column", u"Codigos"_s, u"Num"_s, u"42"_s},
        {"a text column's greatest text, not number", u"Codigos"_s, u"Texto"_s, u"10"_s},
        {"an empty numeric column gives the first code", u"Codigos"_s, u"Vazio"_s, u"1"_s},
        {"the leading number of a text", u"Letras"_s, u"Codigo"_s, u"13.5"_s},
        {"the default column name Codigo", u"Letras"_s, QString(), u"13.5"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString next = c.column.isNull() ? gPelk().GetProximoCodigo(company, c.table)
                                               : gPelk().GetProximoCodigo(company, c.table, c.column);
        EXPECT_EQ(next, c.expected);
    }
    // When the greatest text has no leading number, or the table has no rows, the next code is 1.
    run(u"update Letras set Codigo='ABC'"_s);
    EXPECT_EQ(gPelk().GetProximoCodigo(company, u"Letras"_s), u"1"_s);
    run(u"delete from Letras"_s);
    EXPECT_EQ(gPelk().GetProximoCodigo(company, u"Letras"_s), u"1"_s);
    // An unknown table, or a column name carrying further SQL text, throws RaisedError instead of
    // giving a code.
    EXPECT_THROW((void)gPelk().GetProximoCodigo(company, u"Nada"_s), RaisedError);
    EXPECT_THROW((void)gPelk().GetProximoCodigo(company, u"Letras"_s, u"Codigo) from Letras; --"_s), RaisedError);
}

TEST_F(Scripts, DisplayDateItemShowsAStoredDateTheWayUsersReadIt)
{
    // alias is in-out: an empty one is filled with MData, which is also used as the AS name.
    QString alias;
    // substr rearranges a year-month-day text: characters 9-10 give the day, 6-7 the month and 1-4
    // the year, joined by '-'.
    EXPECT_EQ(gPelk().Select_Retorna_GData(u"Data"_s, alias).toString(),
              u"substr(Data,9,2) || '-' || substr(Data,6,2) || '-' || substr(Data,1,4) AS MData"_s);
    EXPECT_EQ(alias, u"MData"_s);
    run(QStringList{u"create table Datas (NumRegisto integer primary key autoincrement, Data varchar (10))"_s,
                    u"insert into Datas (Data) values ('2026-03-07')"_s});
    const QString select = u"select "_s + gPelk().Select_Retorna_GData(u"Data"_s, alias).toString()
                           + u" from Datas"_s;
    EXPECT_EQ(rows(select), QStringList{u"07-03-2026"_s});
    // A non-empty alias is kept as given and used in the AS clause.
    QString other = u"Mostrada"_s;
    EXPECT_TRUE(gPelk().Select_Retorna_GData(u"Data"_s, other).toString().endsWith(u" AS Mostrada"_s));
    // A column argument carrying further SQL text gives an empty expression.
    EXPECT_EQ(gPelk().Select_Retorna_GData(u"Data,1,4) from x; --"_s).toString(), QString());
}

} // namespace
} // namespace lv::test
