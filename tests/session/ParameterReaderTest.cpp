/*
 * Checks that MainMod::LeParametrosGerais fills the program-wide ParametrosGerais values from a
 * company database one column at a time. Each column is converted on its own, and a column that is
 * absent, Null or unconvertible leaves its field as it was. The fixture's readCompany sets the
 * session company and ERP user, opens gConnLocal on that company's database, then calls the
 * reader. Because ParametrosGerais() is global and read in place, a later read builds on whatever
 * an earlier one left. sink gathers the messages raised during a read and must stay empty unless a
 * case expects one.
 */
#include "session/MainModSession.h"

#include "MoneyLiteral.h"
#include "SessionTestSupport.h"
#include "platform/db/Connection.h"
#include "toolkit/Money.h"
#include "toolkit/SessionState.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using lv::test::money;

using P = ParametrosGeraisValues;

class ParameterReader : public lv::test::SessionTest {
protected:
    // Logs in to a company as the ERP user `user` and reads its parameters.
    void readCompany(const QString& code, const QString& user = u"02"_s)
    {
        setSession(code);
        // The user code picks which user settings and warehouse the reader loads: user 02 has
        // settings in company 0001, while user 04 has none.
        Sessao().gstrUtilizador = user;
        // A failed open stops only this helper, because ASSERT in a void function just returns,
        // and the calling test then goes on to its checks. The database name is built the same way
        // as the one the tests pass to lv::test::execute.
        ASSERT_TRUE(gConnLocal().open({fixture.server(), u"Mestrano"_s + code, fixture.login(),
                                       lv::db::Authentication::Sql, 120, 60},
                                      fixture.password()));
        // Fills the global ParametrosGerais() in place, so any field the database does not supply
        // keeps its earlier value.
        MainMod::LeParametrosGerais();
    }
};

TEST_F(ParameterReader, ReadsTheConfiguredCompany)
{
    readCompany(u"0001"_s);
    const P& p = ParametrosGerais();
    // These expected values are the data held by fixture company 0001, and they must change with
    // it.
    EXPECT_EQ(p.glngCasaDec, 2);
    EXPECT_EQ(p.glngCasaDecPreco, 3);
    EXPECT_EQ(p.glngCasaDecQuant, 2);
    EXPECT_EQ(p.gstrCambioDef, u"EUR"_s);
    EXPECT_EQ(p.gstrCambioEuro, u"EUR"_s);
    EXPECT_EQ(p.gintZerarClientes, 1);
    EXPECT_EQ(p.gintZerarFornece, 1);
    EXPECT_EQ(p.gintZerarProduto, 0);
    EXPECT_TRUE(p.gblnGridLine);
    EXPECT_FALSE(p.ContinuaAdicionar);
    EXPECT_EQ(p.gstrAnoCalculo, u"2026"_s);
    EXPECT_EQ(p.ActualizaUPC, 1);
    EXPECT_EQ(p.taxajuromora, money(u"4"));
    EXPECT_EQ(p.LimiteRecapitulativos, money(u"100000"));
    EXPECT_EQ(p.registosvisualizar, 50);  // stored as 0
    EXPECT_EQ(p.tipojuromora, u"A"_s);
    EXPECT_EQ(p.cliarrevalor, 1);
    EXPECT_EQ(p.cliarretotalgeral, 1);
    EXPECT_EQ(p.fordectotalgeral, 2);
    EXPECT_EQ(p.caiarretotalgeral, 1);
    EXPECT_EQ(p.bandec, 2);
    EXPECT_EQ(p.ProdDiversos2, u"9999998"_s);
    EXPECT_EQ(p.Lotes, u"S"_s);
    // Index 0 and 8 to 10 are expected to be empty, and the seven names sit at 1 through 7.
    const std::array<QString, 11> names = {QString(), u"Estação"_s, u"Sexo"_s, u"Referência"_s, u"Modelo"_s,
                                           u"Cor"_s, u"Tamanho"_s, u"Comprimento"_s, QString(), QString(), QString()};
    EXPECT_EQ(p.NomesCaracteristicas, names);
    // The user's settings and warehouse.
    EXPECT_EQ(p.armazem, u"1"_s);
    EXPECT_EQ(p.gstrCaixa, u"CX1"_s);
    EXPECT_EQ(p.tipofac, u"FS"_s);
    EXPECT_EQ(p.docaberto, u"FT"_s);
    EXPECT_EQ(p.MensagproPMC, u"Preço de venda acima do PVP máximo."_s);
    EXPECT_EQ(p.linha2, u"Farmácia Central do Porto, Lda."_s);
    EXPECT_EQ(p.linha3, u"Rua de Santa Catarina, 1234"_s);
    EXPECT_EQ(p.linha7, u"Armazém 1"_s);
    // A fully configured company raises no message.
    EXPECT_TRUE(sink.empty());
}

TEST_F(ParameterReader, EachColumnConvertsOnItsOwnOrKeepsItsField)
{
    // Every case starts from these values; a column that cannot be read keeps
    // them. The updates stay in place from case to case, so the two 0/1
    // columns hold a number other than 0 or 1 only in their own case.
    P earlier;
    // Each seed differs from every successful result in its column, so a kept field can be told
    // apart from a converted one; for example, casadec 'abc' must leave 77.
    earlier.glngCasaDec = 77;
    earlier.gintZerarClientes = 7;
    earlier.taxajuromora = money(u"9");
    earlier.gstrCambioDef = u"ESC"_s;
    earlier.registosvisualizar = 33;
    earlier.gblnGridLine = true;

    // field turns the checked member into text, so one table can compare numbers, money and
    // strings; message marks the cases that must raise exactly one message.
    const struct {
        const char* what;
        QString column;
        QString literal;
        std::function<QString(const P&)> field;
        QString expected;
        bool message = false;
    } cases[] = {
        {"half to even, down", u"casadec"_s, u"'12.5'"_s, [](const P& p) { return QString::number(p.glngCasaDec); }, u"12"_s},
        {"half to even, up", u"casadec"_s, u"13.5"_s, [](const P& p) { return QString::number(p.glngCasaDec); }, u"14"_s},
        {"text as a number", u"casadec"_s, u"' 4 '"_s, [](const P& p) { return QString::number(p.glngCasaDec); }, u"4"_s},
        {"no number", u"casadec"_s, u"'abc'"_s, [](const P& p) { return QString::number(p.glngCasaDec); }, u"77"_s},
        {"null", u"casadec"_s, u"NULL"_s, [](const P& p) { return QString::number(p.glngCasaDec); }, u"77"_s},
        {"beyond 32 bits", u"casadec"_s, u"2147483648"_s, [](const P& p) { return QString::number(p.glngCasaDec); }, u"77"_s},
        {"beyond 16 bits", u"zerarclientes"_s, u"32768"_s, [](const P& p) { return QString::number(p.gintZerarClientes); }, u"7"_s},
        {"negative half", u"zerarclientes"_s, u"-2.5"_s, [](const P& p) { return QString::number(p.gintZerarClientes); }, u"-2"_s},
        {"money, fifth decimal to even", u"taxajuromora"_s, u"'1.23445'"_s, [](const P& p) { return p.taxajuromora.toString(); }, u"1.2344"_s},
        {"money, no number", u"taxajuromora"_s, u"'x'"_s, [](const P& p) { return p.taxajuromora.toString(); }, u"9"_s},
        {"text of a number", u"cambiodef"_s, u"12"_s, [](const P& p) { return p.gstrCambioDef; }, u"12"_s},
        {"text null", u"cambiodef"_s, u"NULL"_s, [](const P& p) { return p.gstrCambioDef; }, u"ESC"_s},
        {"text empty", u"cambiodef"_s, u"''"_s, [](const P& p) { return p.gstrCambioDef; }, u""_s},
        {"records to show, 0", u"registosvisualizar"_s, u"0"_s, [](const P& p) { return QString::number(p.registosvisualizar); }, u"50"_s},
        {"records to show, null", u"registosvisualizar"_s, u"NULL"_s, [](const P& p) { return QString::number(p.registosvisualizar); }, u"33"_s},
        {"records to show, 20", u"registosvisualizar"_s, u"20"_s, [](const P& p) { return QString::number(p.registosvisualizar); }, u"20"_s},
        // The 0/1 conversion reads the number a text begins with.
        {"grid 0", u"GridLine"_s, u"0"_s, [](const P& p) { return QString::number(p.gblnGridLine); }, u"0"_s},
        {"grid 1 with text after", u"GridLine"_s, u"'1abc'"_s, [](const P& p) { return QString::number(p.gblnGridLine); }, u"1"_s},
        {"grid 0.5 to even", u"GridLine"_s, u"0.5"_s, [](const P& p) { return QString::number(p.gblnGridLine); }, u"0"_s},
        {"grid no number", u"GridLine"_s, u"'abc'"_s, [](const P& p) { return QString::number(p.gblnGridLine); }, u"0"_s},
        {"grid null", u"GridLine"_s, u"NULL"_s, [](const P& p) { return QString::number(p.gblnGridLine); }, u"1"_s},
        {"grid beyond 16 bits", u"GridLine"_s, u"70000"_s, [](const P& p) { return QString::number(p.gblnGridLine); }, u"1"_s},
        {"continue adding -1", u"ContinuaAdicionar"_s, u"-1"_s, [](const P& p) { return QString::number(p.ContinuaAdicionar); }, u"0"_s, true},
        {"continue adding 1", u"ContinuaAdicionar"_s, u"1"_s, [](const P& p) { return QString::number(p.ContinuaAdicionar); }, u"1"_s},
        {"grid 2", u"GridLine"_s, u"2"_s, [](const P& p) { return QString::number(p.gblnGridLine); }, u"0"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Updates every row of ParamGeral, with the literal pasted into the SQL as it stands, so
        // text values carry their own quotes (' 4 ' is text, 13.5 is a number).
        lv::test::execute(fixture, u"Mestrano0001"_s, u"update ParamGeral set "_s + c.column + u" = "_s + c.literal);
        // Reset before each read, so a kept value is always the seed rather than the previous
        // case's result: after 'half to even, up' gives 14, 'no number' still expects 77.
        ParametrosGerais() = earlier;
        // Cleared so the count below covers this read only.
        sink.clear();
        readCompany(u"0001"_s);
        EXPECT_EQ(c.field(ParametrosGerais()), c.expected);
        // Only -1 and 2 on a 0/1 column raise the message; 0.5 rounds to 0 without one, and 70000
        // fails to convert and keeps 1 without one.
        if (c.message) {
            // A wrong count ends the whole test here, so last() is never called on an empty sink.
            ASSERT_EQ(sink.count(), 1);
            EXPECT_EQ(sink.last().text, u"Esta Função só deve ser utilizada com valores de 1 e 0"_s);
        } else {
            EXPECT_TRUE(sink.empty());
        }
    }
}

TEST_F(ParameterReader, WhatANextCompanyCannotGiveKeepsTheEarlierValue)
{
    readCompany(u"0001"_s);
    // A copy, kept so the fields the second company cannot supply can be compared with it.
    const P first = ParametrosGerais();
    // Closed before the switch, so readCompany opens a new connection to the other database.
    gConnLocal().close();

    // Mestrano0002 as delivered: ParamGeral has no row.
    readCompany(u"0002"_s);
    // These are company 0001's values, left in place by the earlier read.
    EXPECT_EQ(ParametrosGerais().glngCasaDecPreco, 3);
    EXPECT_EQ(ParametrosGerais().gstrCambioDef, u"EUR"_s);
    EXPECT_EQ(ParametrosGerais().registosvisualizar, 50);
    EXPECT_EQ(ParametrosGerais().NomesCaracteristicas, first.NomesCaracteristicas);
    // Its own user settings and warehouse are read all the same.
    EXPECT_EQ(ParametrosGerais().linha2, u"Empresa por configurar"_s);
    EXPECT_EQ(ParametrosGerais().linha6, u"Contribuinte n.º 509 876 543"_s);
    gConnLocal().close();

    // Then a row that lacks a column and holds Nulls: only what it holds changes.
    lv::test::execute(fixture, u"Mestrano0002"_s, u"alter table ParamGeral drop column casadecpreco"_s);
    // Only NomeEmpresa, casadec and cambioeuro are given, so every other column is Null and its
    // field must keep 0001's value.
    lv::test::execute(fixture, u"Mestrano0002"_s,
                      u"insert into ParamGeral (NomeEmpresa, casadec, cambioeuro) values ('Nova', 4, 'USD')"_s);
    readCompany(u"0002"_s);
    const P& p = ParametrosGerais();
    EXPECT_EQ(p.glngCasaDec, 4);
    EXPECT_EQ(p.gstrCambioEuro, u"USD"_s);
    EXPECT_EQ(p.glngCasaDecPreco, 3);
    EXPECT_EQ(p.gstrCambioDef, u"EUR"_s);
    EXPECT_TRUE(p.gblnGridLine);
    // A Null keeps 50 here, whereas a stored 0 is turned into 50 by the reader.
    EXPECT_EQ(p.registosvisualizar, 50);
    EXPECT_EQ(p.NomesCaracteristicas, first.NomesCaracteristicas);
    EXPECT_TRUE(sink.empty());
}

TEST_F(ParameterReader, AUserWithoutSettingsLooksUpTheWarehouseLeftFromBefore)
{
    // Seeded before the read: user 04 has no settings, so armazem and gstrCaixa stay as set, and
    // the warehouse lookup uses armazem 2 to produce linha7.
    ParametrosGerais().armazem = u"2"_s;
    ParametrosGerais().gstrCaixa = u"CX9"_s;
    readCompany(u"0001"_s, u"04"_s);
    EXPECT_EQ(ParametrosGerais().armazem, u"2"_s);
    EXPECT_EQ(ParametrosGerais().gstrCaixa, u"CX9"_s);
    EXPECT_EQ(ParametrosGerais().linha7, u"Armazém 2"_s);
}

TEST_F(ParameterReader, WithoutTheMainConnectionOnlyTheRecordCountIsSet)
{
    // No connection is opened, so the reader sets only registosvisualizar to 50 and leaves the
    // other fields as they were, here 0 and empty.
    Sessao().gstrUtilizador = u"02"_s;
    MainMod::LeParametrosGerais();
    EXPECT_EQ(ParametrosGerais().registosvisualizar, 50);
    EXPECT_EQ(ParametrosGerais().glngCasaDec, 0);
    EXPECT_TRUE(ParametrosGerais().armazem.isEmpty());
    EXPECT_TRUE(sink.empty());
}

} // namespace
