/*
 * Checks the dialect's statement builders. Each call returns a Sql value that holds a SQL Server
 * text and an embedded SQLite text, and one table-driven test compares both with literal strings.
 * The bool given to countRows switches between a plain count and a Distinct count. dateTimeLiteral
 * writes the ISO form with a 'T' separator, so 2026-01-02 03:04:05 becomes '2026-01-02T03:04:05'
 * inside Convert or datetime(). A ']' inside a column name of the index script is doubled, so "b]"
 * becomes "[b]]]".
 */
#include "platform/db/Dialect.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

// The statements of the ERP part's database utilities: the SQL Server text the
// company databases have always received (names now quoted) and its
// embedded-server counterpart.
TEST(UtilityDialect, EachStatementHasItsSqlServerTextAndItsEmbeddedForm)
{
    // One row per builder call: a label for failure output, the Sql the builder returned, and the
    // two texts it must hold. The builders run once, while the array is initialised.
    const struct {
        const char* what;
        Sql sql;
        QString sqlServer;
        QString embedded;
    } cases[] = {
        {"count", dialect::countRows(u"Docs"_s, u"NumRegisto"_s, false),
         u"Select TotReg=Count([Docs].[NumRegisto]) from [Docs] with (nolock) "_s,
         u"Select Count(\"Docs\".\"NumRegisto\") AS TotReg from \"Docs\" "_s},
        {"distinct count", dialect::countRows(u"Docs"_s, u"Cliente"_s, true),
         u"Select TotReg=Count( Distinct [Docs].[Cliente]) from [Docs] with (nolock) "_s,
         u"Select Count( Distinct \"Docs\".\"Cliente\") AS TotReg from \"Docs\" "_s},
        {"row filter", dialect::positiveRowFilter(u"LinRec"_s, u"NumRegsito"_s),
         u" where [LinRec].[NumRegsito]>0 "_s, u" where \"LinRec\".\"NumRegsito\">0 "_s},
        {"columns", dialect::tableColumns(u"Docs"_s), u"sp_columns [Docs]"_s,
         u"select name, type, \"notnull\", pk from pragma_table_info('Docs')"_s},
        {"indexes", dialect::tableIndexes(u"Docs"_s), u"sp_helpindex [Docs]"_s,
         u"select name, \"unique\" from pragma_index_list('Docs') where origin = 'c' order by name"_s},
        {"global temporary table", dialect::createGlobalTemporaryTable(u"Trabalho"_s),
         u"CREATE TABLE [##Trabalho] ([NumRegisto] [numeric](18, 0) IDENTITY (1, 1) NOT NULL ,CONSTRAINT "
         u"[PRK_Trabalho] PRIMARY KEY  NONCLUSTERED([NumRegisto])  ON [PRIMARY]) ON [PRIMARY]"_s,
         u"CREATE TEMP TABLE [##Trabalho] ([NumRegisto] integer PRIMARY KEY AUTOINCREMENT NOT NULL)"_s},
        {"greatest code", dialect::greatestValue(u"Clientes"_s, u"Codigo"_s),
         u"Select MReturn=Max([Codigo]) from [Clientes] With (NoLock) "_s,
         u"Select Max(\"Codigo\") AS MReturn from \"Clientes\" "_s},
        {"row copy answers its own identity",
         dialect::copyRow(u"PCampos2"_s, {u"NOME"_s, u"HASH"_s}, u"PCampos"_s, u"ID"_s),
         u"Insert Into [PCampos2] ([NOME],[HASH]) (Select [NOME],[HASH] From [PCampos] Where "
         u"[ID]=?)  ; SELECT NumRegistoRET=CAST(SCOPE_IDENTITY() AS int)"_s,
         u"Insert Into \"PCampos2\" (\"NOME\",\"HASH\") Select \"NOME\",\"HASH\" From \"PCampos\" Where \"ID\"=?"_s},
        {"server date and time", dialect::serverDateTime(), u"Select MDataSys=GetDate()"_s,
         u"Select strftime('%Y-%m-%dT%H:%M:%f','now','localtime') AS MDataSys"_s},
        {"date-time expression", dialect::dateTimeLiteral(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
         u" Convert(DateTime,'2026-01-02T03:04:05') "_s, u" datetime('2026-01-02T03:04:05') "_s},
        {"date-time expression at the day's last second",
         dialect::dateTimeLiteral(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))),
         u" Convert(DateTime,'2026-12-31T23:59:59') "_s, u" datetime('2026-12-31T23:59:59') "_s},
        {"display date", dialect::displayDate(u"Data"_s, u"MData"_s),
         u"MData=Substring(Data,9,2) + '-' + Substring(Data,6,2) + '-' + Substring(Data,1,4)"_s,
         u"substr(Data,9,2) || '-' || substr(Data,6,2) || '-' || substr(Data,1,4) AS MData"_s},
        {"index script", dialect::createIndexScript(u"IX"_s, u"T"_s, {u"a"_s, u"b]"_s}, true),
         u"Create  UNIQUE INDEX [IX] ON [dbo].[T] ( [a] ,[b]]])  ON [PRIMARY] \r\n"_s,
         u"Create  UNIQUE INDEX [IX] ON [T] ( [a] ,[b]]])  \r\n"_s},
    };
    // Both forms are checked for every case, so a builder that changes only one dialect still
    // fails here.
    for (const auto& c : cases) {
        // The label is attached to any failing expectation below, so the output names the case
        // that broke even though all cases share one test.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.sql.sqlServer, c.sqlServer);
        EXPECT_EQ(c.sql.embedded, c.embedded);
    }
}

} // namespace
