// A select of a table on SQL Server through the loopback listener: the driver
// reads a long text over 255 bytes as no value, so the table's long columns
// are read as their stored bytes and come back as their values, under their
// names, the same to every accessor.
#include "platform/CodePage.h"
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

TEST(SelectTableOnSqlServer, LongColumnsComeWholeUnderTheirNamesAndShortOnesAsBefore)
{
    const QString unicode = lv::test::accentedText(5000);
    const QByteArray binary(3000, '\xd2');
    // The long column read as the bytes of its max kind.
    const auto readAs = [](const QString& maxKind) {
        return u"select cast(cast([Texto] as %1) as varbinary(max)),[Codigo] from [Notas] where Codigo>@P1 "
               u"order by Codigo"_s.arg(maxKind);
    };
    const struct {
        const char* what;
        QByteArray type;
        QByteArray maxLength;
        TdsResult answer;   // the first row's Texto as sent, the second's "curto"
        QVariant value;     // of the first row; invalid where the result fails
        QString select;     // what is sent
        QString error = {}; // of a result that fails
    } cases[] = {
        {"a text of 300 bytes", "text", "16", TdsResult{u"x"_s, lv::codepage::toBytes(lv::test::accentedText(300))},
         lv::test::accentedText(300), readAs(u"varchar(max)"_s)},
        {"a text of 20,000 bytes", "text", "16",
         TdsResult{u"x"_s, lv::codepage::toBytes(lv::test::accentedText(20000))}, lv::test::accentedText(20000),
         readAs(u"varchar(max)"_s)},
        {"a varchar(max) of 300 bytes", "varchar", "-1",
         TdsResult{u"x"_s, lv::codepage::toBytes(lv::test::accentedText(300))}, lv::test::accentedText(300),
         readAs(u"varchar(max)"_s)},
        {"an ntext of 5,000 characters", "ntext", "16", TdsResult{u"x"_s, lv::test::utf16Bytes(unicode)}, unicode,
         readAs(u"nvarchar(max)"_s)},
        {"an image of 3,000 bytes", "image", "16", TdsResult{u"x"_s, binary}, binary, readAs(u"varbinary(max)"_s)},
        {"a Null text", "text", "16", TdsResult{u"x"_s, {}, TdsResult::Kind::Varchar, {}, true},
         QVariant(QMetaType::fromType<QString>()), readAs(u"varchar(max)"_s)},
        {"an ntext of an odd byte count", "ntext", "16", TdsResult{u"x"_s, QByteArray("a\0b", 3)}, QVariant(),
         readAs(u"nvarchar(max)"_s), u"A coluna Notas.Texto de texto Unicode deu um número ímpar de bytes (3)."_s},
        {"a table without long columns", "varchar", "200", TdsResult{u"Texto"_s, "Bloqueado \xa3"}, u"Bloqueado £"_s,
         u"select * from [Notas] where Codigo>@P1 order by Codigo"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool isLong = c.maxLength != "200";
        const bool isText = c.type != "image";
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (lv::test::asksForColumns(r))
                return lv::test::catalogueAnswer({{"Texto", c.type, c.maxLength}, {"Codigo", "varchar", "10"}});
            if (!r.statement.contains(u"from [Notas]"_s))
                return std::nullopt;
            TdsResult answer = c.answer;
            if (isLong)
                answer.kind = TdsResult::Kind::VarbinaryMax;
            answer.more = {{u"Codigo"_s, "C1"}};
            answer.laterRows = {c.type == "ntext" ? lv::test::utf16Bytes(u"curto"_s) : QByteArray("curto")};
            answer.laterMore = {{"C2"}};
            return answer;
        });
        Connection conn;
        ASSERT_TRUE(conn.open(
            {lv::test::listenerServer(listener), u"Mestrano0001"_s, u"sa"_s, Authentication::Sql, 5, 5}, u"pw"_s))
            << conn.lastError().description.toStdString();

        Recordset rs = conn.selectTable(u"Notas"_s, Sql(u" where Codigo>? order by Codigo"_s), {u"A"_s});
        ASSERT_TRUE(rs.isOpen()) << rs.error().description.toStdString();
        EXPECT_EQ(rs.fieldName(0), u"Texto"_s);
        EXPECT_EQ(rs.fieldIndex(u"codigo"_s), 1);
        EXPECT_EQ(rs.record().field(0).metaType(),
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
        EXPECT_EQ(rs.error().description, c.error);
        if (c.error.isEmpty()) {
            ASSERT_TRUE(rs.moveNext());
            EXPECT_EQ(rs.value(0).toString(), u"curto"_s);
            EXPECT_EQ(rs.text(u"Codigo"_s), u"C2"_s);
            EXPECT_FALSE(rs.moveNext());
            EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
        }
        rs.close();
        conn.close();
        listener.stop();

        QStringList selects;
        for (const TdsRequest& r : listener.requests()) {
            if (r.statement.contains(u"from [Notas]"_s))
                selects << r.statement;
        }
        EXPECT_EQ(selects, QStringList{c.select});
    }
}

} // namespace
