// A cell read through Qt's ODBC plugin on the loopback listener: a Null, a
// short text and a long text the driver cannot read give one answer each,
// whichever accessor asks first.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "TdsListener.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;

struct CellCase {
    const char* what;
    TdsResult answer;
    QVariant value; // invalid for an unreadable value
    bool null;
    QString text;
    bool fails;
};

TEST(RecordsetOnSqlServer, EveryAccessorTellsAValueANullAndAnUnreadableValueApart)
{
    const CellCase cases[] = {
        {"Null", TdsResult{u"Nota"_s, {}, TdsResult::Kind::Varchar, {}, true}, QVariant(QMetaType::fromType<QString>()),
         true, QString(), false},
        {"a short text", TdsResult{u"Nota"_s, "Bloqueado \xa3"}, QVariant(u"Bloqueado £"_s), false, u"Bloqueado £"_s,
         false},
        {"a 1,000-byte varchar(max)", TdsResult{u"Nota"_s, QByteArray(1000, 'n'), TdsResult::Kind::VarcharMax},
         QVariant(), false, QString(), true},
    };
    // Each accessor on a fresh result: the first to meet an unreadable value
    // fails the result.
    const struct {
        const char* name;
        std::function<void(const Recordset&, const CellCase&)> check;
    } accessors[] = {
        {"value",
         [](const Recordset& rs, const CellCase& c) {
             const QVariant v = rs.value(u"Nota"_s);
             EXPECT_EQ(v.isValid(), c.value.isValid());
             EXPECT_EQ(v.isNull(), c.value.isNull());
             EXPECT_EQ(v.toString(), c.value.toString());
         }},
        {"isNull", [](const Recordset& rs, const CellCase& c) { EXPECT_EQ(rs.isNull(u"Nota"_s), c.null); }},
        {"text", [](const Recordset& rs, const CellCase& c) { EXPECT_EQ(rs.text(u"Nota"_s), c.text); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (r.statement.contains(u"Nota"_s))
                return c.answer;
            return std::nullopt;
        });
        Connection conn;
        ASSERT_TRUE(conn.open(
            {lv::test::listenerServer(listener), u"Mestrano0001"_s, u"sa"_s, Authentication::Sql, 5, 5}, u"pw"_s))
            << conn.lastError().description.toStdString();
        for (const auto& a : accessors) {
            SCOPED_TRACE(a.name);
            Recordset rs = conn.select(Sql(u"select Nota from TabSituacao"_s));
            ASSERT_FALSE(rs.eof()) << rs.error().description.toStdString();
            ASSERT_FALSE(rs.failed());
            a.check(rs, c);
            // Asked again, the same answer.
            a.check(rs, c);
            EXPECT_EQ(rs.failed(), c.fails);
            if (c.fails) {
                EXPECT_EQ(rs.error().description, u"O valor da coluna Nota não pôde ser lido."_s);
            }
            // The end of the rows keeps the failure.
            EXPECT_FALSE(rs.moveNext());
            EXPECT_EQ(rs.failed(), c.fails);
            rs.close();
        }
        conn.close();
        listener.stop();
    }
}

} // namespace
