#include "erp_rules/PelkErp.h"

#include "ErpCompany.h"
#include "TdsListener.h"
#include "platform/RecordingMessageSink.h"
#include "platform/Settings.h"
#include "platform/db/Recordset.h"
#include "platform/demo/DemoServer.h"
#include "toolkit/MainConnection.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// The demo's rights: on Clientes, users 02 and 03 may save, only 02 may
// delete; 02 may sell the first demo product, 03 may not.
class Rights : public lv::test::ErpCompany {
protected:
    void SetUp() override
    {
        ErpCompany::SetUp();
        lv::settings::save(lv::settings::applicationName(), u"ERP"_s, u"NomePrograma"_s, u"lumivart"_s);
        lv::settings::save(lv::settings::applicationName(), u"ERP"_s, u"UtilizadorAdministrador"_s, u"01"_s);
        lv::db::Recordset rs = gConnLocal().select(u"select Produto from UtilizadorProduto"_s);
        product = rs.text(u"Produto"_s);
    }
    void TearDown() override
    {
        lv::settings::remove(lv::settings::applicationName(), u"ERP"_s, u"NomePrograma"_s);
        lv::settings::remove(lv::settings::applicationName(), u"ERP"_s, u"UtilizadorAdministrador"_s);
        ErpCompany::TearDown();
    }
    QString product;
};

TEST_F(Rights, AnOptionIsGrantedByItsRowOrToTheAdministrator)
{
    const struct {
        const char* user;
        const char* admin;
        const char* caption;
        const char* object;
        bool granted;
    } cases[] = {
        {"02", "01", "Clientes", "cmdApagar", true},
        {"03", "01", "Clientes", "cmdApagar", false},   // value 0
        {"03", "01", "Clientes", "cmdGravar", true},
        {"03", "01", "Clientes ", "cmdGravar", false},  // the key is taken as given
        {"04", "01", "Clientes", "cmdGravar", false},   // no row
        {"01", "01", "Clientes", "cmdGravar", true},    // administrator
        {"", "", "Clientes", "cmdGravar", false},       // a blank setting matches no blank user
        {"", "01", "Clientes", "cmdGravar", false},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.admin + "/" + c.caption + "/" + c.object);
        Sessao().gstrUtilizador = QString::fromLatin1(c.user);
        lv::settings::save(lv::settings::applicationName(), u"ERP"_s, u"UtilizadorAdministrador"_s,
                           QString::fromLatin1(c.admin));
        for (const bool show : {true, false}) {
            lv::ScopedRecordingMessageSink sink;
            EXPECT_EQ(pelk.Acesso(u"frmClientes"_s, QString::fromLatin1(c.caption), QString::fromLatin1(c.object),
                                  show),
                      c.granted);
            ASSERT_EQ(sink.count(), !c.granted && show ? 1 : 0);
            if (sink.count() == 1) {
                EXPECT_EQ(sink.last().text, u"Acesso Negado!\r\nOpção: "_s + QString::fromLatin1(c.caption));
                EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
                EXPECT_EQ(sink.last().title, lv::applicationTitle());
            }
        }
    }

    // The administrator reads nothing; anybody else's failed read raises.
    run(u"drop table acessos"_s);
    lv::settings::save(lv::settings::applicationName(), u"ERP"_s, u"UtilizadorAdministrador"_s, u"01"_s);
    Sessao().gstrUtilizador = u"01"_s;
    EXPECT_TRUE(pelk.Acesso(u"frmClientes"_s, u"Clientes"_s, u"cmdGravar"_s));
    Sessao().gstrUtilizador = u"02"_s;
    EXPECT_THROW(pelk.Acesso(u"frmClientes"_s, u"Clientes"_s, u"cmdGravar"_s), lv::RaisedError);
}

TEST_F(Rights, TheProgramNameDefaultsToTheExecutables)
{
    lv::settings::remove(lv::settings::applicationName(), u"ERP"_s, u"NomePrograma"_s);
    EXPECT_EQ(lv::PelkErp::programNameForRights(), lv::settings::applicationName());
    Sessao().gstrUtilizador = u"02"_s;
    lv::ScopedRecordingMessageSink sink;
    EXPECT_FALSE(lv::PelkErp().Acesso(u"frmClientes"_s, u"Clientes"_s, u"cmdGravar"_s, false));
}

TEST_F(Rights, AProductRightIsAllowedWithoutARowOrColumnAndDeniedOnFailure)
{
    ASSERT_FALSE(product.isEmpty());
    const struct {
        const char* user;
        const char* column;
        bool product;
        bool allowed;
    } cases[] = {
        {"02", "Vender", true, true},        {"02", "vender", true, true},   {"02", "AlterarPreco", true, false},
        {"03", "Vender", true, false},       {"03", "AlterarPreco", true, false},  // Null
        {"03", "Devolver", true, true},      // no such column
        {"03", "Vender] from x--", true, true},  // no such column either: never reaches the statement
        {"02", "Vender", false, true},       // no row
        {"04", "AlterarPreco", true, true},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.column);
        Sessao().gstrUtilizador = QString::fromLatin1(c.user);
        EXPECT_EQ(pelk.Acesso_Utilizador_Produto(c.product ? product : u"NOPE"_s, QString::fromLatin1(c.column)),
                  c.allowed);
    }
    run(u"alter table UtilizadorProduto rename to UtilizadorProdutoAntigo"_s);
    EXPECT_FALSE(pelk.Acesso_Utilizador_Produto(product, u"Vender"_s));
    gConnLocal().close();
    EXPECT_FALSE(pelk.Acesso_Utilizador_Produto(product, u"Vender"_s));
}

TEST_F(Rights, BlockedProductsAreCodesEachEndedByThePoundSign)
{
    ASSERT_FALSE(product.isEmpty());
    const lv::PelkErp pelk;
    Sessao().gstrUtilizador = u"02"_s;
    // The demo list came through the embedded server's writer and reader.
    const struct {
        QString product;
        const char* list;  // nullptr: the demo's own
        bool blocked;
    } cases[] = {
        {product, nullptr, true},
        {product.toLower(), nullptr, true},
        {u"pb-002"_s, nullptr, true},
        {u"PB-00"_s, nullptr, false},
        {u"A1"_s, "A1£B2", true},
        {u"B2"_s, "A1£B2", false},  // no "£" after it
        {u"B2"_s, "A1£b2£", true},
        {u""_s, "£", true},
        {u"A1"_s, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product.toStdString() + " in " + (c.list ? c.list : "demo"));
        if (c.list)
            run(u"update utilconfgeral set BloqProduto=? where utilizador='02'"_s, {QString::fromUtf8(c.list)});
        QString user;
        EXPECT_EQ(pelk.VerBloqueioUtilproduto(c.product, user), c.blocked);
        EXPECT_EQ(user, u"02"_s);
    }
    QString other = u"03"_s;
    EXPECT_FALSE(pelk.VerBloqueioUtilproduto(u"A1"_s, other));
    EXPECT_EQ(other, u"03"_s);
}

TEST_F(Rights, AProductIsBlockedWhenTheBlockedListCannotBeRead)
{
    const lv::PelkErp pelk;
    Sessao().gstrUtilizador = u"02"_s;
    run(u"update utilconfgeral set BloqProduto=? where utilizador='02'"_s, {u"A1£"_s});
    run(u"update utilconfgeral set BloqProduto=NULL where utilizador='03'"_s);
    // What was read answers as it reads: no row and Null are empty lists.
    const struct {
        const char* user;
        const char* product;
        bool blocked;
    } read[] = {{"02", "A1", true}, {"02", "B2", false}, {"03", "A1", false}, {"99", "A1", false}};
    for (const auto& c : read) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.product);
        QString user = QString::fromLatin1(c.user);
        EXPECT_EQ(pelk.VerBloqueioUtilproduto(QString::fromLatin1(c.product), user), c.blocked);
    }
    // A list that cannot be read blocks every product of every user.
    const struct {
        const char* what;
        const char* statement; // nullptr: the connection is closed
    } failures[] = {
        {"no such column", "alter table utilconfgeral rename column BloqProduto to Bloq"},
        {"no such table", "alter table utilconfgeral rename to utilconfgeral_old"},
        {"connection closed", nullptr},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        if (f.statement)
            run(QString::fromLatin1(f.statement));
        else
            gConnLocal().close();
        for (const char* user : {"02", "03", "99"}) {
            QString u = QString::fromLatin1(user);
            EXPECT_TRUE(pelk.VerBloqueioUtilproduto(u"B2"_s, u)) << user;
        }
    }
}

// On SQL Server the list is a varchar of the company's code page (1252, "£"
// is 0xA3) that reaches the program through the ODBC driver.
TEST_F(Rights, BlockedProductsArriveThroughTheSqlServerDriver)
{
    lv::test::TdsListener listener([](const lv::test::TdsRequest& r) -> std::optional<lv::test::TdsResult> {
        if (r.statement.startsWith(u"Select BloqProduto from utilconfgeral"_s))
            return lv::test::TdsResult{u"BloqProduto"_s, QByteArray("PB-001\xA3pb-002\xA3")};
        return std::nullopt;
    });
    gConnLocal().close();
    ASSERT_TRUE(gConnLocal().open({lv::test::listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s,
                                   lv::db::Authentication::Sql, 5, 5},
                                  u"demo"_s))
        << gConnLocal().lastError().description.toStdString();
    const lv::PelkErp pelk;
    const struct {
        QString product;
        bool blocked;
    } cases[] = {{u"pb-001"_s, true}, {u"PB-002"_s, true}, {u"PB-00"_s, false}, {u"PB-001\u00A3"_s, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product.toStdString());
        QString user = u"02"_s;
        EXPECT_EQ(pelk.VerBloqueioUtilproduto(c.product, user), c.blocked);
    }
    gConnLocal().close();
    listener.stop();
    ASSERT_FALSE(listener.requests().isEmpty());
    bool asked = false;
    for (const lv::test::TdsRequest& r : listener.requests())
        asked = asked || (r.statement.contains(u"BloqProduto"_s) && r.values == QStringList{u"02"_s});
    EXPECT_TRUE(asked) << "the user went as a bound value";
}

TEST_F(Rights, TheServerScriptWritesThePoundSignAsUnicodeText)
{
    // On SQL Server the list arrives through an N'...' literal, so "£" reaches
    // the varchar column in the server's code page whatever the client's is.
    const QString script = lv::demo::demoTsqlScript({u"lumivart"_s, u"demo"_s, 20, false});
    EXPECT_TRUE(script.contains(u"N'"_s + product + u"£PB-002£'"_s)) << product.toStdString();
}

TEST_F(Rights, MovementTypesAreLimitedOnlyForUsersWithRows)
{
    const struct {
        const char* type;
        const char* user;
        bool allowed;
        bool box;
    } cases[] = {
        {"FT", "03", true, false},  {"REC", "03", true, false}, {"NC", "03", false, true},
        {"  ", "03", false, false}, {"NC", "02", true, false},  {"", "02", true, false},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.user);
        lv::ScopedRecordingMessageSink sink;
        EXPECT_EQ(pelk.TipoMov_Utilizador_bln(QString::fromLatin1(c.type), QString::fromLatin1(c.user)), c.allowed);
        ASSERT_EQ(sink.count(), c.box ? 1 : 0);
        if (c.box) {
            EXPECT_EQ(sink.last().text, u"Não pode Movimentar este Tipo de Movimento (NC)"_s);
            EXPECT_EQ(sink.last().title, u"A T E N Ç Ã O !"_s);
            EXPECT_EQ(sink.last().icon, lv::MsgIcon::Information);
        }
    }
    run(u"drop table TabTipoMovUtilizador"_s);
    EXPECT_THROW(pelk.TipoMov_Utilizador_bln(u"FT"_s, u"03"_s), lv::RaisedError);
}

TEST_F(Rights, TheCashDeskIsLockedForUsersWhoMayNotChangeIt)
{
    ParametrosGerais().gstrCaixa = u"CX9"_s;
    run(u"insert into utilconfgeral (utilizador, AltCaixa) values ('05', null), ('06', 2), ('07', ' 0x')"_s);
    // The window's text box and search button, disabled with their own text.
    const struct {
        const char* user;
        bool result;
        const char* text;
        bool enabled;
    } cases[] = {
        {"01", true, "antes", true}, {"02", false, "CX9", false}, {"05", false, "CX9", false},
        {"06", true, "antes", true}, {"07", false, "CX9", false},
        {"04", true, "antes", false},  // no settings: untouched
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        QLineEdit box(u"antes"_s);
        QPushButton button(u"..."_s);
        box.setEnabled(false);
        button.setEnabled(false);
        EXPECT_EQ(pelk.Utilizador_Caixa_Controlo(QString::fromLatin1(c.user), box, button), c.result);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(box.isEnabled(), c.enabled);
        EXPECT_EQ(button.isEnabled(), c.enabled);
        EXPECT_EQ(button.text(), u"..."_s);
    }
    run(u"alter table utilconfgeral rename column AltCaixa to Alt"_s);
    QLineEdit box;
    QPushButton button;
    EXPECT_FALSE(pelk.Utilizador_Caixa_Controlo(u"01"_s, box, button));
    EXPECT_EQ(box.text(), u"CX9"_s);
    EXPECT_FALSE(box.isEnabled());
    EXPECT_FALSE(button.isEnabled());
}

TEST_F(Rights, TheClosingConfirmationIsOneFlagPerModule)
{
    run(u"insert into utilconfgeral (utilizador, ConfirmacaoEncerramento) values ('07', '000000'), ('08', '  ')"_s);
    const struct {
        const char* module;
        const char* user;
        bool on;
    } cases[] = {
        {"BA", "02", true}, {"ST", "02", true}, {"CL", "02", false}, {"ba", "02", false}, {"XX", "02", false},
        {"BA", "07", false}, {"CL", "07", false}, {"ST", "08", false}, {"ST", "99", false},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + "/" + c.user);
        EXPECT_EQ(pelk.ConfirmacaoEncerramento_bln(QString::fromLatin1(c.module), QString::fromLatin1(c.user)),
                  c.on);
    }
}

} // namespace
