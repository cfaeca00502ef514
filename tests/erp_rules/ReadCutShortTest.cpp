// Members that loop over rows, each given a table whose read fails part way
// (after some rows were read): the failure must reach the caller as the
// member reports a failed select, never pass for the end of the rows.
#include "erp_rules/PelkErp.h"

#include "ErpCompany.h"
#include "FailingRead.h"
#include "RecordingBar.h"
#include "TdsListener.h"
#include "TempDir.h"
#include "toolkit/MainConnection.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QFile>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using ReadCutShort = lv::test::ErpCompany;
using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;

// What a member answered, or "raised" when it raised.
QString outcome(const std::function<QString()>& member)
{
    try {
        return member();
    } catch (const lv::RaisedError&) {
        return u"raised"_s;
    }
}

QString yesNo(bool answer)
{
    return answer ? u"true"_s : u"false"_s;
}

TEST_F(ReadCutShort, AReadThatFailsPartWayIsAnErrorNotTheEndOfTheRows)
{
    run(u"create table Amostra (NumRegisto integer primary key autoincrement, Codigo varchar (10), "
        u"Nome varchar (20))"_s);
    run(u"insert into Amostra (Codigo, Nome) values ('C1','um'), ('C2','dois'), ('C3','tres')"_s);
    // Document FT 70 holds five VAT tables, the fifth one read last.
    run(u"insert into MovProduto (Tipo, Numero, Ano, Terceiro, CliFor, utilizador, IvaTabela) values "
        u"('FT',70,2026,'9','C','01','1'), ('FT',70,2026,'9','C','01','2'), ('FT',70,2026,'9','C','01','3'),"
        u"('FT',70,2026,'9','C','01','4'), ('FT',70,2026,'9','C','01','X5')"_s);

    const lv::test::TempDir dir;
    const lv::PelkErp pelk;
    const struct {
        const char* what;
        QString table, keyColumn, key;
        std::function<QString()> member;
        QString expected;
    } cases[] = {
        {"an XML export answers False and leaves no file", u"Amostra"_s, u"Codigo"_s, u"C2"_s,
         [&] {
             const bool exported = pelk.XML_Exportar_Tabelas_bln(u"Amostra"_s, dir.path());
             return yesNo(exported) + (QFile::exists(dir.file(u"Amostra.xml"_s)) ? u", a file"_s : u", no file"_s);
         },
         u"false, no file"_s},
        {"a table copy to SQL Server raises", u"Amostra"_s, u"Codigo"_s, u"C3"_s,
         [&] {
             TdsListener listener([](const TdsRequest& r) -> std::optional<TdsResult> {
                 if (r.statement.contains(u"select * from [Amostra]"_s))
                     return TdsResult{u"Codigo"_s, "", TdsResult::Kind::Varchar, {{u"Nome"_s, ""}}};
                 return std::nullopt;
             });
             lv::db::Connection company;
             EXPECT_TRUE(company.open({lv::test::listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s,
                                       lv::db::Authentication::Sql, 15, 15},
                                      u"demo"_s));
             lv::test::RecordingBar bar;
             return yesNo(pelk.Transfere_Tabelas(u"Amostra"_s, {u" order by NumRegisto"_s, {}}, gConnLocal(),
                                                 company, bar));
         },
         u"raised"_s},
        {"the count of a document's VAT tables raises", u"MovProduto"_s, u"IvaTabela"_s, u"X5"_s,
         [&] {
             QString table;
             return yesNo(pelk.Ver_4_Ivas_MovProduto_bln(table, u"FT"_s, u"70"_s, u"2026"_s, u"9"_s, u"C"_s,
                                                         u"01"_s));
         },
         u"raised"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& s : lv::test::readFailingAtRow(c.table, c.keyColumn, c.key))
            run(s);
        EXPECT_EQ(outcome(c.member), c.expected);
        run(u"drop view [%1]"_s.arg(c.table));
        run(u"alter table [%1__rows] rename to [%1]"_s.arg(c.table));
    }
}

// A time-out met while a copy's source rows come raises the time-out's
// number, never 0, which callers read as no error; the rows before it stay.
TEST_F(ReadCutShort, ACopyWhoseSourceStopsSendingRowsRaisesTimeoutExpired)
{
    run(u"create table Amostra (NumRegisto integer primary key autoincrement, Codigo varchar (10), "
        u"Nome varchar (20))"_s);
    TdsListener listener([](const TdsRequest& r) -> std::optional<TdsResult> {
        if (r.statement.contains(u"TotReg"_s))
            return TdsResult{u"TotReg"_s, "3"};
        if (r.statement.contains(u"sys.columns"_s))
            return TdsResult{u"name"_s, "Codigo", TdsResult::Kind::Varchar,
                             {{u"type"_s, "varchar"}, {u"max_length"_s, "10"}}, false, {"Nome"}};
        if (!r.statement.contains(u"from [Amostra]"_s))
            return std::nullopt;
        TdsResult rows{u"Codigo"_s, "C1", TdsResult::Kind::Varchar, {{u"Nome"_s, "um"}}, false, {"C2"}, {},
                       {{"dois"}}};
        rows.stallsAfterRows = true;
        return rows;
    });
    lv::db::Connection source;
    ASSERT_TRUE(source.open({lv::test::listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s,
                             lv::db::Authentication::Sql, 1, 15},
                            u"demo"_s))
        << source.lastError().description.toStdString();
    lv::test::RecordingBar bar;
    try {
        lv::PelkErp().Transfere_Tabelas(u"Amostra"_s, {}, source, gConnLocal(), bar);
        ADD_FAILURE() << "the copy did not raise";
    } catch (const lv::RaisedError& e) {
        EXPECT_EQ(e.number(), lv::db::kErrTimeout) << e.description().toStdString();
    }
    EXPECT_EQ(lv::test::cellOf(u"select group_concat(Nome) from Amostra"_s), u"um,dois"_s);
}

} // namespace
