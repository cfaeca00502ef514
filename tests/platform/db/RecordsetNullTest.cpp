// A Null reads the same whatever its column's type, on both back ends: no
// number and no text. Qt converts a typed Null, which its ODBC plugin gives
// for Null numbers and dates, to 0 with ok true and to the text "0".
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "FixtureServer.h"
#include "TdsListener.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

using lv::test::TdsColumn;
using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;

TEST(RecordsetNulls, ANullOfAnyTypeConvertsToNoNumberAndNoTextOnBothBackEnds)
{
    using Type = TdsColumn::Type;
    const struct {
        TdsColumn column;
        const char* declared;  // on the embedded server
    } cases[] = {
        {{u"Qtd"_s, Type::Int}, "int"},
        {{u"Pequeno"_s, Type::SmallInt}, "smallint"},
        {{u"Grande"_s, Type::BigInt}, "bigint"},
        {{u"Activo"_s, Type::Bit}, "bit"},
        {{u"NumRegisto"_s, Type::Numeric, 18, 0}, "numeric (18,0)"},
        {{u"Preco"_s, Type::Numeric, 18, 2}, "numeric (18,2)"},
        {{u"Taxa"_s, Type::Float}, "float"},
        {{u"Data"_s, Type::DateTime}, "datetime"},
        {{u"Nome"_s, Type::Varchar}, "varchar (10)"},
    };
    const auto check = [&](const Recordset& rs) {
        ASSERT_FALSE(rs.eof()) << rs.error().description.toStdString();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.column.name.toStdString());
            const int index = rs.fieldIndex(c.column.name);
            ASSERT_GE(index, 0);
            for (const QVariant& v : {rs.value(c.column.name), rs.value(index)}) {
                EXPECT_TRUE(v.isValid());
                EXPECT_TRUE(v.isNull());
                bool ok = true;
                (void)v.toLongLong(&ok);
                EXPECT_FALSE(ok) << "toLongLong";
                ok = true;
                (void)v.toInt(&ok);
                EXPECT_FALSE(ok) << "toInt";
                ok = true;
                (void)v.toDouble(&ok);
                EXPECT_FALSE(ok) << "toDouble";
                EXPECT_EQ(v.toString(), QString());
            }
            EXPECT_TRUE(rs.isNull(c.column.name));
            EXPECT_EQ(rs.text(index), QString());
        }
        EXPECT_FALSE(rs.failed());
    };

    {
        SCOPED_TRACE("SQL Server");
        QList<TdsColumn> columns;
        for (const auto& c : cases)
            columns << c.column;
        const TdsResult nulls = lv::test::typedResult(columns, {lv::test::TdsRow(columns.size())});
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (r.statement.contains(u"from Fichas"_s))
                return nulls;
            return std::nullopt;
        });
        Connection conn;
        ASSERT_TRUE(conn.open(
            {lv::test::listenerServer(listener), u"Mestrano0001"_s, u"sa"_s, Authentication::Sql, 5, 5}, u"pw"_s))
            << conn.lastError().description.toStdString();
        check(conn.select(Sql(u"select * from Fichas"_s)));
        conn.close();
        listener.stop();
    }
    {
        SCOPED_TRACE("embedded server");
        const lv::test::FixtureServer server;
        Connection conn;
        ASSERT_TRUE(conn.open({server.server(), u"Mestrano0001"_s, server.login(), Authentication::Sql, 5, 5},
                              server.password()))
            << conn.lastError().description.toStdString();
        QStringList declared;
        for (const auto& c : cases)
            declared << c.column.name + u' ' + QString::fromLatin1(c.declared);
        ASSERT_TRUE(conn.execute(u"create table Fichas ("_s + declared.join(u", "_s) + u')'))
            << conn.lastError().description.toStdString();
        ASSERT_TRUE(conn.execute(u"insert into Fichas (Qtd) values (null)"_s));
        check(conn.select(Sql(u"select * from Fichas"_s)));
    }
}

} // namespace
