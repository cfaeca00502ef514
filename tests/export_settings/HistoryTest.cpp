#include "export_settings/History.h"

#include "HistoryTestSupport.h"
#include "pelk/Pelk.h"
#include "platform/MousePointer.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/SessionState.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using lv::test::listRows;

namespace {

// The error of a result; no error when it succeeded.
lv::db::DbError errorOf(const lv::db::DbResult<>& result)
{
    return result.ok() ? lv::db::DbError{} : result.error();
}

TEST(RequestState, TextOfEachProcessedValue)
{
    const struct {
        QVariant processado;
        QString shown;
    } cases[] = {
        {0, u"Pedido Não processado"_s},
        {1, u"Pedido processado"_s},
        {2, u"Pedido fora do enquadramento das configurações "_s},
        {5, u""_s},
        {-1, u""_s},
        {QVariant(), u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.processado.toString().toStdString());
        EXPECT_EQ(lv::history::requestStateText(c.processado), c.shown);
    }
}

class RequestHistory : public lv::test::HistorySession {
protected:
    void SetUp() override
    {
        HistorySession::SetUp();
        gPelk().Cria_lvwLISTA(list, lv::history::kRequestColumns);
    }

    lv::ListViewModel list;
};

TEST_F(RequestHistory, ListsEveryRequestOldestFirstWithItsStateAndLogsTheSearch)
{
    addRequestRow(u"diario20240305"_s, u"2024-03-05"_s, 0);
    addRequestRow(u"diario20240306"_s, u"2024-03-06"_s, 1);
    addRequestRow(u"extra"_s, u"2024-03-05"_s, 2);
    // A row with Null columns shows them empty and the listing goes on.
    addRequestRow(QVariant(), QVariant(), QVariant());
    addRequestRow(u"diario20240307"_s, u"2024-03-07"_s, 5);

    const lv::db::DbError failure = errorOf(lv::history::searchRequests(list, QString()));

    EXPECT_FALSE(failure.isError()) << failure.description.toStdString();
    const QList<QStringList> expected = {
        {u"1"_s, u"05-03-2024"_s, u"diario20240305"_s, u"Pedido Não processado"_s},
        {u"2"_s, u"06-03-2024"_s, u"diario20240306"_s, u"Pedido processado"_s},
        {u"3"_s, u"05-03-2024"_s, u"extra"_s, u"Pedido fora do enquadramento das configurações "_s},
        {u"4"_s, u""_s, u""_s, u""_s},
        {u"5"_s, u"07-03-2024"_s, u"diario20240307"_s, u""_s},
    };
    EXPECT_EQ(listRows(list), expected);
    EXPECT_EQ(list.selectedRow(), 4);
    EXPECT_EQ(loggedEvents(), QStringList{u"Pesquisa de Registos no Histórico de Pedidos () "_s});
    EXPECT_TRUE(sink.empty());
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
}

TEST_F(RequestHistory, TheDateBoxLimitsTheSearchAndGoesToTheLogAsTyped)
{
    addRequestRow(u"a"_s, u"2024-03-05"_s, 0);
    addRequestRow(u"b"_s, u"2024-03-06"_s, 0);
    addRequestRow(u"c"_s, u"2024-03-05"_s, 1);

    const struct {
        QString box;
        QStringList names;
    } cases[] = {
        {u"05-03-2024"_s, {u"a"_s, u"c"_s}},
        {u"06-03-2024"_s, {u"b"_s}},
        {u"01-01-2023"_s, {}},
        {u"   "_s, {u"a"_s, u"b"_s, u"c"_s}},
        // A value, never part of the statement.
        {u"05-03-2024' or '1'='1"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        list.addItem(u"left over"_s);
        EXPECT_TRUE(lv::history::searchRequests(list, c.box).ok());
        QStringList names;
        for (const QStringList& row : listRows(list))
            names << row.value(2);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(list.selectedRow(), c.names.isEmpty() ? -1 : c.names.size() - 1);
        const QStringList events = loggedEvents();
        EXPECT_EQ(events.value(events.size() - 1), u"Pesquisa de Registos no Histórico de Pedidos ("_s + c.box + u") "_s);
    }
}

TEST_F(RequestHistory, AFailedSearchReturnsItsErrorAndLogsNothing)
{
    run(u"drop table LUMIVART_Pedidos"_s);
    list.addItem(u"left over"_s);

    const lv::db::DbError failure = errorOf(lv::history::searchRequests(list, QString()));

    EXPECT_TRUE(failure.isError());
    EXPECT_FALSE(failure.description.isEmpty());
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_TRUE(loggedEvents().isEmpty());
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
}

TEST_F(RequestHistory, AConnectionThatFailsShowsItsBoxAndTheSearchFailsAfterIt)
{
    Sessao().gstrPassword = u"wrong"_s;

    const lv::db::DbError failure = errorOf(lv::history::searchRequests(list, QString()));

    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.last().title, u"Ligação à Base de Dados ("_s + fixture.server() + u") Abrir Ligação"_s);
    EXPECT_EQ(failure.number, 3704);
}

TEST_F(RequestHistory, AddsARequestInStateZeroForThePickedDateEachTime)
{
    const struct {
        QString picked;
        QString name;
        QString stored;
    } cases[] = {
        {u"05-03-2024"_s, u"diario20240305"_s, u"2024-03-05"_s},
        {u"31-12-2025"_s, u"diario20251231"_s, u"2025-12-31"_s},
        {u"05-03-2024"_s, u"diario20240305"_s, u"2024-03-05"_s},
    };
    QList<QStringList> expectedRows;
    QStringList expectedLog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
        EXPECT_TRUE(lv::history::addRequest(c.picked).ok());
        expectedRows << QStringList{c.name, c.stored, u"0"_s};
        expectedLog << u"Adiconou Pedido no Histórico de Pedidos ("_s + c.picked + u") "_s;
    }
    EXPECT_EQ(rows(u"select Pedido,Data,Processado from LUMIVART_Pedidos order by NumRegisto"_s), expectedRows);
    EXPECT_EQ(loggedEvents(), expectedLog);
    EXPECT_TRUE(sink.empty());
}

TEST_F(RequestHistory, AnAdditionThatFailsAddsAndLogsNothing)
{
    // A text that is no date.
    lv::db::DbError failure = errorOf(lv::history::addRequest(u"abc"_s));
    EXPECT_EQ(failure.number, 13);

    run(u"drop table LUMIVART_Pedidos"_s);
    failure = errorOf(lv::history::addRequest(u"05-03-2024"_s));
    EXPECT_TRUE(failure.isError());

    EXPECT_TRUE(loggedEvents().isEmpty());
    EXPECT_TRUE(sink.empty());
}

class EventHistory : public lv::test::HistorySession {
protected:
    void SetUp() override
    {
        HistorySession::SetUp();
        gPelk().Cria_lvwLISTA(list, lv::history::kEventColumns);
        addLogRow(u"lumivart"_s, u"2024-03-05"_s, u"09:00:00"_s, u"Entrada no Aplicativo "_s);
        addLogRow(u"lumivart"_s, u"2024-03-05"_s, u"09:10:00"_s, u"Actualização de Filtros de Produtos "_s);
        addLogRow(u"outro"_s, u"2024-03-06"_s, u"10:00:00"_s, u"Actualização de Configurações Gerais "_s);
        addLogRow(u"lumivart"_s, u"2024-03-06"_s, u"11:00:00"_s, u"Saida do Aplicativo "_s);
    }

    QStringList listedNumbers() const
    {
        QStringList numbers;
        for (const QStringList& row : listRows(list))
            numbers << row.value(0);
        return numbers;
    }

    lv::ListViewModel list;
};

TEST_F(EventHistory, FindsByDateAndByTheBeginningOfTheEventAndLogsTheSearch)
{
    const struct {
        QString date;
        QString event;
        QStringList found;
        QString logged;
    } cases[] = {
        {u"05-03-2024"_s, u""_s, {u"1"_s, u"2"_s}, u"05-03-2024"_s},
        {u""_s, u"Actualização"_s, {u"2"_s, u"3"_s}, u"Actualização"_s},
        {u"06-03-2024"_s, u"Actualização"_s, {u"3"_s}, u"06-03-2024  Actualização"_s},
        // Only the beginning counts; "%" and "_" are wildcards.
        {u""_s, u"Filtros"_s, {}, u"Filtros"_s},
        {u""_s, u"%Filtros"_s, {u"2"_s}, u"%Filtros"_s},
        {u""_s, u"Actualiza__o de C"_s, {u"3"_s}, u"Actualiza__o de C"_s},
        // A leading blank is part of the text; blanks alone set no condition.
        {u""_s, u" Entrada"_s, {}, u"Entrada"_s},
        {u"05-03-2024"_s, u"   "_s, {u"1"_s, u"2"_s}, u"05-03-2024"_s},
        {u"07-03-2024"_s, u""_s, {}, u"07-03-2024"_s},
        {u""_s, u"x' or '1'='1"_s, {}, u"x' or '1'='1"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.date + u'|' + c.event).toStdString());
        // Only the four rows above, not the entries of earlier searches.
        run(u"delete from LUMIVART_Log where NumRegisto>4"_s);

        EXPECT_TRUE(lv::history::searchEvents(list, c.date, c.event).ok());

        EXPECT_EQ(listedNumbers(), c.found);
        EXPECT_EQ(list.selectedRow(), static_cast<int>(c.found.size()) - 1);
        EXPECT_EQ(loggedEvents().value(4), u"Pesquisa de Registos no Histórico de Eventos ("_s + c.logged + u") "_s);
    }
    EXPECT_TRUE(sink.empty());
}

TEST_F(EventHistory, ShowsEachColumnAsStoredAndANullColumnEmpty)
{
    addLogRow(QVariant(), QVariant(), QVariant(), QVariant());
    addLogRow(u"lumivart"_s, u"2024-03-07"_s, u"08:00:00"_s, u"Saida do Aplicativo "_s);

    EXPECT_TRUE(lv::history::searchEvents(list, QString(), QString()).ok());

    const QList<QStringList> rows = listRows(list);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], (QStringList{u"1"_s, u"05-03-2024"_s, u"09:00:00"_s, u"lumivart"_s, u"Entrada no Aplicativo "_s}));
    EXPECT_EQ(rows[4], (QStringList{u"5"_s, u""_s, u""_s, u""_s, u""_s}));
    EXPECT_EQ(rows[5], (QStringList{u"6"_s, u"07-03-2024"_s, u"08:00:00"_s, u"lumivart"_s, u"Saida do Aplicativo "_s}));
    EXPECT_EQ(list.selectedRow(), 5);
}

TEST_F(EventHistory, TheEntryOfASearchShowsInTheNextOne)
{
    const QString today = QDate::currentDate().toString(u"dd-MM-yyyy"_s);
    EXPECT_TRUE(lv::history::searchEvents(list, today, QString()).ok());
    EXPECT_EQ(list.itemCount(), 0);

    EXPECT_TRUE(lv::history::searchEvents(list, today, QString()).ok());
    ASSERT_EQ(list.itemCount(), 1);
    EXPECT_EQ(list.text(0, 4), u"Pesquisa de Registos no Histórico de Eventos ("_s + today + u") "_s);
    EXPECT_EQ(list.text(0, 3), u"lumivart"_s);
}

TEST_F(EventHistory, AFailedSearchReturnsItsError)
{
    run(u"drop table LUMIVART_Log"_s);
    const lv::db::DbError failure = errorOf(lv::history::searchEvents(list, QString(), QString()));
    EXPECT_TRUE(failure.isError());
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
}

} // namespace
