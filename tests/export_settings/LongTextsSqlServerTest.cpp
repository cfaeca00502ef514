// The program's own long text columns read on SQL Server through the loopback
// listener: the driver reads a text over 255 bytes as no value, so the event
// log and the client classification must read theirs as stored bytes.
#include "export_settings/ClientClassification.h"
#include "export_settings/History.h"

#include "TdsListener.h"
#include "TdsTables.h"
#include "pelk/Pelk.h"
#include "platform/CodePage.h"
#include "platform/MousePointer.h"
#include "platform/RecordingMessageSink.h"
#include "platform/db/Connection.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/SessionState.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;

// The session values of a company on the listener, as after a login.
class LongTextsOnSqlServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sessao() = SessaoValues{};
        lv::setMousePointer(lv::Pointer::Default);
    }
    void TearDown() override
    {
        Sessao() = SessaoValues{};
        lv::setMousePointer(lv::Pointer::Default);
    }

    static void sessionOn(const TdsListener& listener)
    {
        SessaoValues& s = Sessao();
        s.gstrServidor = lv::test::listenerServer(listener);
        s.gstrLogin = u"lumivart"_s;
        s.gstrPassword = u"pw"_s;
        s.gstrTipoAutentica = u"SQL"_s;
        s.gstrCodigoEmpresa = u"0001"_s;
    }

    lv::ScopedRecordingMessageSink sink;
};

TEST_F(LongTextsOnSqlServer, TheEventLogListsLongEventsWholeAndShortOnesAsBefore)
{
    const QString of300 = lv::test::accentedText(300);
    const QString of20000 = lv::test::accentedText(20000);
    TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
        if (lv::test::asksForColumns(r))
            return lv::test::catalogueAnswer({{"Evento", "text", "16"},
                                              {"NumRegisto", "numeric", "9"},
                                              {"Utilizador", "varchar", "128"},
                                              {"Data", "varchar", "10"},
                                              {"Hora", "varchar", "10"}});
        if (!r.statement.contains(u"LUMIVART_Log"_s) || r.statement.startsWith(u"Insert"_s))
            return std::nullopt;
        TdsResult events{u"Evento"_s, lv::codepage::toBytes(of300)};
        events.more = {
            {u"NumRegisto"_s, "1"}, {u"Utilizador"_s, "lumivart"}, {u"Data"_s, "2024-03-05"}, {u"Hora"_s, "09:00:00"}};
        events.laterRows = {lv::codepage::toBytes(of20000), "Entrada no Aplicativo "};
        events.laterMore = {{"2", "lumivart", "2024-03-05", "09:01:00"}, {"3", "outro", "2024-03-06", "10:00:00"}};
        return lv::test::longTextAnswer(r, events);
    });
    sessionOn(listener);
    lv::ListViewModel list;
    gPelk().Cria_lvwLISTA(list, lv::history::kEventColumns);

    const lv::db::DbResult<> searched = lv::history::searchEvents(list, QString(), QString());

    ASSERT_TRUE(searched.ok()) << searched.error().description.toStdString();
    ASSERT_EQ(list.itemCount(), 3);
    const QStringList first = {u"1"_s, u"05-03-2024"_s, u"09:00:00"_s, u"lumivart"_s};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(list.text(0, c), first.at(c));
    EXPECT_TRUE(list.text(0, 4) == of300) << "an event of " << list.text(0, 4).size() << " characters";
    EXPECT_TRUE(list.text(1, 4) == of20000) << "an event of " << list.text(1, 4).size() << " characters";
    EXPECT_EQ(list.text(2, 3), u"outro"_s);
    EXPECT_EQ(list.text(2, 4), u"Entrada no Aplicativo "_s);
    EXPECT_EQ(list.selectedRow(), 2);
    EXPECT_TRUE(sink.empty());
    listener.stop();

    // The search went to the log once it had listed everything.
    const QList<TdsRequest>& requests = listener.requests();
    const auto logged = std::find_if(requests.cbegin(), requests.cend(), [](const TdsRequest& r) {
        return r.statement.startsWith(u"Insert Into LUMIVART_Log"_s);
    });
    ASSERT_NE(logged, requests.cend());
    EXPECT_EQ(logged->values.value(1), u"Pesquisa de Registos no Histórico de Eventos () "_s);
}

// A wholesaler's movement types joined past 256 bytes are shown whole, and a
// save of the window's rows keeps them so.
TEST_F(LongTextsOnSqlServer, AClientsLongMovementTypesAreShownAndSavedWhole)
{
    QString types;
    for (int code = 1; types.size() < 300; ++code)
        types += u"Ç%1/"_s.arg(code, 3, 10, QChar(u'0'));
    TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
        if (lv::test::asksForColumns(r))
            return lv::test::catalogueAnswer({{"TipoMov", "text", "16"},
                                              {"NumRegisto", "numeric", "9"},
                                              {"Codigo", "varchar", "20"},
                                              {"TipoCli", "varchar", "20"},
                                              {"Per", "money", "8"}});
        if (!r.statement.startsWith(u"select"_s, Qt::CaseInsensitive)
            || !r.statement.contains(u"LUMIVART_ClientesPer"_s))
            return std::nullopt;
        TdsResult stored{u"TipoMov"_s, lv::codepage::toBytes(types)};
        stored.more = {{u"NumRegisto"_s, "1"}, {u"Codigo"_s, "C1"}, {u"TipoCli"_s, "Armazenista"}, {u"Per"_s, "0"}};
        stored.laterRows = {"FT/"};
        stored.laterMore = {{"2", "C2", "Armazenista", "0"}};
        return lv::test::longTextAnswer(r, stored);
    });
    lv::db::Connection connection;
    ASSERT_TRUE(connection.open(
        {lv::test::listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s, lv::db::Authentication::Sql, 5, 5},
        u"pw"_s))
        << connection.lastError().description.toStdString();

    const auto read = lv::classification::readClassifications(connection);
    ASSERT_TRUE(read.ok()) << read.error().description.toStdString();
    ASSERT_EQ(read->size(), 2);
    EXPECT_TRUE(read->at(0).tipoMov == types) << "types of " << read->at(0).tipoMov.size() << " characters";
    EXPECT_EQ(read->at(1).tipoMov, u"FT/"_s);

    lv::ListViewModel clients;
    gPelk().Cria_lvwLISTA(clients, lv::classification::clientColumns());
    for (const QString& code : {u"C1"_s, u"C2"_s}) {
        const QString row[] = {code, u"Cliente "_s + code, QString(), u" "_s, QString()};
        clients.addItem(row);
    }
    lv::classification::showStored(clients, *read);
    EXPECT_TRUE(clients.text(0, lv::classification::kTypesColumn) == types);
    EXPECT_EQ(clients.text(1, lv::classification::kTypesColumn), u"FT/"_s);

    const lv::db::DbResult<> saved = lv::classification::rewriteClassifications(
        connection, lv::classification::rowsToStore(clients));
    ASSERT_TRUE(saved.ok()) << saved.error().description.toStdString();
    connection.close();
    listener.stop();
    QStringList kept;
    for (const TdsRequest& r : listener.requests()) {
        if (r.statement.startsWith(u"insert into [LUMIVART_ClientesPer]"_s))
            kept << r.values.value(2);
    }
    EXPECT_EQ(kept, (QStringList{types, u"FT/"_s}));
}

} // namespace
