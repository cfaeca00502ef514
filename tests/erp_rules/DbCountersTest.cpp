/*
 * Tests two reading routines of gPelk(). ContaRegistos_lng counts a table's rows, with an optional
 * bound condition, join and distinct, and writes back the column it counted.
 * Select_Retorna_Campo_var runs a bound select and answers one named field of its first row, or a
 * starting value when there is no row. Each routine is given a connection pointer, and the main
 * connection stands in when that pointer is missing or closed. Every failing case shown answers 0
 * or an empty value instead of raising.
 */
#include "DbUtilitiesTestSupport.h"

#include "erp_rules/PelkErp.h"
#include "pelk/Pelk.h"
#include "platform/MousePointer.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;
using lv::db::SqlFragment;

namespace lv::test {
namespace {

class RowCounter : public DbUtilitiesTest {
protected:
    void SetUp() override
    {
        DbUtilitiesTest::SetUp();
        // PDocumentos is keyed by Record and LinRec by NumRegsito, so the count has to find each
        // table's own key column instead of assuming NumRegisto.
        run(QStringList{
            u"create table Docs (NumRegisto integer primary key autoincrement, Cliente varchar(10), Zona varchar(5))"_s,
            u"create table Zonas (NumRegisto integer primary key autoincrement, Codigo varchar(5), Pais varchar(2))"_s,
            u"insert into Zonas (Codigo, Pais) values ('N','PT'),('S','PT'),('M','ES')"_s,
            u"insert into Docs (Cliente, Zona) values ('C1','N'),('C1','N'),('C2','S'),('C3','M'),(null,'M')"_s,
            u"create table PDocumentos (Record integer primary key autoincrement, Nome varchar(10))"_s,
            u"insert into PDocumentos (Nome) values ('a'),('b')"_s,
            // The demo's own LinRec is replaced by one numbered by NumRegsito.
            u"drop table LinRec"_s,
            u"create table LinRec (NumRegsito integer primary key autoincrement, Valor money)"_s,
            u"insert into LinRec (Valor) values (1),(2),(3)"_s,
        });
    }
};

TEST_F(RowCounter, CountsWithConditionsJoinsAndDistinct)
{
    // When counted is empty, the key column is counted and its name is written back. Distinct
    // Cliente gives C1, C2 and C3, which is 3. The join on PT zones keeps the two N rows and the S
    // row, which is 3. Leaving out C2 keeps the two N rows, whose distinct Zona is 1.
    const struct {
        const char* what;
        QString table;
        QString counted;
        SqlFragment where;
        SqlFragment join;
        bool distinct;
        qint32 expected;
        QString countedAfter;
    } cases[] = {
        {"all rows", u"Docs"_s, {}, {}, {}, false, 5, u"NumRegisto"_s},
        {"bound condition", u"Docs"_s, {}, {u" and Zona=?"_s, {u"N"_s}}, {}, false, 2, u"NumRegisto"_s},
        {"distinct skips nulls and repeats", u"Docs"_s, u"Cliente"_s, {}, {}, true, 3, u"Cliente"_s},
        {"plain count of a column skips nulls", u"Docs"_s, u"Cliente"_s, {}, {}, false, 4, u"Cliente"_s},
        {"join and a condition on the joined table", u"Docs"_s, {}, {u" and Zonas.Pais=?"_s, {u"PT"_s}},
         {u" inner join Zonas on Zonas.Codigo=Docs.Zona "_s}, false, 3, u"NumRegisto"_s},
        {"join with a bound value and distinct", u"Docs"_s, u"Zona"_s, {u" and Docs.Cliente<>?"_s, {u"C2"_s}},
         {u" inner join Zonas on Zonas.Codigo=Docs.Zona and Zonas.Pais=? "_s, {u"PT"_s}}, true, 1, u"Zona"_s},
        {"a value that would end a quoted text stays a value", u"Docs"_s, {},
         {u" and Zona=?"_s, {u"N' or 'a'='a"_s}}, {}, false, 0, u"NumRegisto"_s},
        {"PDOCUMENTOS counts its Record", u"PDOCUMENTOS"_s, {}, {}, {}, false, 2, u"Record"_s},
        {"LinRec counts the column it has", u"LinRec"_s, {}, {u" and Valor>?"_s, {1}}, {}, false, 2,
         u"NumRegsito"_s},
        {"missing table", u"Nada"_s, {}, {}, {}, false, 0, u"NumRegisto"_s},
        {"missing column", u"Docs"_s, u"Nada"_s, {}, {}, false, 0, u"Nada"_s},
        {"bad condition", u"Docs"_s, {}, {u" and ((("_s}, {}, false, 0, u"NumRegisto"_s},
        {"table name that is no identifier", u"Docs; drop table Docs"_s, {}, {}, {}, false, 0, u"NumRegisto"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString counted = c.counted;
        // Missing tables or columns, a broken condition and a table name that is not an identifier
        // all answer 0 without throwing.
        EXPECT_EQ(gPelk().ContaRegistos_lng(c.table, counted, c.where, &company, c.join, c.distinct), c.expected);
        EXPECT_EQ(counted, c.countedAfter);
    }
    // The name carrying a second statement dropped nothing.
    EXPECT_EQ(column(u"select count(*) from Docs"_s).value(0).toInt(), 5);
}

TEST_F(RowCounter, UsesTheMainConnectionWhenGivenNoneAndLeavesThePointerAsItWas)
{
    QString counted;
    // The count leaves the mouse pointer as the caller set it, not only when that pointer is the
    // default.
    setMousePointer(Pointer::Hourglass);
    EXPECT_EQ(gPelk().ContaRegistos_lng(u"Docs"_s, counted, {}), 5);
    EXPECT_EQ(mousePointer(), Pointer::Hourglass);

    setMousePointer(Pointer::Default);
    // With the main connection closed, a call given no connection answers 0 and still leaves the
    // pointer as it was.
    gConnLocal().close();
    counted.clear();
    EXPECT_EQ(gPelk().ContaRegistos_lng(u"Docs"_s, counted, {}), 0);
    EXPECT_EQ(mousePointer(), Pointer::Default);
}

class OneValueSelect : public DbUtilitiesTest {
protected:
    void SetUp() override
    {
        DbUtilitiesTest::SetUp();
        run(QStringList{
            u"create table Precos (NumRegisto integer primary key autoincrement, Codigo varchar(10), "
            u"Preco money, Nome varchar(20))"_s,
            u"insert into Precos (Codigo, Preco, Nome) values ('A', 12.5, 'Alfa'), ('B', null, null)"_s,
        });
    }
};

TEST_F(OneValueSelect, GivesTheValueOrTheStartingValue)
{
    // Codigo A has both columns; B has both null; Z has no row.
    const QString select = u"select Preco, Nome from Precos With (NoLock) where Codigo=?"_s;
    // When asValue is true, a missing row, a null or a failed statement gives the integer 0;
    // otherwise it gives an empty QString.
    const struct {
        const char* what;
        SqlFragment sql;
        QString field;
        bool asValue;
        QVariant expected;
    } cases[] = {
        {"a row gives its value", {select, {u"A"_s}}, u"Nome"_s, false, u"Alfa"_s},
        {"a number keeps its type", {select, {u"A"_s}}, u"Preco"_s, true, 12.5},
        {"field names ignore case", {select, {u"A"_s}}, u"NOME"_s, false, u"Alfa"_s},
        {"no row", {select, {u"Z"_s}}, u"Nome"_s, false, QString()},
        {"no row as a value", {select, {u"Z"_s}}, u"Preco"_s, true, 0},
        {"null", {select, {u"B"_s}}, u"Nome"_s, false, QString()},
        {"null as a value", {select, {u"B"_s}}, u"Preco"_s, true, 0},
        {"a column the row has not", {select, {u"A"_s}}, u"Outro"_s, false, QString()},
        {"a statement that does not run", {u"select from where"_s}, u"Nome"_s, true, 0},
        {"a missing table", {u"select Nome from Nada"_s}, u"Nome"_s, false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::Connection* conn = &company;
        // The connection is passed by reference, and an open one is left unchanged, as the check
        // below shows.
        const QVariant v = gPelk().Select_Retorna_Campo_var(c.sql, c.field, conn, c.asValue);
        EXPECT_EQ(v, c.expected);
        // The type is compared as well as the value, so 12.5 must stay a double and the starting 0
        // must be an int.
        EXPECT_EQ(v.metaType(), c.expected.metaType());
        EXPECT_EQ(conn, &company);
    }
}

TEST_F(OneValueSelect, AClosedOrMissingConnectionIsReplacedByTheMainOne)
{
    const SqlFragment sql{u"select Nome from Precos where Codigo=?"_s, {u"A"_s}};
    // A connection that was never opened counts as closed, so the call writes the main connection
    // back into conn.
    db::Connection closed;
    db::Connection* conn = &closed;
    EXPECT_EQ(gPelk().Select_Retorna_Campo_var(sql, u"Nome"_s, conn), u"Alfa"_s);
    EXPECT_EQ(conn, &gConnLocal());

    conn = nullptr;
    EXPECT_EQ(gPelk().Select_Retorna_Campo_var(sql, u"Nome"_s, conn), u"Alfa"_s);
    EXPECT_EQ(conn, &gConnLocal());
}

} // namespace
} // namespace lv::test
