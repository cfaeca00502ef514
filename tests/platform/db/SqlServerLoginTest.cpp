#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "FullWidthClients.h"
#include "TdsListener.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv::db;

namespace {

using lv::test::TdsListener;

ConnectionSpec onListener(const TdsListener& listener, const QString& database, const QString& login)
{
    return {lv::test::listenerServer(listener), database, login, Authentication::Sql, 5, 5};
}

TEST(SqlServerLogin, EveryCharacterButTheClosingBraceArrivesVerbatim)
{
    const struct {
        const char* what;
        QString database;
        QString login;
        QString password;
    } cases[] = {
        {"plain", u"Mestrano0001"_s, u"lumivart"_s, u"demo"_s},
        {"separators", u"Mestrano;PORT=1"_s, u"ana;PWD={x"_s, u"a;PORT=14334;PWD={x"_s},
        {"equals and blanks", u"Mestrano 0001 = x"_s, u" ana = rui "_s, u" p = w ; "_s},
        {"accents and opening braces", u"MestranoÇÃO"_s, u"joão{"_s, u"pässwörd€{{"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsListener listener;
        ASSERT_NE(listener.port(), 0);
        Connection conn;
        EXPECT_FALSE(conn.open(onListener(listener, c.database, c.login), c.password));
        EXPECT_TRUE(listener.stop()) << "the driver reached the listener's port";
        ASSERT_TRUE(listener.login().has_value()) << conn.lastError().description.toStdString();
        EXPECT_EQ(listener.login()->user, c.login);
        EXPECT_EQ(listener.login()->password, c.password);
        EXPECT_EQ(listener.login()->database, c.database);
        EXPECT_EQ(listener.login()->server, u"127.0.0.1"_s);
        EXPECT_FALSE(conn.database().databaseName().contains(c.password));
    }
}

TEST(SqlServerLogin, AClosingBraceIsRefusedBeforeAnythingIsSent)
{
    const struct {
        const char* what;
        QString server;  // appended to the listener's address when it starts with ","
        QString database;
        QString login;
        QString password;
    } cases[] = {
        {"password", QString(), u"Mestrano0001"_s, u"ana"_s, u"a};PORT={14334};PWD={x"_s},
        {"doubled in the password", QString(), u"Mestrano0001"_s, u"ana"_s, u"a}}b"_s},
        {"login", QString(), u"Mestrano0001"_s, u"ana};PWD={x"_s, u"pw"_s},
        {"database", QString(), u"Mestrano}0001"_s, u"ana"_s, u"pw"_s},
        {"server", u"127.0.0.1};PORT={1"_s, u"Mestrano0001"_s, u"ana"_s, u"pw"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TdsListener listener;
        ConnectionSpec target = onListener(listener, c.database, c.login);
        if (!c.server.isEmpty())
            target.server = c.server + u',' + QString::number(listener.port());
        Connection conn;
        EXPECT_FALSE(conn.open(target, c.password));
        EXPECT_FALSE(listener.stop()) << "nothing reached the listener";
        EXPECT_TRUE(conn.lastError().description.startsWith(u"O carácter } não é suportado"_s))
            << conn.lastError().description.toStdString();
        EXPECT_FALSE(conn.lastError().description.contains(c.password));
        EXPECT_FALSE(conn.isOpen());
    }
}

} // namespace

// Texts cross the driver in both directions: a varchar of code page 1252 read
// through "ClientCharset=UTF-8", a bound text sent as Unicode.
TEST(SqlServerText, ThePoundSignSurvivesTheDriverBothWays)
{
    const QByteArray stored("A1\xA3" "b2\xA3\x80");  // "A1£b2£€" in code page 1252
    TdsListener listener([&](const lv::test::TdsRequest& r) -> std::optional<lv::test::TdsResult> {
        if (r.statement.contains(u"BloqProduto from"_s, Qt::CaseInsensitive))
            return lv::test::TdsResult{u"BloqProduto"_s, stored};
        return std::nullopt;
    });
    Connection conn;
    ASSERT_TRUE(conn.open(onListener(listener, u"Mestrano0001"_s, u"lumivart"_s), u"demo"_s))
        << conn.lastError().description.toStdString();
    {
        Recordset rs = conn.select(Sql(u"select BloqProduto from utilconfgeral where utilizador=?"_s), {u"02"_s});
        ASSERT_TRUE(rs.isOpen()) << conn.lastError().description.toStdString();
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.value(0).toString(), u"A1£b2£€"_s);
    }
    const QString written = u"A1£B2£ção"_s;
    EXPECT_TRUE(conn.execute(Sql(u"update utilconfgeral set BloqProduto=? where utilizador=?"_s), {written, u"02"_s}))
        << conn.lastError().description.toStdString();
    conn.close();
    listener.stop();

    bool sent = false;
    for (const lv::test::TdsRequest& r : listener.requests())
        sent = sent || (r.statement.startsWith(u"update utilconfgeral"_s) && r.values.value(0) == written);
    EXPECT_TRUE(sent) << "the bound text went as one Unicode value";
}

// Accented texts that fill their columns cross the driver whole both ways:
// read from each kind of character column, then written back as bound values
// that the server receives exactly. The driver read such a text as no value.
TEST(SqlServerText, AccentedTextsThatFillTheirColumnsCrossTheDriverWholeBothWays)
{
    using Type = lv::test::TdsColumn::Type;
    using lv::test::accentedLetters;
    const struct {
        lv::test::TdsColumn column;
        QString text;
    } cases[] = {
        {{.name = u"Abreviatura"_s, .type = Type::Varchar, .width = 10}, u"çççççççççç"_s},
        {{.name = u"Descricao"_s, .type = Type::Varchar, .width = 255}, accentedLetters(255)},
        {{.name = u"Zona"_s, .type = Type::Char, .width = 10}, u"ÁÉÍÓÚÇÃÕÂÊ"_s},
        {{.name = u"NomeOriginal"_s, .type = Type::NVarchar, .width = 12}, accentedLetters(12)},
        {{.name = u"Localidade"_s, .type = Type::NChar, .width = 12}, accentedLetters(12)},
        {{.name = u"Observacoes"_s, .type = Type::Text}, accentedLetters(70000)},
        {{.name = u"Morada"_s, .type = Type::VarcharMax}, accentedLetters(300)},
    };
    QList<lv::test::TdsColumn> columns;
    lv::test::TdsRow row;
    QStringList assignments;
    for (const auto& c : cases) {
        columns << c.column;
        row << c.text;
        assignments << c.column.name + u"=?"_s;
    }
    TdsListener listener([&](const lv::test::TdsRequest& r) -> std::optional<lv::test::TdsResult> {
        if (r.statement.startsWith(u"select * from Clientes"_s))
            return lv::test::typedResult(columns, {row});
        return std::nullopt;
    });
    Connection conn;
    ASSERT_TRUE(conn.open(onListener(listener, u"Mestrano0001"_s, u"lumivart"_s), u"demo"_s))
        << conn.lastError().description.toStdString();
    QVariantList read;
    {
        Recordset rs = conn.select(Sql(u"select * from Clientes where Codigo=?"_s), {u"000003"_s});
        ASSERT_FALSE(rs.eof()) << rs.error().description.toStdString();
        for (const auto& c : cases)
            read << rs.value(c.column.name);
        EXPECT_FALSE(rs.failed()) << rs.error().description.toStdString();
    }
    const QString update = u"update Clientes set "_s + assignments.join(u',') + u" where Codigo=?"_s;
    EXPECT_TRUE(conn.execute(Sql(update), read + QVariantList{u"000003"_s}))
        << conn.lastError().description.toStdString();
    conn.close();
    listener.stop();

    QStringList sent;
    for (const lv::test::TdsRequest& r : listener.requests()) {
        if (r.statement.startsWith(u"update Clientes"_s))
            sent = r.values;
    }
    ASSERT_EQ(sent.size(), qsizetype(std::size(cases)) + 1);
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].column.name.toStdString());
        EXPECT_TRUE(lv::test::sameText(read.at(i).toString(), cases[i].text)) << "read";
        EXPECT_TRUE(lv::test::sameText(sent.at(i), cases[i].text)) << "received";
    }
}
