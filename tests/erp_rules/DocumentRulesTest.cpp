/*
 * Exercises the document rules of PelkErp against the company database of the ErpCompany fixture.
 * These cover delivery-note state and returns, quantities still to satisfy, listing titles,
 * blocking situations, contract and integration checks before deletion, and deletion of reflected
 * movements. Each test inserts its rows through run, which uses a connection of its own, while the
 * rules read through gConnLocal, whose closing makes the return check throw. Where a rule shows
 * messages, a ScopedRecordingMessageSink made per case captures each message's text, title and
 * icon. The test then checks that a refusal recorded exactly one message and an allowed case none.
 */
#include "erp_rules/PelkErp.h"

#include "ErpCompany.h"
#include "platform/RecordingMessageSink.h"
#include "platform/db/Recordset.h"
#include "toolkit/MainConnection.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace {

using DocumentRules = lv::test::ErpCompany;

using lv::test::m;

// Delivery note GR 7 (2026) of two lines; line 1 of product PA has a return,
// line 2 of PB none. GR 8 is not closed; GR 9 has no order numbers.
class DeliveryNotes : public DocumentRules {
protected:
    void SetUp() override
    {
        DocumentRules::SetUp();
        const QString insert = u"insert into MovProduto (Codigo, NumOrdemGuias, Tipo, Numero, Ano, Data, fechado, "
                               u"aplic, afectastk, TipoGuia, NumGuia, DataGuia, QuantNormal) values "_s;
        // The return rows point back to their note through TipoGuia, NumGuia and DataGuia and
        // share the line's NumOrdemGuias. GR 10, of module FF with afectastk E+, has its single
        // line returned by GD 4.
        run(insert + u"('PA','1','GR',7,2026,'2026-02-01','S','FC','S+','','','',10),"
                     u"('PB','2','GR',7,2026,'2026-02-01','S','FC','S+','','','',4),"
                     u"('PA','1','GD',3,2026,'2026-02-03','S','FC','S-','GR','7','2026-02-01',2),"
                     u"('PA','1','GR',8,2026,'2026-02-05','N','FC','S+','','','',1),"
                     u"('PA','','GR',9,2026,'2026-02-06','S','FC','S+','','','',1),"
                     u"('PA','1','GR',10,2026,'2026-02-07','S','FF','E+','','','',3),"
                     u"('PA','1','GD',4,2026,'2026-02-08','S','FF','E-','GR','10','2026-02-07',3)"_s);
    }
};

TEST_F(DeliveryNotes, ANoteIsActiveWhileALineHasNoReturn)
{
    const struct {
        const char* number;
        const char* product;
        bool active;
    } cases[] = {
        {"7", "", true}, {"7", "  ", true}, {"7", "PB", true}, {"7", "PA", false},
        {"8", "", false}, {"9", "", false}, {"10", "", false}, {"99", "", false},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.number) + "/" + c.product);
        EXPECT_EQ(pelk.Ver_se_Guia_Activa_bln(u"GR"_s, QString::fromLatin1(c.number), u"2026"_s,
                                              QString::fromLatin1(c.product)),
                  c.active);
    }
    EXPECT_TRUE(pelk.Ver_se_ExisteDevolv_Guia_bln(u"PA"_s, u"1"_s, u"GR"_s, u"7"_s, u"2026-02-01"_s));
    EXPECT_FALSE(pelk.Ver_se_ExisteDevolv_Guia_bln(u"PB"_s, u"2"_s, u"GR"_s, u"7"_s, u"2026-02-01"_s));

    // Clearing the date of GR 7 makes the active check throw RaisedError rather than return false.
    run(u"update MovProduto set Data=null where Tipo='GR' and Numero=7"_s);
    EXPECT_THROW(pelk.Ver_se_Guia_Activa_bln(u"GR"_s, u"7"_s, u"2026"_s), lv::RaisedError);
    // With gConnLocal closed, the return check throws as well.
    gConnLocal().close();
    EXPECT_THROW(pelk.Ver_se_ExisteDevolv_Guia_bln(u"PA"_s, u"1"_s, u"GR"_s, u"7"_s, u"2026-02-01"_s),
                 lv::RaisedError);
}

TEST_F(DeliveryNotes, TheQuantityStillToSatisfyFollowsTheModule)
{
    // GR 11 asks for 9 (PA 5, PB 4); 3 of line 1 (PA) are satisfied. GR 13
    // asks for 6 with nothing satisfied. A return already comes from GR 7.
    run(u"insert into MovClienteGuias (Codigo, NumOrdemGuias, TipoGuia, NumGuia, DataGuia, QuantNormal) values "
        u"('PA','1','GR','11','2026-03-01',3)"_s);
    // These GR 11 and GR 13 lines leave fechado, aplic and afectastk null.
    run(u"insert into MovProduto (Codigo, NumOrdemGuias, Tipo, Numero, Ano, Data, QuantNormal) values "
        u"('PA','1','GR',11,2026,'2026-03-01',5), ('PB','2','GR',11,2026,'2026-03-01',4), "
        u"('PA','1','GR',13,2026,'2026-03-03',6)"_s);
    const struct {
        const char* module;
        const char* note;
        const char* date;
        const char* product;
        bool exception;
        const char* result;
        const char* baseAfter;
    } cases[] = {
        {"CL", "11", "2026-03-01", "PA", false, "97", "100"},
        {"CL", "11", "2026-03-01", "PB", false, "100", "100"},
        {"CL", "11", "2026-03-01", "  ", false, "6", "9"},
        {"CL", "13", "2026-03-03", "", false, "6", "6"},
        {"CL", "12", "2026-03-02", "", false, "0", "0"},
        {"CL", "7", "2026-02-01", "", false, "0", "100"},  // a line already comes from it
        {"FC", "11", "2026-03-01", "PB", false, "0", "100"},
        {"FC", "11", "2026-03-01", "PA", true, "97", "100"},
        {"FC", "11", "2026-03-01", "PB", true, "0", "100"},
        {"FC", "13", "2026-03-03", "PA", false, "100", "100"},
        {"FC", "13", "2026-03-03", "", false, "6", "100"},
        {"FC", "12", "2026-03-02", "", false, "0", "100"},
        {"cl", "11", "2026-03-01", "", false, "0", "100"},
        {"", "11", "2026-03-01", "", false, "0", "100"},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.note + " " + c.product);
        // Each case starts again from a base of 100, so a changed base never carries over to the
        // next case.
        lv::Money base = m("100");
        EXPECT_EQ(pelk.Ver_se_Guia_Mov_CL_cur(QString::fromLatin1(c.module), base, QString::fromLatin1(c.product),
                                              u"1"_s, u"GR"_s, QString::fromLatin1(c.note), QString::fromLatin1(c.date),
                                              c.exception),
                  m(c.result));
        EXPECT_EQ(base, m(c.baseAfter));
    }
    // An exceptional line may be more than satisfied.
    run(u"insert into MovClienteGuias (Codigo, NumOrdemGuias, TipoGuia, NumGuia, DataGuia, QuantNormal) values "
        u"('PA','1','GR','11','2026-03-01',200)"_s);
    lv::Money base = m("100");
    EXPECT_EQ(pelk.Ver_se_Guia_Mov_CL_cur(u"FC"_s, base, u"PA"_s, u"1"_s, u"GR"_s, u"11"_s, u"2026-03-01"_s, true),
              m("-103"));
}

TEST_F(DocumentRules, ListingTitlesByCode)
{
    const struct {
        const char* code;
        const char* kind;
        const char* title;
    } cases[] = {
        {"001", "F", "Extracto de Conta"},
        {"002", "C", "Carta para Confirmação de Saldos"},
        {"003", "C", "Carta para Confirmação de Notas Débito/Crédito"},
        {"004", "c", "Avisos de Vencimento"},
        {"004", "F", ""},
        {"004", "Clientes", ""},
        {"005", "C", ""},
        {"1", "C", ""},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases)
        EXPECT_EQ(pelk.NomeListagem(QString::fromLatin1(c.code), QString::fromLatin1(c.kind)),
                  QString::fromUtf8(c.title))
            << c.code << "/" << c.kind;
}

TEST_F(DocumentRules, ARecordInABlockingSituationMayNotBeMoved)
{
    // Situations B (no note) and S (a note) block; A does not.
    run(u"insert into Produtos (Codigo, Situacao) values ('SB', 'B'), ('SS', 'S'), ('SA', 'A'), ('SX', 'ZZ')"_s);
    run(u"insert into Armazens (Codigo, Descricao) values ('9', 'Bloqueado')"_s);
    // Armazens gets an Estado column with value B on warehouse 9, so the same check runs on a
    // column other than Situacao.
    run(u"alter table Armazens add Estado varchar(10)"_s);
    run(u"update Armazens set Estado='B' where Codigo='9'"_s);
    const struct {
        const char* table;
        const char* column;
        const char* code;
        bool allowed;
        const char* text;
    } cases[] = {
        {"Produtos", "", "SB", false, "Situação -> B-Bloqueado\r\r[ Fichas de Produtos ]"},
        {"produtos", " Situacao ", "SS", false, "Situação -> S-Suspenso\r\rSuspenso por falta de pagamento."},
        {"Produtos", "Situacao", "SA", true, ""},
        {"Produtos", "Situacao", "SX", true, ""},    // no such situation
        {"Produtos", "Situacao", "NOPE", true, ""},  // no such record
        {"Armazens", "Estado", "9", false, "Situação -> B-Bloqueado\r\r"},
        {"Produtos", "Nada", "SB", true, ""},        // a failed read reads as no situation
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "/" + c.column + "/" + c.code);
        for (const bool show : {true, false}) {
            lv::ScopedRecordingMessageSink sink;
            // column is in-out: it comes back trimmed, or as Situacao when it was blank.
            QString column = QString::fromLatin1(c.column);
            EXPECT_EQ(pelk.Situacao_bln(QString::fromLatin1(c.table), column,
                                        {u" and Codigo=?"_s, {QString::fromLatin1(c.code)}}, show),
                      c.allowed);
            const QString given = QString::fromLatin1(c.column).trimmed();
            EXPECT_EQ(column, given.isEmpty() ? u"Situacao"_s : given);
            // A message is recorded only when the move is refused and show is true; with show
            // false the same result comes back without one.
            ASSERT_EQ(sink.count(), !c.allowed && show ? 1 : 0);
            if (sink.count() == 1) {
                EXPECT_EQ(sink.last().text, QString::fromUtf8(c.text));
                EXPECT_EQ(sink.last().title, u"O Registo Não pode ser Movimentado!"_s);
                EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
            }
        }
    }
    QString column;
    lv::ScopedRecordingMessageSink sink;
    // A title given as the last argument replaces the default message title.
    EXPECT_FALSE(pelk.Situacao_bln(u"Produtos"_s, column, {u" and Codigo=?"_s, {u"SB"_s}}, true, u"Título"_s));
    EXPECT_EQ(column, u"Situacao"_s);
    EXPECT_EQ(sink.last().title, u"Título"_s);
}

TEST_F(DocumentRules, AProductHeldByAContractMayNotBeDeleted)
{
    run(u"insert into AssiPubPublicidadeProdutos (ProdutoPub, NumContrato) values ('PP', '2026/3')"_s);
    run(u"insert into AssiPubAssinaturasProdutos (ProdutoAss, NumContrato) values ('PS', '2026/9')"_s);
    // The flag selects which contract table is searched, so PP is free for subscriptions and PS
    // for advertising. A refusal names the contract number in a Critical message.
    const struct {
        bool advertising;
        const char* product;
        const char* text;
    } cases[] = {
        {true, "PP", "A T E N Ç Ã O\rProduto Já Integrado Em Publicidade -> (Contrato nº 2026/3)\rNão pode Eliminar"},
        {false, "PS", "A T E N Ç Ã O\rProduto Já Integrado Em Assinaturas -> (Contrato nº 2026/9)\rNão pode Eliminar"},
        {false, "PP", ""},
        {true, "PS", ""},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        lv::ScopedRecordingMessageSink sink;
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(pelk.Ver_Se_Pode_EliminaProdutoAssiPub(c.advertising, QString::fromLatin1(c.product)),
                  text.isEmpty());
        ASSERT_EQ(sink.count(), text.isEmpty() ? 0 : 1);
        if (!text.isEmpty()) {
            EXPECT_EQ(sink.last().text, text);
            EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
        }
    }
    // With the advertising table dropped, the check throws RaisedError instead of allowing the
    // delete.
    run(u"drop table AssiPubPublicidadeProdutos"_s);
    EXPECT_THROW(pelk.Ver_Se_Pode_EliminaProdutoAssiPub(true, u"PP"_s), lv::RaisedError);
}

TEST_F(DocumentRules, AnIntegratedDocumentIsKeptWhenTheCompanySaysSo)
{
    run(u"insert into MovCliente (Tipo, Numero, Ano, Integrou) values ('FT', 30, 2026, 'S'), ('FT', 31, 2026, 's'), "
        u"('FT', 32, 2026, null)"_s);
    // Row numbers are read back because the database assigns NumRegisto, and the method takes the
    // row number rather than the document keys.
    lv::db::Recordset rs = gConnLocal().select(u"select NumRegisto from MovCliente where Numero>=30 order by Numero"_s);
    QList<qint32> rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rs.value(0).toInt();
    rs.close();
    ASSERT_EQ(rows.size(), 3);
    const lv::PelkErp pelk;
    {
        lv::ScopedRecordingMessageSink sink;
        // Only an upper-case 'S' in Integrou blocks the delete. The lower-case 's', the null value
        // and a row number that does not exist are all allowed without a message.
        EXPECT_FALSE(pelk.Eliminar_Doc_Ver_IntegracaoContab(u"MovCliente"_s, rows[0]));
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().text,
                  u"Não pode Eliminar o Documento FT - Número 30 - Ano 2026 !\rDocumento Integrado na Contabilidade"_s);
        EXPECT_TRUE(pelk.Eliminar_Doc_Ver_IntegracaoContab(u"MovCliente"_s, rows[1]));
        EXPECT_TRUE(pelk.Eliminar_Doc_Ver_IntegracaoContab(u"MovCliente"_s, rows[2]));
        EXPECT_TRUE(pelk.Eliminar_Doc_Ver_IntegracaoContab(u"MovCliente"_s, 999999));
        EXPECT_EQ(sink.count(), 1);
        // A table name carrying further SQL text throws RaisedError.
        EXPECT_THROW(pelk.Eliminar_Doc_Ver_IntegracaoContab(u"MovCliente; drop table x"_s, rows[0]),
                     lv::RaisedError);
    }
    // With NaoDelDocIntegraContab at 0 in ParamGeral, the delete is allowed without a message and
    // the document table is not read.
    run(u"update ParamGeral set NaoDelDocIntegraContab=0"_s);
    lv::ScopedRecordingMessageSink sink;
    EXPECT_TRUE(pelk.Eliminar_Doc_Ver_IntegracaoContab(u"MovCliente"_s, rows[0]));
    EXPECT_TRUE(pelk.Eliminar_Doc_Ver_IntegracaoContab(u"NoSuchTable"_s, rows[0]));  // not read
    EXPECT_TRUE(sink.empty());
}

TEST_F(DocumentRules, DocumentsInTheReceiptProcessingAreKept)
{
    // LinRec: invoice FT 1 (2026) paid by receipt REC 1 (2026).
    const struct {
        const char* type;
        bool assignment;
        const char* text;  // "" when allowed
    } cases[] = {
        {"FT", false, "Não pode Eliminar o Documento FT com o Número 1 do Ano de 2026 !\r"},
        {"FT", true, "Não pode Eliminar o Documento FT com o Número 1 do Ano de 2026 !\r"},
        {"REC", false, ""},
        {"REC", true, "Não pode Anular a Atribuição do Documento REC com o Número 1 do Ano de 2026 !\r"},
        {"NC", true, ""},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.assignment ? " +assignment" : ""));
        lv::ScopedRecordingMessageSink sink;
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(pelk.Eliminar_Doc_Ver_LINREC(QString::fromLatin1(c.type), u"1"_s, u"2026"_s, c.assignment),
                  text.isEmpty());
        ASSERT_EQ(sink.count(), text.isEmpty() ? 0 : 1);
        if (!text.isEmpty()) {
            // Each refusal text ends with the same fixed reason line after the \r.
            EXPECT_EQ(sink.last().text, text + u"Documento Integrado no Processamento Automático de Recibos"_s);
        }
    }
}

TEST_F(DocumentRules, AReflectedMovementIsKeptFromUsersWhoMayNotDeleteIt)
{
    // User 02 may delete neither; bank DEP 1 comes from REC (module FC), DEP 2
    // has no origin. Types VD and REC belong to FC; a CA type is added.
    run(u"insert into TabTipoMov (Codigo, Modulo) values ('ENT', 'CA'), ('TRB', 'BA')"_s);
    // DEP 3 comes from TRB, a BA type, and DEP 4 has a blank origin.
    run(u"insert into MovBanco (Tipo, Numero, Ano, TipoOrigem) values ('DEP', 3, 2026, 'TRB'), "
        u"('DEP', 4, 2026, '  ')"_s);
    // User 05 has a configuration row with both permissions null.
    run(u"insert into utilconfgeral (utilizador, PermiteEliminarMovBancoReflectidos, "
        u"PermiteEliminarMovCaixaReflectidos) values ('05', null, null)"_s);
    const struct {
        const char* module;
        const char* user;
        const char* type;
        const char* number;
        qint32 row;
        bool allowed;
    } cases[] = {
        {"CA", "02", "VD", "1", 0, false},  {"CA", "02", "ENT", "1", 0, true},  {"CA", "02", "XX", "1", 0, false},
        {"ca", "02", "VD", "1", 0, true},   {"CA", "01", "VD", "1", 0, true},   {"CA", "05", "VD", "1", 0, true},
        {"CA", "99", "VD", "1", 0, true},   {"BA", "02", "DEP", "1", 0, false}, {"BA", "02", "DEP", "2", 0, true},
        {"BA", "02", "DEP", "3", 0, true},  {"BA", "02", "DEP", "4", 0, true},  {"BA", "02", "DEP", "1", 999, true},
        {"ba", "02", "DEP", "1", 0, true},
    };
    const lv::PelkErp pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.user + " " + c.type + " " + c.number);
        lv::ScopedRecordingMessageSink sink;
        EXPECT_EQ(pelk.Pode_Eliminar_Documento_Refletido_bln(QString::fromLatin1(c.module), QString::fromLatin1(c.user),
                                                             QString::fromLatin1(c.type), QString::fromLatin1(c.number),
                                                             u"2026"_s, c.row),
                  c.allowed);
        ASSERT_EQ(sink.count(), c.allowed ? 0 : 1);
        if (!c.allowed) {
            // The refusal text repeats the document's type, number and year.
            EXPECT_EQ(sink.last().text, u"O Documento "_s + QString::fromLatin1(c.type) + u" nº "_s
                                            + QString::fromLatin1(c.number)
                                            + u" do Ano de 2026, não pode ser Eliminado porque é uma reflexão de "
                                              u"outro documento!"_s);
            EXPECT_EQ(sink.last().icon, lv::MsgIcon::Critical);
        }
    }
}

} // namespace
