// A cell read from the ODBC driver on the loopback listener: a Null, a short
// text and a long one give one answer each, whichever accessor asks first;
// every kind of value comes as stored.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "FixtureServer.h"
#include "FullWidthClients.h"
#include "NumericLocaleScope.h"
#include "TdsListener.h"
#include "TimeBound.h"
#include "UnfinishedCharacters.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSqlField>

#include <sqlext.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

using lv::test::TdsColumn;
using lv::test::TdsListener;
using lv::test::TdsRequest;
using lv::test::TdsResult;
using lv::test::TdsRow;

// A listener that answers every statement naming `text` with the result.
TdsListener answering(const QString& text, const TdsResult& answer)
{
    return TdsListener([text, answer](const TdsRequest& r) -> std::optional<TdsResult> {
        if (r.statement.contains(text))
            return answer;
        return std::nullopt;
    });
}

::testing::AssertionResult openOn(Connection& conn, const TdsListener& listener)
{
    if (conn.open({lv::test::listenerServer(listener), u"Mestrano0001"_s, u"sa"_s, Authentication::Sql, 5, 5}, u"pw"_s))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << conn.lastError().description.toStdString();
}

// A table of cases, each a column and the value sent in it, as one result: a
// row of the values, then, when asked, a row of Nulls.
template <class Cases>
TdsResult resultOfCases(const Cases& cases, bool nullRow)
{
    TdsResult answer;
    TdsRow values;
    for (const auto& c : cases) {
        answer.columns << c.column;
        values << c.sent;
    }
    answer.rows = {values};
    if (nullRow)
        answer.rows << TdsRow(values.size());
    return answer;
}

struct CellCase {
    const char* what;
    TdsResult answer;
    QVariant value; // invalid for an unreadable value
    bool null;
    QString text;
    bool fails;
};

TEST(RecordsetOnSqlServer, EveryAccessorTellsAValueFromANull)
{
    const CellCase cases[] = {
        {"Null", TdsResult{u"Nota"_s, {}, TdsResult::Kind::Varchar, {}, true}, QVariant(QMetaType::fromType<QString>()),
         true, QString(), false},
        {"a short text", TdsResult{u"Nota"_s, "Bloqueado \xa3"}, QVariant(u"Bloqueado £"_s), false, u"Bloqueado £"_s,
         false},
        {"a 1,000-byte varchar(max)", TdsResult{u"Nota"_s, QByteArray(1000, 'n'), TdsResult::Kind::VarcharMax},
         QVariant(QString(1000, u'n')), false, QString(1000, u'n'), false},
    };
    // Each accessor on a fresh result: the first to read the cell reads it for
    // all.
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
        TdsListener listener = answering(u"Nota"_s, c.answer);
        Connection conn;
        ASSERT_TRUE(openOn(conn, listener));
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

// The listener serves the column types real tables have; each is read as its
// type and a Null of each as Null. A long text comes whole at any length, as
// text (the type a server sends for a text column) or as varchar(max): Qt's
// plugin read a varchar(max) past 255 bytes and a text past 64 KiB as no value.
TEST(RecordsetOnSqlServer, TheListenerServesEachColumnTypeAsARealTableDoes)
{
    using Type = TdsColumn::Type;
    const QDateTime at(QDate(2024, 3, 1), QTime(10, 30, 15));
    const QByteArray picture(70000, '\x7f');
    const struct {
        TdsColumn column;
        QVariant sent;
        QString read;  // as text; none for a value the driver cannot read
        bool readable = true;
    } cases[] = {
        {{u"Inteiro"_s, Type::Int}, 12, u"12"_s},
        {{u"Pequeno"_s, Type::SmallInt}, -7, u"-7"_s},
        {{u"Grande"_s, Type::BigInt}, Q_INT64_C(9000000000), u"9000000000"_s},
        {{u"Sim"_s, Type::Bit}, true, u"1"_s},
        {{u"NumRegisto"_s, Type::Numeric, 18, 0}, u"123"_s, u"123"_s},
        {{u"Preco"_s, Type::Numeric, 9, 2}, u"-12.50"_s, u"-12.5"_s},
        {{u"Taxa"_s, Type::Float}, 2.25, u"2.25"_s},
        {{u"Data"_s, Type::DateTime}, at, at.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s)},
        {{u"Nome"_s, Type::Varchar}, u"Bloqueado £"_s, u"Bloqueado £"_s},
        {{u"Largo"_s, Type::NVarchar}, u"Ω ç"_s, u"Ω ç"_s},
        {{u"Nota"_s, Type::Text}, QString(300, u'e'), QString(300, u'e')},
        {{u"NotaN"_s, Type::NText}, QString(20000, u'Ω'), QString(20000, u'Ω')},
        {{u"Imagem"_s, Type::Image}, picture, QString::fromLatin1(picture)},
        {{u"Maximo"_s, Type::VarcharMax}, QString(300, u'é'), QString(300, u'é')},
        {{u"Enorme"_s, Type::Text}, QString(70000, u'é'), QString(70000, u'é')},
        {{u"EnormeN"_s, Type::NVarcharMax}, QString(70000, u'Ω'), QString(70000, u'Ω')},
    };
    TdsListener listener = answering(u"TabX"_s, resultOfCases(cases, true));
    Connection conn;
    ASSERT_TRUE(openOn(conn, listener));
    Recordset rs = conn.select(Sql(u"select * from TabX"_s));
    ASSERT_FALSE(rs.eof()) << rs.error().description.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column.name.toStdString());
        const QVariant v = rs.value(c.column.name);
        EXPECT_EQ(v.isValid(), c.readable);
        if (c.readable) {
            EXPECT_FALSE(rs.isNull(c.column.name));
            EXPECT_EQ(v.toString(), c.read);
        }
    }
    ASSERT_TRUE(rs.moveNext()) << rs.error().description.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column.name.toStdString());
        EXPECT_TRUE(rs.isNull(c.column.name));
        EXPECT_EQ(rs.text(c.column.name), QString());
    }
    EXPECT_FALSE(rs.moveNext());
}

// Each number kind comes as stored whatever the C library's numeric locale
// (under pt_PT the driver read a decimal's text with a decimal comma and cut
// its fraction): a decimal as a double to every caller, and as the server's
// exact text to a copy; a real as its shortest text, as before.
TEST(RecordsetOnSqlServer, NumbersComeAsStoredUnderAnyNumericLocale)
{
    using Type = TdsColumn::Type;
    const struct {
        TdsColumn column;
        QVariant sent;
        QString read;   // value().toString()
        QString exact;  // exactValue().toString()
        QMetaType::Type type;
    } cases[] = {
        {{u"Preco"_s, Type::Numeric, 9, 2}, u"-12.50"_s, u"-12.5"_s, u"-12.50"_s, QMetaType::Double},
        {{u"Fracao"_s, Type::Numeric, 12, 3}, u"0.125"_s, u"0.125"_s, u"0.125"_s, QMetaType::Double},
        {{u"Custo"_s, Type::Decimal, 18, 4}, u"1234.5678"_s, u"1234.5678"_s, u"1234.5678"_s, QMetaType::Double},
        {{u"Enorme"_s, Type::Decimal, 18, 4}, u"98765432109876.5432"_s, u"98765432109876.55"_s,
         u"98765432109876.5432"_s, QMetaType::Double},
        {{u"Valor"_s, Type::Money}, u"922337203685477.5807"_s, u"922337203685477.6"_s, u"922337203685477.5807"_s,
         QMetaType::Double},
        {{u"Divida"_s, Type::Money}, u"-1.5"_s, u"-1.5"_s, u"-1.5000"_s, QMetaType::Double},
        {{u"Troco"_s, Type::SmallMoney}, u"-214748.3648"_s, u"-214748.3648"_s, u"-214748.3648"_s,
         QMetaType::Double},
        {{u"Taxa"_s, Type::Real}, 2.25, u"2.25"_s, u"2.25"_s, QMetaType::QString},
        {{u"Decimo"_s, Type::Real}, 0.1, u"0.1"_s, u"0.1"_s, QMetaType::QString},
        {{u"Fator"_s, Type::Float}, 2.25, u"2.25"_s, u"2.25"_s, QMetaType::Double},
        {{u"Grande"_s, Type::BigInt}, Q_INT64_C(-9000000000), u"-9000000000"_s, u"-9000000000"_s,
         QMetaType::LongLong},
        {{u"Inteiro"_s, Type::Int}, 12, u"12"_s, u"12"_s, QMetaType::Int},
    };
    const TdsResult answer = resultOfCases(cases, true);
    for (const char* locale : lv::test::kNumericLocales) {
        SCOPED_TRACE(locale);
        const lv::test::NumericLocaleScope scope(locale);
        ASSERT_TRUE(scope.ok()) << locale << " is not installed (scripts/deps lv_install_locales generates it)";
        TdsListener listener = answering(u"TabX"_s, answer);
        Connection conn;
        ASSERT_TRUE(openOn(conn, listener));
        Recordset rs = conn.select(Sql(u"select * from TabX"_s));
        ASSERT_FALSE(rs.eof()) << rs.error().description.toStdString();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.column.name.toStdString());
            const int at = rs.fieldIndex(c.column.name);
            EXPECT_EQ(rs.value(at).toString(), c.read);
            EXPECT_EQ(rs.value(at).typeId(), c.type);
            EXPECT_EQ(rs.text(c.column.name), c.read);
            EXPECT_EQ(rs.exactValue(at).toString(), c.exact);
        }
        ASSERT_TRUE(rs.moveNext()) << rs.error().description.toStdString();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.column.name.toStdString());
            EXPECT_TRUE(rs.isNull(c.column.name));
            EXPECT_TRUE(rs.exactValue(rs.fieldIndex(c.column.name)).isNull());
        }
        EXPECT_FALSE(rs.moveNext());
        EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
    }
}

// The listener announces a character column as a server does, which the
// driver describes as it would a real table's: its type, its declared width
// in characters (also for the N kinds), and a char or nchar value padded with
// blanks to that width.
TEST(RecordsetOnSqlServer, TheListenerAnnouncesCharacterColumnsWithTheirDeclaredWidths)
{
    using Type = TdsColumn::Type;
    const struct {
        TdsColumn column;
        QString sent;
        int sqlType;  // as SQLDescribeCol gives it
        int length;   // its column size; -1 for none
        QString read;
    } cases[] = {
        {{.name = u"Abreviatura"_s, .type = Type::Varchar, .width = 10}, u"Sé"_s, SQL_VARCHAR, 10, u"Sé"_s},
        {{.name = u"Zona"_s, .type = Type::Char, .width = 10}, u"Sé"_s, SQL_CHAR, 10, u"Sé        "_s},
        {{.name = u"NomeOriginal"_s, .type = Type::NVarchar, .width = 12}, u"Ωμέγα"_s, SQL_WVARCHAR, 12, u"Ωμέγα"_s},
        {{.name = u"Localidade"_s, .type = Type::NChar, .width = 5}, u"Ωμ"_s, SQL_WCHAR, 5, u"Ωμ   "_s},
        {{.name = u"Nome"_s, .type = Type::Varchar}, u"Sé"_s, SQL_VARCHAR, 8000, u"Sé"_s},
        {{.name = u"Largo"_s, .type = Type::NVarchar}, u"Ω"_s, SQL_WVARCHAR, 4000, u"Ω"_s},
        {{.name = u"Morada"_s, .type = Type::VarcharMax}, u"Sé"_s, SQL_VARCHAR, -1, u"Sé"_s},
        {{.name = u"Observacoes"_s, .type = Type::Text}, u"Sé"_s, SQL_LONGVARCHAR, 2147483647, u"Sé"_s},
    };
    TdsListener listener = answering(u"from Clientes"_s, resultOfCases(cases, false));
    Connection conn;
    ASSERT_TRUE(openOn(conn, listener));
    Recordset rs = conn.select(Sql(u"select * from Clientes"_s));
    ASSERT_FALSE(rs.eof()) << rs.error().description.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column.name.toStdString());
        const QSqlField field = rs.record().field(c.column.name);
        EXPECT_EQ(field.typeID(), c.sqlType);
        EXPECT_EQ(field.length(), c.length);
        EXPECT_EQ(rs.text(c.column.name), c.read);
    }
    EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
}

// A client whose character columns are filled to their widths with accented
// or non-Latin-1 letters reads whole through every accessor, beside ASCII at
// full width, a short accented text and Nulls, on both back ends. Qt's ODBC
// plugin read a value whose UTF-8 passed its width by about nine bytes as no
// value, and the result failed.
TEST(RecordsetOnSqlServer, ColumnsFilledToTheirWidthsReadWholeThroughEveryAccessorOnBothBackEnds)
{
    const lv::test::ClientTable table = lv::test::fullWidthClients();
    // Each accessor on a fresh result, so that each is the first to read.
    const struct {
        const char* name;
        std::function<void(const Recordset&, const QString&, const QVariant&)> check;
    } accessors[] = {
        {"value",
         [](const Recordset& rs, const QString& column, const QVariant& stored) {
             const QVariant v = rs.value(column);
             EXPECT_TRUE(v.isValid());
             EXPECT_EQ(v.isNull(), !stored.isValid());
             EXPECT_TRUE(lv::test::sameText(v.toString(), stored.toString()));
         }},
        {"isNull",
         [](const Recordset& rs, const QString& column, const QVariant& stored) {
             EXPECT_EQ(rs.isNull(column), !stored.isValid());
         }},
        {"text",
         [](const Recordset& rs, const QString& column, const QVariant& stored) {
             EXPECT_TRUE(lv::test::sameText(rs.text(column), stored.toString()));
         }},
    };
    const auto readAll = [&](Connection& conn) {
        const QString select = u"select * from Clientes order by Codigo"_s;
        for (const auto& a : accessors) {
            SCOPED_TRACE(a.name);
            Recordset rs = conn.select(Sql(select, select));
            for (const TdsRow& row : table.rows) {
                SCOPED_TRACE(row.value(0).toString().toStdString());
                ASSERT_FALSE(rs.eof()) << rs.error().description.toStdString();
                for (qsizetype i = 0; i < table.columns.size(); ++i) {
                    SCOPED_TRACE(table.columns.at(i).name.toStdString());
                    a.check(rs, table.columns.at(i).name, row.at(i));
                }
                EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
                rs.moveNext();
            }
            EXPECT_TRUE(rs.eof());
            EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
        }
    };

    {
        SCOPED_TRACE("SQL Server");
        TdsListener listener = answering(u"from Clientes"_s, lv::test::typedResult(table.columns, table.rows));
        Connection conn;
        ASSERT_TRUE(openOn(conn, listener));
        readAll(conn);
    }
    {
        SCOPED_TRACE("embedded");
        lv::test::FixtureServer fixture;
        Connection conn;
        ASSERT_TRUE(conn.open({fixture.server(), u"Mestrano0001"_s, fixture.login(), Authentication::Sql, 5, 5},
                              fixture.password()))
            << conn.lastError().description.toStdString();
        const QString insert =
            u"insert into Clientes values ("_s + QStringList(table.columns.size(), u"?"_s).join(u',') + u')';
        for (const QString& s : {u"drop table if exists Clientes"_s, table.creation()})
            ASSERT_TRUE(conn.execute(Sql(s, s))) << conn.lastError().description.toStdString();
        for (const TdsRow& row : table.rows)
            ASSERT_TRUE(conn.execute(Sql(insert, insert), row)) << conn.lastError().description.toStdString();
        readAll(conn);
    }
}

// A value that ends in an unfinished character ends its read: an N value is
// read whole as UTF-16 (what is no character there becomes U+FFFD); a code
// page's value the driver cannot convert fails its cell in the program's
// words. Either way the row reads on and the connection's next statement
// works. Converted to UTF-8, such a value made the driver say "more" at every
// call: the read never ended, taking about a gigabyte a second.
TEST(RecordsetOnSqlServer, AValueEndingInAnUnfinishedCharacterEndsItsRead)
{
    using Type = TdsColumn::Type;
    const QList<lv::test::CharacterCell> cells = lv::test::unfinishedCharacterCells();
    TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
        if (r.statement == u"select Codigo from Guarda"_s)
            return lv::test::typedResult({{.name = u"Codigo"_s, .type = Type::Varchar, .width = 10}}, {{u"G1"_s}});
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (r.statement == u"select * from Caso%1"_s.arg(i))
                return lv::test::typedResult(
                    {cells.at(i).column, {.name = u"Codigo"_s, .type = Type::Varchar, .width = 10}},
                    {{cells.at(i).sent, u"C1"_s}});
        }
        return std::nullopt;
    });
    Connection conn;
    ASSERT_TRUE(openOn(conn, listener));
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const lv::test::CharacterCell& c = cells.at(i);
        SCOPED_TRACE(c.what);
        const lv::test::TimeBound bound(c.what);
        {
            Recordset rs = conn.select(Sql(u"select * from Caso%1"_s.arg(i)));
            ASSERT_FALSE(rs.eof()) << rs.error().description.toStdString();
            if (c.read) {
                EXPECT_TRUE(lv::test::sameText(rs.text(u"Texto"_s), *c.read));
                EXPECT_FALSE(rs.isNull(u"Texto"_s));
                EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
            } else {
                EXPECT_FALSE(rs.value(u"Texto"_s).isValid());
                EXPECT_TRUE(rs.failed());
                EXPECT_EQ(rs.error().description, u"O valor da coluna Texto não pôde ser lido."_s);
            }
            EXPECT_EQ(rs.text(u"Codigo"_s), u"C1"_s);
            EXPECT_FALSE(rs.moveNext());
        }
        Recordset next = conn.select(Sql(u"select Codigo from Guarda"_s));
        ASSERT_FALSE(next.eof()) << next.error().description.toStdString();
        EXPECT_EQ(next.text(u"Codigo"_s), u"G1"_s);
        EXPECT_FALSE(next.moveNext());
        EXPECT_FALSE(next.failed()) << next.error().description.toStdString();
    }
}

} // namespace
