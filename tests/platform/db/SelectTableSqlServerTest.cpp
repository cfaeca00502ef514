// A select of a table on SQL Server through the loopback listener: the driver
// reads a varchar(max) over 255 bytes, and a text over 64 KiB, as no value, so
// the table's long columns are read as their stored bytes and come back as
// their values, under their names, the same to every accessor.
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
    using Type = lv::test::TdsColumn::Type;
    const QString unicode = lv::test::accentedText(5000);
    const QByteArray binary(3000, '\xd2');
    // The long column read as the bytes of its max kind.
    const auto readAs = [](const QString& maxKind) {
        return u"select [Codigo],cast(cast([Texto] as %1) as varbinary(max)) from [Notas] where Codigo>@P1 "
               u"order by Codigo"_s.arg(maxKind);
    };
    const struct {
        const char* what;
        Type type;          // of Texto
        QVariant sent;      // the first row's Texto; the second's is "curto"
        QVariant value;     // as read; invalid where the result fails
        QString select;     // what is sent
        QString error = {}; // of a result that fails
    } cases[] = {
        {"a text of 300 bytes", Type::Text, lv::test::accentedText(300), lv::test::accentedText(300),
         readAs(u"varchar(max)"_s)},
        // Past the 64 KiB that a plain read of a text takes.
        {"a text of 70,000 bytes", Type::Text, lv::test::accentedText(70000), lv::test::accentedText(70000),
         readAs(u"varchar(max)"_s)},
        {"a varchar(max) of 300 bytes", Type::VarcharMax, lv::test::accentedText(300), lv::test::accentedText(300),
         readAs(u"varchar(max)"_s)},
        {"an ntext of 5,000 characters", Type::NText, unicode, unicode, readAs(u"nvarchar(max)"_s)},
        {"an image of 3,000 bytes", Type::Image, binary, binary, readAs(u"varbinary(max)"_s)},
        {"a Null text", Type::Text, QVariant(), QVariant(QMetaType::fromType<QString>()), readAs(u"varchar(max)"_s)},
        {"an ntext of an odd byte count", Type::NText, QByteArray("a\0b", 3), QVariant(), readAs(u"nvarchar(max)"_s),
         u"A coluna Notas.Texto de texto Unicode deu um número ímpar de bytes (3)."_s},
        {"a table without long columns", Type::Varchar, u"Bloqueado £"_s, u"Bloqueado £"_s,
         u"select * from [Notas] where Codigo>@P1 order by Codigo"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool isText = c.type != Type::Image;
        const QList<lv::test::TdsColumn> columns = {{u"Codigo"_s, Type::Varchar}, {u"Texto"_s, c.type}};
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (lv::test::asksForColumns(r))
                return lv::test::catalogueAnswer(columns);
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
        EXPECT_EQ(rs.error().description, c.error);
        if (c.error.isEmpty()) {
            ASSERT_TRUE(rs.moveNext());
            EXPECT_EQ(rs.value(1).toString(), u"curto"_s);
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
