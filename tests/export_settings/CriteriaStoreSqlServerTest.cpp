// A stored criterion read on SQL Server through the loopback listener: a long
// Conteudo is read whole (Qt's plugin read it as no value, which the next save
// would have dropped), a Null one is Null.
#include "export_settings/CriteriaStore.h"

#include "TdsListener.h"
#include "export_settings/CriteriaMovement.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::test::TdsColumn;
using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;

TEST(CriteriaStoreOnSqlServer, ALongContentIsReadWholeAndANullOneIsNull)
{
    const struct {
        const char* what;
        TdsResult answer;
        bool null;
        QString conteudo;
    } cases[] = {
        {"Null", TdsResult{u"Conteudo"_s, {}, TdsResult::Kind::Varchar, {{u"Transaccao"_s, "S"}}, true}, true, {}},
        {"a code", TdsResult{u"Conteudo"_s, "G1", TdsResult::Kind::Varchar, {{u"Transaccao"_s, "S"}}}, false, u"G1"_s},
        {"a 1,000-byte code",
         TdsResult{u"Conteudo"_s, QByteArray(1000, '\xe7'), TdsResult::Kind::VarcharMax, {{u"Transaccao"_s, "S"}}},
         false, QString(1000, u'ç')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (r.statement.contains(u"LUMIVART_Produtos"_s))
                return c.answer;
            return std::nullopt;
        });
        lv::db::Connection conn;
        ASSERT_TRUE(conn.open(
            {lv::test::listenerServer(listener), u"Mestrano0001"_s, u"sa"_s, lv::db::Authentication::Sql, 5, 5},
            u"pw"_s))
            << conn.lastError().description.toStdString();
        const lv::db::DbResult<QList<lv::criteria::StoredRow>> read = lv::criteria::readKind(
            conn, lv::criteria::selectKind(lv::criteria::produtosTable(), u"Grupo"_s));
        ASSERT_TRUE(read.ok()) << read.error().description.toStdString();
        ASSERT_EQ(read->size(), 1);
        EXPECT_EQ(read->first().conteudoNull, c.null);
        EXPECT_TRUE(read->first().conteudo == c.conteudo) << read->first().conteudo.size() << " characters";
        EXPECT_EQ(read->first().transaccao, u"S"_s);
        conn.close();
        listener.stop();
    }
}

// The movement values the user left alone go back as the texts the varchar
// column held: a stored fraction of decimals is not read as a number.
TEST(CriteriaStoreOnSqlServer, StoredMovementValuesAreWrittenBackAsTheirTexts)
{
    const QList<TdsColumn> columns = {
        {u"Patamar"_s, TdsColumn::Type::Varchar},
        {u"Conteudo"_s, TdsColumn::Type::Varchar},
        {u"Transaccao"_s, TdsColumn::Type::Varchar},
    };
    const QList<lv::test::TdsRow> stored = {
        {u"Percentagem"_s, u"12.5"_s, QVariant()},
        {u"CasasDec"_s, u"3.7"_s, QVariant()},
        {u"Arredonda"_s, u"Defeito"_s, u""_s},
    };
    TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
        if (!r.statement.startsWith(u"Select * from LUMIVART_MovProduto"_s))
            return std::nullopt;
        QList<lv::test::TdsRow> rows;
        for (const lv::test::TdsRow& row : stored) {
            if (r.statement.contains(u"Patamar='"_s + row.first().toString() + u'\''))
                rows << row;
        }
        return lv::test::typedResult(columns, rows);
    });
    lv::db::Connection conn;
    ASSERT_TRUE(conn.open(
        {lv::test::listenerServer(listener), u"Mestrano0001"_s, u"sa"_s, lv::db::Authentication::Sql, 5, 5}, u"pw"_s))
        << conn.lastError().description.toStdString();

    lv::criteria::MovementValues values;
    const lv::db::DbResult<> loaded = lv::criteria::loadValues(conn, values);
    ASSERT_TRUE(loaded.ok()) << loaded.error().description.toStdString();
    EXPECT_EQ(values.casasDec, u"3.7"_s);
    const lv::db::DbResult<> saved =
        lv::criteria::rewriteTable(conn, lv::criteria::movProdutoTable(), lv::criteria::valueRows(values));
    ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
    conn.close();
    listener.stop();

    QList<QStringList> written;
    for (const TdsRequest& r : listener.requests()) {
        if (r.statement.startsWith(u"Insert Into LUMIVART_MovProduto"_s))
            written << (r.values.isEmpty() ? QStringList{r.statement} : r.values);
    }
    EXPECT_EQ(written, (QList<QStringList>{
                           {u"Percentagem"_s, u"12.5"_s, u""_s},
                           {u"CasasDec"_s, u"3.7"_s, u""_s},
                           {u"Insert Into LUMIVART_MovProduto (Patamar,Conteudo,Transaccao) VALUES "
                            u"('Arredonda','Defeito','')"_s},
                       }));
}

} // namespace
