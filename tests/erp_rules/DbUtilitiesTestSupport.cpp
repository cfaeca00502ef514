/*
 * Implements the DbUtilitiesTest fixture. SetUp opens both the global local connection and the
 * fixture's company connection on the fixture server, and TearDown closes them in reverse order.
 * The helpers run statements on the company connection and read selects back as lists, from
 * company or from a connection the test passes. openEmpty makes a fresh database the first time it
 * is needed.
 */
#include "DbUtilitiesTestSupport.h"

#include "platform/MousePointer.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "toolkit/SessionState.h"

#include <QFile>

namespace lv::test {

void DbUtilitiesTest::SetUp()
{
    setMousePointer(Pointer::Default);
    // ASSERT in SetUp stops the test when either connection fails to open and prints the
    // connection's last error.
    ASSERT_TRUE(open(gConnLocal())) << gConnLocal().lastError().description.toStdString();
    ASSERT_TRUE(open(company)) << company.lastError().description.toStdString();
}

void DbUtilitiesTest::TearDown()
{
    company.close();
    gConnLocal().close();
    setMousePointer(Pointer::Default);
}

bool DbUtilitiesTest::open(db::Connection& connection, const QString& database) const
{
    return connection.open({fixture.server(), database, fixture.login(), db::Authentication::Sql, 15, 15},
                           fixture.password());
}

bool DbUtilitiesTest::openEmpty(db::Connection& connection, const QString& database) const
{
    // The database file and the login's access are created only when the file is missing, so later
    // calls reuse the existing database.
    if (!QFile::exists(db::embedded::databaseFile(fixture.folder(), database))) {
        EXPECT_FALSE(db::embedded::addDatabase(fixture.folder(), database).isError());
        EXPECT_FALSE(db::embedded::grantAccess(fixture.folder(), fixture.login(), database).isError());
    }
    return open(connection, database);
}

void DbUtilitiesTest::run(const QStringList& statements)
{
    for (const QString& s : statements)
        run(s);
}

void DbUtilitiesTest::run(const QString& statement, const QVariantList& values)
{
    // A failed ASSERT ends only this helper, as gtest handles fatal failures in subroutines; the
    // calling test records the failure and goes on.
    ASSERT_TRUE(company.execute(db::Sql(statement, statement), values))
        << statement.toStdString() << ": " << company.lastError().description.toStdString();
}

QVariantList DbUtilitiesTest::column(const QString& select, db::Connection* on)
{
    QVariantList values;
    db::Recordset rs = (on ? on : &company)->select(db::Sql(select, select));
    // A select that fails to open is reported but not fatal, and the isOpen check in the loop then
    // gives an empty list.
    EXPECT_TRUE(rs.isOpen()) << select.toStdString() << ": " << rs.error().description.toStdString();
    for (; rs.isOpen() && !rs.eof(); rs.moveNext())
        values << rs.value(0);
    return values;
}

QStringList DbUtilitiesTest::rows(const QString& select, db::Connection* on)
{
    QStringList result;
    db::Recordset rs = (on ? on : &company)->select(db::Sql(select, select));
    EXPECT_TRUE(rs.isOpen()) << select.toStdString() << ": " << rs.error().description.toStdString();
    for (; rs.isOpen() && !rs.eof(); rs.moveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << (rs.value(i).isNull() ? QStringLiteral("<null>") : rs.value(i).toString());
        result << values.join(u'|');
    }
    return result;
}

} // namespace lv::test
