// The program's own long text columns read on SQL Server through the loopback
// listener: the driver reads a text over 64 KiB as no value, so the event log
// and the client classification must read theirs as stored bytes.
#include "export_settings/ClientClassification.h"
#include "export_settings/History.h"

#include "TdsListener.h"
#include "TdsTables.h"
#include "pelk/Pelk.h"
#include "platform/MousePointer.h"
#include "platform/RecordingMessageSink.h"
#include "platform/db/Connection.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/SessionState.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using lv::test::TdsColumn;
using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;
using Type = TdsColumn::Type;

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
    // Past 64 KiB a plain read of a text gives no value.
    const QStringList events = {lv::test::accentedText(300), lv::test::accentedText(20000),
                                lv::test::accentedText(70000), QString(), u"Entrada no Aplicativo "_s};
    const QList<TdsColumn> columns = {{u"NumRegisto"_s, Type::Numeric, 18, 0},
                                      {u"Utilizador"_s, Type::Varchar},
                                      {u"Data"_s, Type::Varchar},
                                      {u"Hora"_s, Type::Varchar},
                                      {u"Evento"_s, Type::Text}};
    QList<lv::test::TdsRow> rows;
    for (qsizetype i = 0; i < events.size(); ++i) {
        rows << lv::test::TdsRow{i + 1, u"lumivart"_s, u"2024-03-05"_s, u"09:00:00"_s,
                                 events.at(i).isNull() ? QVariant() : QVariant(events.at(i))};
    }
    TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
        if (lv::test::asksForColumns(r))
            return lv::test::catalogueAnswer(columns);
        if (!r.statement.startsWith(u"select"_s, Qt::CaseInsensitive) || !r.statement.contains(u"LUMIVART_Log"_s))
            return std::nullopt;
        return lv::test::rowsAnswer(r, columns, rows);
    });
    sessionOn(listener);
    lv::ListViewModel list;
    gPelk().Cria_lvwLISTA(list, lv::history::kEventColumns);

    const lv::db::DbResult<> searched = lv::history::searchEvents(list, QString(), QString());

    ASSERT_TRUE(searched.ok()) << searched.error().description.toStdString();
    ASSERT_EQ(list.itemCount(), events.size());
    for (int row = 0; row < events.size(); ++row) {
        SCOPED_TRACE(row);
        const QStringList shown = {QString::number(row + 1), u"05-03-2024"_s, u"09:00:00"_s, u"lumivart"_s};
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(list.text(row, c), shown.at(c));
        EXPECT_TRUE(list.text(row, 4) == events.at(row)) << "an event of " << list.text(row, 4).size() << " characters";
    }
    EXPECT_EQ(list.selectedRow(), events.size() - 1);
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

// A wholesaler's movement types, joined into one long text, are shown whole,
// and a save of the window's rows keeps them so.
TEST_F(LongTextsOnSqlServer, AClientsLongMovementTypesAreShownAndSavedWhole)
{
    const auto typesOf = [](qsizetype bytes) {
        QString types;
        for (int code = 1; types.size() < bytes; ++code)
            types += u"Ç%1/"_s.arg(code, 5, 10, QChar(u'0'));
        return types;
    };
    const QStringList types = {typesOf(300), typesOf(70000), u"FT/"_s, QString()};
    const QList<TdsColumn> columns = {{u"NumRegisto"_s, Type::Numeric, 18, 0},
                                      {u"Codigo"_s, Type::Varchar},
                                      {u"TipoCli"_s, Type::Varchar},
                                      {u"TipoMov"_s, Type::Text},
                                      {u"Per"_s, Type::Numeric, 19, 4}};
    QList<lv::test::TdsRow> rows;
    for (qsizetype i = 0; i < types.size(); ++i) {
        rows << lv::test::TdsRow{i + 1, u"C%1"_s.arg(i + 1), u"Armazenista"_s,
                                 types.at(i).isNull() ? QVariant() : QVariant(types.at(i)), QVariant()};
    }
    TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
        if (lv::test::asksForColumns(r))
            return lv::test::catalogueAnswer(columns);
        if (!r.statement.startsWith(u"select"_s, Qt::CaseInsensitive)
            || !r.statement.contains(u"LUMIVART_ClientesPer"_s))
            return std::nullopt;
        return lv::test::rowsAnswer(r, columns, rows);
    });
    lv::db::Connection connection;
    ASSERT_TRUE(connection.open(
        {lv::test::listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s, lv::db::Authentication::Sql, 5, 5},
        u"pw"_s))
        << connection.lastError().description.toStdString();

    const auto read = lv::classification::readClassifications(connection);
    ASSERT_TRUE(read.ok()) << read.error().description.toStdString();
    ASSERT_EQ(read->size(), types.size());
    lv::ListViewModel clients;
    gPelk().Cria_lvwLISTA(clients, lv::classification::clientColumns());
    for (const lv::classification::StoredClassification& stored : *read) {
        const QString row[] = {stored.codigo, u"Cliente "_s + stored.codigo, QString(), u" "_s, QString()};
        clients.addItem(row);
    }
    lv::classification::showStored(clients, *read);
    for (int row = 0; row < types.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(read->at(row).tipoMov == types.at(row))
            << "types of " << read->at(row).tipoMov.size() << " characters";
        EXPECT_TRUE(clients.text(row, lv::classification::kTypesColumn) == types.at(row));
    }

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
    EXPECT_EQ(kept, (QStringList{types.at(0), types.at(1), types.at(2), u""_s}));
}

} // namespace
