#include "platform/db/Dialect.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

// The SQL Server texts are the ones the company databases have always received.
TEST(Dialect, SqlServerTextsAreTheEstablishedOnes)
{
    const struct {
        Sql sql;
        QString expected;
    } cases[] = {
        {dialect::createTable(u"LUMIVART_Log"_s),
         u" create table LUMIVART_Log ( NumRegisto numeric (18,0) identity (1,1) not null )"_s},
        {dialect::addColumn(u"LUMIVART_Produtos"_s, u"Patamar"_s, u" varchar (20) null"_s),
         u" alter table LUMIVART_Produtos add Patamar  varchar (20) null"_s},
        {dialect::createIndex(u"IDX_CodigoProduto_C4"_s, u"LUMIVART_TransaProdutos"_s, u"C4"_s, false),
         u"CREATE INDEX [IDX_CodigoProduto_C4] on [dbo].[LUMIVART_TransaProdutos] ( C4 ) ON [PRIMARY]"_s},
        {dialect::createIndex(u"IDX_CodigoInterno"_s, u"LUMIVART_Equivalencias"_s, u"CodigoInterno"_s, true),
         u"CREATE UNIQUE INDEX [IDX_CodigoInterno] on [dbo].[LUMIVART_Equivalencias] ( CodigoInterno ) ON [PRIMARY]"_s},
        {dialect::tableExists(u"LUMIVART_Config"_s), u"sp_tables @table_name = 'LUMIVART_Config'"_s},
        {dialect::columnExists(u"LUMIVART_Config"_s, u"DiasComparacao"_s),
         u"sp_columns @table_name = 'LUMIVART_Config',@COLUMN_NAME='DiasComparacao'"_s},
        {dialect::companyDatabases(), u"Select Name from SysDataBases where Name like 'Mestrano%' and Len(Name)=12"_s},
        {Sql(u"Select Codigo,Descricao from TabGrupoPro With (NoLock) Order by Codigo"_s),
         u"Select Codigo,Descricao from TabGrupoPro With (NoLock) Order by Codigo"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(c.sql.sqlServer, c.expected);
    }
}

TEST(Dialect, EmbeddedTextsDropWhatSqliteCannotRead)
{
    const struct {
        QString sqlServer;
        QString embedded;
    } cases[] = {
        {u"Select Codigo,Descricao from TabGrupoPro With (NoLock) Order by Codigo"_s,
         u"Select Codigo,Descricao from TabGrupoPro Order by Codigo"_s},
        {u"select x from t with (nolock) where a=?"_s, u"select x from t where a=?"_s},
        {u"Select MReturn=IsNull( Max(C) ,'') from T With (NoLock) "_s,
         u"Select MReturn=COALESCE( Max(C) ,'') from T "_s},
        {u"select Len(Name), GetDate()"_s, u"select length(Name), datetime('now','localtime')"_s},
        {u"Select Codigo,Descricao,MVazio='',VVazio=' ' from Clientes With (NoLock) Order by Codigo"_s,
         u"Select Codigo,Descricao,'' AS MVazio,' ' AS VVazio from Clientes Order by Codigo"_s},
        {u"select * from LUMIVART_Produtos"_s, u"select * from LUMIVART_Produtos"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sqlServer.toStdString());
        EXPECT_EQ(dialect::embeddedText(c.sqlServer), c.embedded);
    }
    EXPECT_TRUE(dialect::addColumn(u"T"_s, u"C"_s, u" varchar (10) null"_s).embedded.endsWith(u"collate nocase"_s));
    EXPECT_FALSE(dialect::addColumn(u"T"_s, u"C"_s, u" smallint null"_s).embedded.contains(u"collate"_s));
}

TEST(Dialect, NamesAreCheckedAsPlainIdentifiersAndQuotedPerBackend)
{
    const struct {
        QString name;
        bool plain;
        QString sqlServer;
        QString embedded;
    } cases[] = {
        {u"LUMIVART_Config"_s, true, u"[LUMIVART_Config]"_s, u"\"LUMIVART_Config\""_s},
        {u"_x9"_s, true, u"[_x9]"_s, u"\"_x9\""_s},
        {u"9x"_s, false, u"[9x]"_s, u"\"9x\""_s},
        {u"a]b"_s, false, u"[a]]b]"_s, u"\"a]b\""_s},
        {u"a\"b"_s, false, u"[a\"b]"_s, u"\"a\"\"b\""_s},
        {u"T; drop table T"_s, false, u"[T; drop table T]"_s, u"\"T; drop table T\""_s},
        {u"Código"_s, false, u"[Código]"_s, u"\"Código\""_s},
        {QString(), false, u"[]"_s, u"\"\""_s},
        {QString(129, u'a'), false, u'[' + QString(129, u'a') + u']', u'"' + QString(129, u'a') + u'"'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(dialect::isPlainIdentifier(c.name), c.plain);
        const Sql quoted = dialect::quoteName(c.name);
        EXPECT_EQ(quoted.sqlServer, c.sqlServer);
        EXPECT_EQ(quoted.embedded, c.embedded);
    }
    EXPECT_TRUE(dialect::isPlainIdentifier(QString(128, u'a')));
}

} // namespace
