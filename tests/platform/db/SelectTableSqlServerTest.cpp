// A select of a table on SQL Server through the loopback listener: one plain
// select, no catalogue read, and every column whole, long ones too (Qt's ODBC
// plugin read a varchar(max) over 255 bytes and a text over 64 KiB as no
// value), the same to every accessor.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "TdsListener.h"
#include "TdsTables.h"

#include <QSqlField>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;

TEST(SelectTableOnSqlServer, EveryColumnComesWholeFromOnePlainSelect)
{
    using Type = lv::test::TdsColumn::Type;
    const QString unicode = lv::test::accentedText(5000);
    const QByteArray binary(3000, '\xd2');
    const struct {
        const char* what;
        Type type;       // of Texto
        QVariant sent;   // the first row's Texto; the second's is "curto"
        QVariant value;  // as read
    } cases[] = {
        {"a text of 300 bytes", Type::Text, lv::test::accentedText(300), lv::test::accentedText(300)},
        {"a text of 70,000 bytes", Type::Text, lv::test::accentedText(70000), lv::test::accentedText(70000)},
        {"a varchar(max) of 300 bytes", Type::VarcharMax, lv::test::accentedText(300), lv::test::accentedText(300)},
        {"an nvarchar(max) of 70,000 characters", Type::NVarcharMax, QString(70000, u'Ω'), QString(70000, u'Ω')},
        {"an ntext of 5,000 characters", Type::NText, unicode, unicode},
        {"an image of 3,000 bytes", Type::Image, binary, binary},
        {"a Null text", Type::Text, QVariant(), QVariant(QMetaType::fromType<QString>())},
        {"a varchar", Type::Varchar, u"Bloqueado £"_s, u"Bloqueado £"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool isText = c.type != Type::Image;
        const QList<lv::test::TdsColumn> columns = {{u"Codigo"_s, Type::Varchar}, {u"Texto"_s, c.type}};
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (!r.statement.contains(u"from [Notas]"_s))
                return std::nullopt;
            const QVariant shortValue = isText ? QVariant(u"curto"_s) : QVariant(QByteArray("curto"));
            return lv::test::rowsAnswer(r, columns, {{u"C1"_s, c.sent}, {u"C2"_s, shortValue}});
        });
        Connection conn;
        ASSERT_TRUE(conn.open(
            {lv::test::listenerServer(listener), u"Mestrano0001"_s, u"sa"_s, Authentication::Sql, 5, 5}, u"pw"_s))
            << conn.lastError().description.toStdString();

        Recordset rs = conn.selectTable(u"Notas"_s, Sql(u" where Codigo>? order by Codigo"_s), {u"A"_s});
        ASSERT_TRUE(rs.isOpen()) << rs.error().description.toStdString();
        EXPECT_EQ(rs.fieldName(1), u"Texto"_s);
        EXPECT_EQ(rs.fieldIndex(u"texto"_s), 1);
        EXPECT_EQ(rs.record().field(1).metaType(),
                  isText ? QMetaType::fromType<QString>() : QMetaType::fromType<QByteArray>());
        // Each accessor, asked twice, from the one state of the cell.
        for (int pass = 0; pass < 2; ++pass) {
            const QVariant value = rs.value(u"Texto"_s);
            EXPECT_EQ(value.isValid(), c.value.isValid());
            EXPECT_EQ(value.isNull(), c.value.isNull());
            EXPECT_TRUE(value == c.value) << "a value of " << value.toByteArray().size() << " bytes";
            EXPECT_EQ(rs.isNull(u"Texto"_s), c.value.isValid() && c.value.isNull());
            if (isText) {
                EXPECT_TRUE(rs.text(u"Texto"_s) == c.value.toString());
            }
        }
        EXPECT_EQ(rs.text(u"Codigo"_s), u"C1"_s);
        ASSERT_TRUE(rs.moveNext());
        EXPECT_EQ(rs.value(1).toString(), u"curto"_s);
        EXPECT_EQ(rs.text(u"Codigo"_s), u"C2"_s);
        EXPECT_FALSE(rs.moveNext());
        EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
        rs.close();
        conn.close();
        listener.stop();

        QStringList sent;
        for (const TdsRequest& r : listener.requests()) {
            if (r.statement.contains(u"from [Notas]"_s) || lv::test::asksForColumns(r))
                sent << r.statement;
        }
        EXPECT_EQ(sent, QStringList{u"select * from [Notas] where Codigo>@P1 order by Codigo"_s});
    }
}

} // namespace
