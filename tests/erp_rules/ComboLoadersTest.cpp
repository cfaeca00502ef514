/*
 * Tests Carregar_QSEL, reached through gPelk(), which fills a SelOpta from a key column and a
 * description column of a table. It also tests Descricao_Qsel, which reads back the description of
 * the combo's current key. Each test opens a fixture company on its own connection and adds
 * TabTeste, whose rows probe duplicate pairs, Null keys and descriptions, a ";" inside a
 * description and a 250-character one. Results are read from the combo's Lista string, written
 * key:description; per entry, and from the texts of its inner QComboBox named "Combo1".
 */
#include "erp_rules/PelkErp.h"
#include "pelk/Pelk.h"

#include "FixtureServer.h"
#include "controls/ui/SelOpta.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads the texts as shown, which differ from the Lista entries where a description holds ";".
QStringList itemsOf(const SelOpta& combo)
{
    QStringList items;
    auto* list = combo.findChild<QComboBox*>(u"Combo1"_s);
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

// A company of the fixture, open on the program's connection layer, with a
// list table holding the rows that try the loader.
class ComboLoaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT_TRUE in SetUp stops the test before its body runs if the company cannot be
        // opened.
        ASSERT_TRUE(
            connection.open({fixture.server(), u"Mestrano0001"_s, fixture.login(), lv::db::Authentication::Sql, 15, 15},
                            fixture.password()));
        ASSERT_TRUE(connection.execute(
            u"create table TabTeste (NumRegisto int, Codigo varchar(10) null, Descricao varchar(300) null)"_s));
        const QVariantList rows[] = {
            {1, u"02"_s, u"Porto"_s},         {2, u"01"_s, u"Lisboa"_s},
            {3, u"01"_s, u"Lisboa"_s},        // the same pair twice
            {4, QVariant(), u"Sem código"_s}, // no key: left out
            {5, u"03"_s, QVariant()},         // no description
            {6, u"04"_s, u"Braga; Minho"_s},  // ";" splits the entry
            {7, u"05"_s, QString(250, u'x')},
        };
        for (const QVariantList& row : rows) {
            ASSERT_TRUE(connection.insertRow(
                u"TabTeste"_s, {{u"NumRegisto"_s, row[0]}, {u"Codigo"_s, row[1]}, {u"Descricao"_s, row[2]}}));
        }
    }

    lv::test::FixtureServer fixture;
    lv::db::Connection connection;
    SelOpta combo;
};

} // namespace

TEST_F(ComboLoaders, LoadsTheDemoListTablesInKeyOrder)
{
    QString descricao = u"Descricao"_s;
    // An empty QString back means the load went through. TabSexo's two keys come out in key order,
    // and the first key becomes the current one.
    EXPECT_EQ(gPelk().Carregar_QSEL(combo, u"Codigo"_s, descricao, u"TabSexo"_s, &connection), QString());
    EXPECT_EQ(combo.Lista(), u"F:Feminino;M:Masculino;"_s);
    EXPECT_EQ(combo.Chave(), u"F"_s);

    gPelk().Carregar_QSEL(combo, u"Codigo"_s, descricao, u"TabVendedor"_s, &connection);
    EXPECT_EQ(itemsOf(combo).size(), 6);
    EXPECT_EQ(itemsOf(combo).first(), u"João Pedro Carvalho"_s);
    combo.setChave(u"99"_s);
    // Setting the key by hand is enough for Descricao_Qsel to answer with that key's description.
    EXPECT_EQ(gPelk().Descricao_Qsel(combo), u"Vendas ao Balcão"_s);
}

TEST_F(ComboLoaders, BuildsTheListStringFromDistinctPairs)
{
    QString descricao = u"Descricao"_s;
    gPelk().Carregar_QSEL(combo, u"Codigo"_s, descricao, u"TabTeste"_s, &connection);
    // Keys come out 01 to 05 although 02 was inserted first. The duplicate 01:Lisboa appears once,
    // the Null-key row is left out, and the Null description gives empty text after 03:.
    EXPECT_EQ(combo.Lista(), u"01:Lisboa;02:Porto;03:;04:Braga; Minho;05:"_s + QString(250, u'x') + u';');
    // " Minho" has no ":": an entry of its own, empty.
    EXPECT_EQ(itemsOf(combo),
              (QStringList{u"Lisboa"_s, u"Porto"_s, QString(), u"Braga"_s, QString(), QString(250, u'x')}));
    EXPECT_EQ(combo.Chave(), u"01"_s);

    combo.setChave(u"05"_s);
    // The 250-character description comes back as 200 characters, so Descricao_Qsel caps its
    // result there.
    EXPECT_EQ(gPelk().Descricao_Qsel(combo), QString(200, u'x'));
    combo.setChave(u"02"_s);
    EXPECT_EQ(gPelk().Descricao_Qsel(combo), u"Porto"_s);
}

TEST_F(ComboLoaders, ABlankDescriptionColumnBecomesTheKeyColumn)
{
    QString descricao = u"  "_s;
    gPelk().Carregar_QSEL(combo, u"Codigo"_s, descricao, u"TabTeste"_s, &connection, u"where Codigo in (?, ?)"_s,
                             {u"02"_s, u"01"_s});
    // A blank description name is replaced in place by the key column's name, so both halves of
    // each entry are the key; the two ? take 02 and 01 in order.
    EXPECT_EQ(descricao, u"Codigo"_s);
    EXPECT_EQ(combo.Lista(), u"01:01;02:02;"_s);
}

TEST_F(ComboLoaders, TheConditionTakesItsValuesAsParameters)
{
    QString descricao = u"Descricao"_s;
    // The quoted text is bound as one value rather than spliced into the SQL, so it matches no row
    // instead of every row.
    gPelk().Carregar_QSEL(combo, u"Codigo"_s, descricao, u"TabTeste"_s, &connection, u"where Descricao = ?"_s,
                             {u"x' or '1'='1"_s});
    EXPECT_EQ(combo.Lista(), QString()); // no row has that text: nothing loaded
    gPelk().Carregar_QSEL(combo, u"Codigo"_s, descricao, u"TabTeste"_s, &connection, u"where Descricao = ?"_s,
                             {u"Porto"_s});
    EXPECT_EQ(combo.Lista(), u"02:Porto;"_s);
}

TEST_F(ComboLoaders, UnusableArgumentsLeaveTheComboAsItWas)
{
    // Each case starts from this list. Where the arguments are refused before any query, the combo
    // keeps it; a missing table empties the combo first and then fails.
    const QString before = u"09:Antes;"_s;
    lv::db::Connection closed;
    const struct {
        const char* what;
        QString key;
        QString table;
        lv::db::Connection* connection;
        QString expected;
    } cases[] = {
        {"no connection", u"Codigo"_s, u"TabTeste"_s, nullptr, before},
        {"closed connection", u"Codigo"_s, u"TabTeste"_s, &closed, before},
        {"blank key column", u" "_s, u"TabTeste"_s, &connection, before},
        {"blank table", u"Codigo"_s, u""_s, &connection, before},
        {"name that is not an identifier", u"Codigo"_s, u"TabTeste; drop table TabSexo"_s, &connection, before},
        {"missing table", u"Codigo"_s, u"TabQueNaoExiste"_s, &connection, QString()}, // emptied, then fails
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        combo.setLista(before);
        QString descricao = u"Descricao"_s;
        gPelk().Carregar_QSEL(combo, c.key, descricao, c.table, c.connection);
        EXPECT_EQ(combo.Lista(), c.expected);
    }
}

TEST_F(ComboLoaders, AnEmptyTableLeavesTheComboEmpty)
{
    ASSERT_TRUE(connection.execute(u"delete from TabTeste"_s));
    combo.setLista(u"09:Antes;"_s);
    QString descricao = u"Descricao"_s;
    gPelk().Carregar_QSEL(combo, u"Codigo"_s, descricao, u"TabTeste"_s, &connection);
    EXPECT_EQ(combo.Lista(), QString());
    EXPECT_EQ(combo.Chave(), QString());
    EXPECT_EQ(gPelk().Descricao_Qsel(combo), QString());
}

TEST_F(ComboLoaders, ACallFromTheEventsItLetsRunDoesNothing)
{
    // An event waiting when the loader starts tries to load another table.
    QString nested = u"Descricao"_s;
    // No event loop runs in this test, so the queued call fires only if the loader itself
    // processes events. It then meets the load already in progress and must change nothing.
    QTimer::singleShot(0, [&] { gPelk().Carregar_QSEL(combo, u"Codigo"_s, nested, u"TabSexo"_s, &connection); });
    QString descricao = u"Descricao"_s;
    gPelk().Carregar_QSEL(combo, u"Codigo"_s, descricao, u"TabTeste"_s, &connection, u"where Codigo = ?"_s,
                             {u"02"_s});
    EXPECT_EQ(combo.Lista(), u"02:Porto;"_s);
}
