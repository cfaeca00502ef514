/*
 * Prepares the ErpCompany fixture. SetUp clears the session and general parameters, sets two
 * amount decimals, three price decimals and EUR as both default and euro currency, then opens
 * gConnLocal on the company database. TearDown closes it and clears both parameter sets again, so
 * no values pass between tests. run executes each statement on a connection of its own, and m and
 * cellOf turn text into Money and read a single cell through gConnLocal.
 */
#include "ErpCompany.h"

#include "platform/db/Recordset.h"
#include "toolkit/MainConnection.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace lv::test {

void ErpCompany::SetUp()
{
    Sessao() = SessaoValues{};
    ParametrosGerais() = ParametrosGeraisValues{};
    ParametrosGeraisValues& p = ParametrosGerais();
    p.glngCasaDec = 2;
    p.glngCasaDecPreco = 3;
    p.gstrCambioDef = u"EUR"_s;
    p.gstrCambioEuro = u"EUR"_s;
    ASSERT_TRUE(openCompany(gConnLocal())) << gConnLocal().lastError().description.toStdString();
}

void ErpCompany::TearDown()
{
    gConnLocal().close();
    Sessao() = SessaoValues{};
    ParametrosGerais() = ParametrosGeraisValues{};
}

bool ErpCompany::openCompany(db::Connection& connection) const
{
    return connection.open({fixture.server(), u"Mestrano0001"_s, fixture.login(), db::Authentication::Sql, 15, 15},
                           fixture.password());
}

void ErpCompany::run(const QString& sql, const QVariantList& params)
{
    db::Connection connection;
    ASSERT_TRUE(openCompany(connection));
    ASSERT_TRUE(connection.execute(db::Sql(sql, sql), params))
        << sql.toStdString() << ": " << connection.lastError().description.toStdString();
}

Money m(const char* text)
{
    // The text must parse as Money, since the parsed result is dereferenced directly.
    return *Money::parse(QString::fromLatin1(text));
}

QString cellOf(const QString& sql, const QVariantList& params)
{
    db::Recordset rs = gConnLocal().select(db::Sql(sql, sql), params);
    // Returns the first column of the first row, with <no row> for an empty result and <null> for
    // a null cell.
    return rs.eof() ? u"<no row>"_s : rs.value(0).isNull() ? u"<null>"_s : rs.value(0).toString();
}

} // namespace lv::test
