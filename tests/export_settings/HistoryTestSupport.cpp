#include "HistoryTestSupport.h"

#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/dBASE.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace lv::test {
namespace {

// Opens Mestrano0001 as the fixture login.
bool openCompany(db::Connection& connection, const FixtureServer& fixture)
{
    return connection.open({fixture.server(), u"Mestrano0001"_s, fixture.login(), db::Authentication::Sql, 15, 15},
                           fixture.password());
}

} // namespace

void HistorySession::SetUp()
{
    Sessao() = SessaoValues{};
    ParametrosGerais() = ParametrosGeraisValues{};
    setMousePointer(Pointer::Default);
    SessaoValues& s = Sessao();
    s.gstrServidor = fixture.server();
    s.gstrLogin = fixture.login();
    s.gstrPassword = fixture.password();
    s.gstrTipoAutentica = u"SQL"_s;
    s.gstrCodigoEmpresa = u"0001"_s;
    ASSERT_TRUE(openCompany(gConnLocal(), fixture));
    dBASE::CriaTabelas();
}

void HistorySession::TearDown()
{
    gConnLocal().close();
    Sessao() = SessaoValues{};
    setMousePointer(Pointer::Default);
}

void HistorySession::run(const QString& sql, const QVariantList& params)
{
    db::Connection connection;
    ASSERT_TRUE(openCompany(connection, fixture));
    ASSERT_TRUE(connection.execute(db::Sql(sql, sql), params))
        << sql.toStdString() << ": " << connection.lastError().description.toStdString();
}

QList<QStringList> HistorySession::rows(const QString& sql)
{
    QList<QStringList> result;
    db::Connection connection;
    EXPECT_TRUE(openCompany(connection, fixture));
    db::Recordset rs = connection.select(db::Sql(sql, sql));
    EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
    for (; rs.isOpen() && !rs.eof(); rs.moveNext()) {
        QStringList row;
        for (int c = 0; c < rs.fieldCount(); ++c)
            row << (rs.value(c).isNull() ? u"<null>"_s : rs.value(c).toString());
        result << row;
    }
    return result;
}

void HistorySession::addRequestRow(const QVariant& pedido, const QVariant& data, const QVariant& processado)
{
    run(u"insert into LUMIVART_Pedidos (Pedido,Data,Processado) values (?,?,?)"_s, {pedido, data, processado});
}

void HistorySession::addLogRow(const QVariant& utilizador, const QVariant& data, const QVariant& hora,
                               const QVariant& evento)
{
    run(u"insert into LUMIVART_Log (Utilizador,Data,Hora,Evento) values (?,?,?,?)"_s,
        {utilizador, data, hora, evento});
}

QStringList HistorySession::loggedEvents()
{
    QStringList events;
    for (const QStringList& row : rows(u"select Evento from LUMIVART_Log order by NumRegisto"_s))
        events << row.value(0);
    return events;
}

QList<QStringList> listRows(const ListViewModel& list)
{
    QList<QStringList> result;
    for (int row = 0; row < list.itemCount(); ++row) {
        QStringList texts;
        for (int column = 0; column < list.columnHeaderCount(); ++column)
            texts << list.text(row, column);
        result << texts;
    }
    return result;
}

} // namespace lv::test
