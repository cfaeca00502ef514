/*
 * Tests MainMod::DevolveCampo, which returns one field of the first matching row as text, against
 * a database on the fixture server, and also MainMod::RecordsetVazio and QDiv's Novo cipher pair.
 * Each OneFieldLookup test opens its own company connection in SetUp. DevolveCampo takes the
 * connection pointer by reference: an open connection is used and left as given, while a null or
 * closed one is replaced by the global gConnLocal, which TearDown closes so it never carries over
 * into the next test.
 */
#include "toolkit/MainMod.h"

#include "FixtureServer.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class OneFieldLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(company.open(target(), fixture.password())) << company.lastError().description.toStdString();
    }
    void TearDown() override { gConnLocal().close(); }

    lv::db::ConnectionSpec target() const
    {
        // Both the company connection and, in the fallback test, gConnLocal are opened with this
        // same spec, so either one reaches the rows the cases expect.
        return {fixture.server(), u"Mestrano0001"_s, fixture.login(), lv::db::Authentication::Sql, 15, 15};
    }

    lv::test::FixtureServer fixture;
    lv::db::Connection company;
};

TEST_F(OneFieldLookup, ReadsTheFirstRowOrGivesEmptyText)
{
    // Every failure case, whether no row, a null value, an unknown field or table, a key value
    // without a key field, or an injection-shaped key, gives empty text rather than an error.
    const struct {
        const char* what;
        QString table, field, keyField, keyValue;
        QString expected;
    } cases[] = {
        {"whole table", u"ParamGeral"_s, u"NomeEmpresa"_s, {}, {}, u"Farmácia Central do Porto, Lda."_s},
        {"by key", u"Utilizador"_s, u"Codigo"_s, u"Login"_s, u"lumivart"_s, u"02"_s},
        {"key compares without case", u"Utilizador"_s, u"Codigo"_s, u"Login"_s, u"LUMIVART"_s, u"02"_s},
        {"no row", u"Utilizador"_s, u"Codigo"_s, u"Login"_s, u"ninguem"_s, {}},
        {"null value", u"Produtos"_s, u"Descricao"_s, u"Codigo"_s, u"1000018"_s, {}},
        {"unknown field", u"Utilizador"_s, u"NaoExiste"_s, u"Login"_s, u"lumivart"_s, {}},
        {"unknown table", u"NaoExiste"_s, u"Codigo"_s, {}, {}, {}},
        {"key value without key field", u"Utilizador"_s, u"Codigo"_s, {}, u"lumivart"_s, {}},
        {"quote in the key value", u"Utilizador"_s, u"Codigo"_s, u"Login"_s, u"x' or '1'='1"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lv::db::Connection* conn = &company;
        EXPECT_EQ(MainMod::DevolveCampo(c.table, c.field, c.keyField, c.keyValue, QString(), conn), c.expected);
        // An open connection is used as given, so the pointer must come back unchanged.
        EXPECT_EQ(conn, &company);
    }
}

// The key is matched as a literal value, so an apostrophe inside it finds the inserted row instead
// of breaking the query.
TEST_F(OneFieldLookup, FindsAKeyHoldingAnApostrophe)
{
    ASSERT_TRUE(company.insertRow(u"Utilizador"_s, {{u"Codigo"_s, u"07"_s}, {u"Login"_s, u"o'neil"_s}}));
    lv::db::Connection* conn = &company;
    EXPECT_EQ(MainMod::DevolveCampo(u"Utilizador"_s, u"Codigo"_s, u"Login"_s, u"o'neil"_s, QString(), conn), u"07"_s);
}

// Both a null pointer and a connection that was never opened make the lookup fall back to
// gConnLocal, and the fallback's address is written back into the caller's pointer.
TEST_F(OneFieldLookup, FallsBackToTheMainConnectionAndWritesItBack)
{
    ASSERT_TRUE(gConnLocal().open(target(), fixture.password()));
    lv::db::Connection never;
    const struct {
        const char* what;
        lv::db::Connection* given;
    } cases[] = {{"none", nullptr}, {"closed", &never}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lv::db::Connection* conn = c.given;
        EXPECT_EQ(MainMod::DevolveCampo(u"Utilizador"_s, u"Codigo"_s, u"Login"_s, u"lumivart"_s, QString(), conn),
                  u"02"_s);
        EXPECT_EQ(conn, &gConnLocal());
    }

    // With the main connection closed too, the lookup fails quietly.
    gConnLocal().close();
    // With nothing open to fall back on, the lookup returns empty text instead of throwing.
    lv::db::Connection* conn = nullptr;
    EXPECT_EQ(MainMod::DevolveCampo(u"Utilizador"_s, u"Codigo"_s, u"Login"_s, u"lumivart"_s, QString(), conn),
              QString());
}

// RecordsetVazio reports whether the query produced rows at all, not where the cursor stands. It
// throws RaisedError for a failed select or a closed recordset.
TEST_F(OneFieldLookup, EmptyResultTest)
{
    lv::db::Recordset none = company.select(u"select Codigo from Utilizador where Login = ?"_s, {u"ninguem"_s});
    EXPECT_TRUE(MainMod::RecordsetVazio(none));

    lv::db::Recordset some = company.select(u"select Codigo from Utilizador"_s);
    EXPECT_FALSE(MainMod::RecordsetVazio(some));
    while (!some.eof())
        some.moveNext();
    EXPECT_FALSE(MainMod::RecordsetVazio(some)) << "read to its end, it still held rows";

    lv::db::Recordset failed = company.select(u"select x from NaoExiste"_s);
    EXPECT_THROW(MainMod::RecordsetVazio(failed), lv::RaisedError);
    some.close();
    EXPECT_THROW(MainMod::RecordsetVazio(some), lv::RaisedError);
}

// The cipher key comes from the Cifras/ChaveNovo setting under the application name. A different
// key no longer decrypts the earlier hex, an empty key makes Encrypt_Novo throw, and removing the
// setting brings back the key the first hex was made with.
TEST(NovoHelpers, UseTheKeySettingAndRefuseAnEmptyOne)
{
    const QDiv div;
    const QString app = lv::settings::applicationName();
    const QString hex = div.Encrypt_Novo(u"Olá; 'x'"_s);
    EXPECT_EQ(div.Decrypt_Novo(hex), u"Olá; 'x'"_s);
    EXPECT_EQ(div.Decrypt_Novo(QString()), QString());

    lv::settings::save(app, u"Cifras"_s, u"ChaveNovo"_s, u"outra chave"_s);
    EXPECT_NE(div.Decrypt_Novo(hex), u"Olá; 'x'"_s);
    EXPECT_EQ(div.Decrypt_Novo(div.Encrypt_Novo(u"abc"_s)), u"abc"_s);

    lv::settings::save(app, u"Cifras"_s, u"ChaveNovo"_s, QString());
    EXPECT_THROW(div.Encrypt_Novo(u"abc"_s), lv::RaisedError);
    lv::settings::remove(app, u"Cifras"_s, u"ChaveNovo"_s);
    EXPECT_EQ(div.Decrypt_Novo(hex), u"Olá; 'x'"_s);
}

} // namespace
