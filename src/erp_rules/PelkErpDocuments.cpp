/*
 * Business checks over stock, customer and document records, read through the local connection,
 * that mostly answer whether an action may go ahead and show a critical box when it may not. The
 * read helper passes each recordset to raiseIfNotOpen before returning it, while Situacao_bln
 * selects directly and treats a failed read as no code found. Ver_se_Guia_Activa_bln gathers
 * closed guide lines and asks Ver_se_ExisteDevolv_Guia_bln, line by line, whether a return exists.
 * Ver_se_Guia_Mov_CL_cur works out the quantity still open on a guide from sums over MovProduto
 * and MovClienteGuias. Recordsets sit in inner blocks so each is closed before the next query
 * runs.
 */
#include "erp_rules/PelkErp.h"

#include "erp_rules/DbRaise.h"
#include "erp_rules/ErpFields.h"
#include "platform/MessageSink.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "toolkit/MainConnection.h"
#include "toolkit/MainMod.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

db::Recordset read(const db::Sql& sql, const QVariantList& params)
{
    db::Recordset rs = gConnLocal().select(sql, params);
    raiseIfNotOpen(rs);
    return rs;
}

// A sum of one row; nullopt when it is Null (no row qualified).
std::optional<Money> sumOf(const QString& sql, const QString& column, const QVariantList& params)
{
    // No row, or a Null sum, gives nullopt: the SQL sum over no matching lines is Null. A present
    // value that moneyField cannot give becomes zero.
    const db::Recordset rs = read(sql, params);
    if (rs.eof() || rs.isNull(column))
        return std::nullopt;
    return erp::moneyField(rs, column).value_or(Money());
}

// A text column of a line that the caller needs: Null raises.
QString requiredText(const db::Recordset& rs, const QString& column)
{
    // Throws error 94 on Null instead of returning empty text, which aborts the caller's whole
    // check.
    if (rs.isNull(column))
        throw RaisedError(94, u"Utilização inválida de Null"_s);
    return rs.text(column);
}

QString tableLabel(const QString& table)
{
    // The lookup ignores case through toUpper: "Clientes" gives "[ Fichas de Clientes ]", and
    // unknown tables give an empty label.
    static const QHash<QString, QString> labels = {
        {u"TABIVA"_s, u"[ Tabela de IVA ]"_s},
        {u"TABTIPOMOV"_s, u"[ Tabela de Tipos de Movimento ]"_s},
        {u"ASSIPUBASSINATURAS"_s, u"[ Contrato de Assinaturas ]"_s},
        {u"FORNECE"_s, u"[ Fichas de Fornecedores ]"_s},
        {u"CLIENTES"_s, u"[ Fichas de Clientes ]"_s},
        {u"PRODUTOS"_s, u"[ Fichas de Produtos ]"_s},
    };
    return labels.value(table.toUpper());
}

// Whether a whole-number column holds exactly `value` (Null equals nothing).
bool holds(const db::Recordset& rs, const QString& column, int value)
{
    // A Null column never matches, so a Null permission counts as not forbidden.
    return !rs.isNull(column) && erp::wholeField(rs, column) == value;
}

QString moduleOfType(const QString& type)
{
    db::Connection* main = &gConnLocal();
    // Returns the Modulo of the TabTipoMov row whose Codigo is the given type.
    return MainMod::DevolveCampo(u"TabTipoMov"_s, u"Modulo"_s, u"Codigo"_s, type, {}, main);
}

} // namespace

// Returns true as soon as one closed, stock-affecting guide line has no return, and false when
// every line has one or no line matches.
bool PelkErp::Ver_se_Guia_Activa_bln(const QString& strTipo, const QString& strNumero, const QString& strAno,
                                     const QString& strProduto) const
{
    QString sql = u"select codigo,NumOrdemGuias,Tipo,Numero,Data from movproduto with (NoLock) where fechado='S' "
                  u"and (aplic='FC' or aplic='FF') and (afectastk='S+' or afectastk='E+') and NumOrdemGuias <>'' "
                  u"and Tipo=? and Numero=? and Ano=?"_s;
    QVariantList params{strTipo, strNumero, strAno};
    // The product filter is added only for a non-blank product.
    if (!text::trimBlanks(strProduto).isEmpty()) {
        sql += u" and Codigo=?"_s;
        params << strProduto;
    }
    // The lines are read first: the probes need the connection to themselves.
    struct Line {
        QString product, order, type, number, date;
    };
    QList<Line> lines;
    {
        db::Recordset rs = read(sql, params);
        // A Null codigo, Tipo, Numero or Data throws through requiredText; NumOrdemGuias is read
        // as plain text.
        for (; !rs.eof(); rs.moveNext())
            lines.append({requiredText(rs, u"codigo"_s), rs.text(u"NumOrdemGuias"_s), requiredText(rs, u"Tipo"_s),
                          requiredText(rs, u"Numero"_s), requiredText(rs, u"Data"_s)});
        raiseIfNotOpen(rs);
    }
    for (const Line& l : lines) {
        if (!Ver_se_ExisteDevolv_Guia_bln(l.product, l.order, l.type, l.number, l.date))
            return true;
    }
    return false;
}

bool PelkErp::Ver_se_ExisteDevolv_Guia_bln(const QString& strProdutoDAguia, const QString& strNumOrdemGuias,
                                           const QString& strTipoGuia, const QString& strNumGuia,
                                           const QString& strP_DataGuia) const
{
    // A return is any S- or E- line that points back to the guide by product, order, guide type,
    // number and date; one row is enough.
    const db::Recordset rs =
        read(u"Select Tipo from MovProduto with (NoLock) where (afectaStk='S-' or afectaStk='E-') and Codigo=? and "
             u"NumOrdemGuias=? and TipoGuia=? and NumGuia=? and DataGuia=?"_s,
             {strProdutoDAguia, strNumOrdemGuias, strTipoGuia, strNumGuia, strP_DataGuia});
    return !rs.eof();
}

// Only the CL and FC modules are computed; any other module gives zero.
Money PelkErp::Ver_se_Guia_Mov_CL_cur(const QString& strModulo, InOut<Money> curQtyBase, const QString& strProduto,
                                      const QString& strNumOrdemGuias, const QString& strTipoGuia,
                                      const QString& strNumeroGuia, const QString& strPDataGuia,
                                      bool blnExcepcao) const
{
    const QVariantList line{strProduto, strNumOrdemGuias, strTipoGuia, strNumeroGuia, strPDataGuia};
    const QVariantList note{strTipoGuia, strNumeroGuia, strPDataGuia};
    const auto lineSatisfied = [&] {
        return sumOf(u"Select  TotalSatisfeito=sum(QuantNormal) from MovClienteGuias with (NoLock) where Codigo=? "
                     u"and NumOrdemGuias=? and TipoGuia=? and NumGuia=? and DataGuia=?"_s,
                     u"TotalSatisfeito"_s, line);
    };
    const auto noteTotal = [&] {
        return sumOf(u"Select  TotalPedido=sum(QuantNormal) from MovProduto with (NoLock) where Tipo=? and "
                     u"Numero=? and Data=?"_s,
                     u"TotalPedido"_s, note);
    };
    const auto noteSatisfied = [&] {
        return sumOf(u"Select  TotalSatisfeito=sum(QuantNormal) from MovClienteGuias with (NoLock) where "
                     u"TipoGuia=? and NumGuia=? and DataGuia=?"_s,
                     u"TotalSatisfeito"_s, note);
    };
    const auto less = [](Money a, Money b) {
        // Subtracts in units and may go below zero: 10.00 less 3.50 is 6.50, and 2 less 5 is -3.
        return Money::fromUnits(a.units() - b.units());
    };
    const bool withProduct = !text::trimBlanks(strProduto).isEmpty();

    if (strModulo == u"CL"_s) {
        {
            // Once any MovProduto line refers to this guide, nothing is left to satisfy.
            const db::Recordset used = read(
                u"Select QuantNormal from MovProduto with (NoLock) where TipoGuia=? and NumGuia=? and DataGuia=?"_s,
                note);
            if (!used.eof())
                return Money();
        }
        if (withProduct) {
            const std::optional<Money> satisfied = lineSatisfied();
            // For example, curQtyBase 10 with 4 satisfied gives 6; with nothing satisfied it gives
            // 10.
            return satisfied ? less(*curQtyBase, *satisfied) : *curQtyBase;
        }
        *curQtyBase = noteTotal().value_or(Money());
        const std::optional<Money> satisfied = noteSatisfied();
        return satisfied ? less(*curQtyBase, *satisfied) : *curQtyBase;
    }
    if (strModulo == u"FC"_s) {
        Money result;
        if (withProduct) {
            result = *curQtyBase;
            if (blnExcepcao) {
                // With blnExcepcao, a non-Null line sum returns the difference at once and skips
                // the note check below.
                if (const std::optional<Money> satisfied = lineSatisfied())
                    return less(*curQtyBase, *satisfied);
            }
        } else if (const std::optional<Money> total = noteTotal()) {
            result = *total;
        }
        // Any non-Null satisfied sum on the note, even a zero, makes the result zero.
        return noteSatisfied() ? Money() : result;
    }
    return Money();
}

QString PelkErp::NomeListagem(const QString& strCodigoListagem, const QString& strCliFor) const
{
    if (strCodigoListagem == u"001"_s)
        return u"Extracto de Conta"_s;
    if (strCodigoListagem == u"002"_s)
        return u"Carta para Confirmação de Saldos"_s;
    if (strCodigoListagem == u"003"_s)
        return u"Carta para Confirmação de Notas Débito/Crédito"_s;
    // "004" needs strCliFor "C" in either case; unmatched codes give an empty name.
    if (strCodigoListagem == u"004"_s && strCliFor.toUpper() == u"C"_s)
        return u"Avisos de Vencimento"_s;
    return {};
}

// Returns true when the record may move. The situation column name defaults to "Situacao" and is
// written back trimmed.
bool PelkErp::Situacao_bln(const QString& strTabela, InOut<QString> strCampoSit, const db::SqlFragment& strAnd_SQL,
                           bool blnMostraMensagens, const QString& strTitulo) const
{
    if (text::trimBlanks(*strCampoSit).isEmpty())
        *strCampoSit = u"Situacao"_s;
    *strCampoSit = text::trimBlanks(*strCampoSit);

    QString code;
    // Names that are not plain identifiers skip this query, so code stays empty and the lookup
    // below uses an empty code.
    if (db::dialect::isPlainIdentifier(strTabela) && db::dialect::isPlainIdentifier(*strCampoSit)) {
        const db::Sql table = db::dialect::quoteName(strTabela);
        const db::Sql column = db::dialect::quoteName(*strCampoSit);
        db::Sql sql(u"Select "_s + column.sqlServer + u" from "_s + table.sqlServer
                        + u" With (NoLock) where NumRegisto>0 "_s,
                    u"Select "_s + column.embedded + u" from "_s + table.embedded + u" where NumRegisto>0 "_s);
        // The caller's fragment is appended, and its values become the query parameters.
        sql += strAnd_SQL.sql;
        const db::Recordset rs = gConnLocal().select(sql, strAnd_SQL.values);
        // A read that failed goes on as one that did not open, not as "no row".
        const bool read = rs.isOpen() && !rs.failed();
        // No matching record means nothing to block.
        if (read && rs.eof())
            return true;
        if (read)
            code = rs.text(*strCampoSit);
    }

    const db::Recordset rs =
        gConnLocal().select(u"Select * from TabSituacao With (NoLock) where codigo=?"_s, {code});
    // An unknown situation allows movement.
    if (!rs.isOpen() || rs.eof())
        return true;
    // Only a Movimenta of exactly 0 blocks; Null or any other value allows.
    if (rs.isNull(u"Movimenta"_s) || erp::wholeField(rs, u"Movimenta"_s) != 0)
        return true;
    QString note;
    if (!rs.isNull(u"NotaBloqueio"_s)) {
        note = rs.text(u"NotaBloqueio"_s);
        // A note the driver could not read is a failed step, passed over: it
        // is no blank note to be replaced by the table's label.
        if (!rs.failed() && text::trimBlanks(note).isEmpty())
            note = tableLabel(strTabela);
    }
    // The result is false whether or not the box is shown.
    if (blnMostraMensagens)
        msgBox(u"Situação -> "_s + code + u'-' + rs.text(u"Descricao"_s) + u"\r\r"_s + note, MsgIcon::Critical,
               MsgButtons::Ok, strTitulo);
    return false;
}

bool PelkErp::Ver_Se_Pode_EliminaProdutoAssiPub(bool blnPublicidade, const QString& strProdutoAssiPub) const
{
    const db::Recordset rs =
        read(blnPublicidade ? u"Select * from AssiPubPublicidadeProdutos With (NoLock) where ProdutoPub=?"_s
                            : u"Select * from AssiPubAssinaturasProdutos With (NoLock) where ProdutoAss=?"_s,
             {strProdutoAssiPub});
    // The box names the contract of the first linked row.
    if (rs.eof())
        return true;
    msgBox(u"A T E N Ç Ã O\r"_s
               + (blnPublicidade ? u"Produto Já Integrado Em Publicidade -> (Contrato nº "_s
                                 : u"Produto Já Integrado Em Assinaturas -> (Contrato nº "_s)
               + rs.text(u"NumContrato"_s) + u")\rNão pode Eliminar"_s,
           MsgIcon::Critical);
    return false;
}

bool PelkErp::Eliminar_Doc_Ver_IntegracaoContab(const QString& strTabelaMov, qint32 lngNumRegisto) const
{
    {
        const db::Recordset rs = read(
            u"Select NaoDelDocIntegraContab from ParamGeral with (NoLock) where NaoDelDocIntegraContab=1"_s, {});
        // With no row flagged 1 in ParamGeral, deletion is allowed without looking at the
        // document.
        if (rs.eof())
            return true;
    }
    // A table name that is not a plain identifier throws instead of being queried.
    if (!db::dialect::isPlainIdentifier(strTabelaMov))
        throw RaisedError(-2147217865, u"O nome de tabela não é válido: "_s + strTabelaMov);
    const db::Sql table = db::dialect::quoteName(strTabelaMov);
    const db::Recordset rs = read(
        db::Sql(u"Select Integrou,Tipo,Numero,Ano from "_s + table.sqlServer + u" With (NoLock) where NumRegisto=?"_s,
                u"Select Integrou,Tipo,Numero,Ano from "_s + table.embedded + u" where NumRegisto=?"_s),
        {lngNumRegisto});
    // Only Integrou exactly "S" blocks; no row, Null, or any other value allows deletion.
    if (rs.eof() || rs.isNull(u"Integrou"_s) || rs.text(u"Integrou"_s) != u"S"_s)
        return true;
    msgBox(u"Não pode Eliminar o Documento "_s + rs.text(u"Tipo"_s) + u" - Número "_s + rs.text(u"Numero"_s)
               + u" - Ano "_s + rs.text(u"Ano"_s) + u" !\rDocumento Integrado na Contabilidade"_s,
           MsgIcon::Critical);
    return false;
}

bool PelkErp::Eliminar_Doc_Ver_LINREC(const QString& strTipo, const QString& strNumero, const QString& strAno,
                                      bool blnProc_Atribuicao) const
{
    const QString document = strTipo + u" com o Número "_s + strNumero + u" do Ano de "_s + strAno
                             + u" !\rDocumento Integrado no Processamento Automático de Recibos"_s;
    {
        // The document is looked up first as a receipt line; the attribution check below runs only
        // with blnProc_Atribuicao and uses a different message.
        const db::Recordset rs =
            read(u"Select Tipo,Num,Ano from LinRec With (NoLock) where Tipo=? and Num=? and Ano=?"_s,
                 {strTipo, strNumero, strAno});
        if (!rs.eof()) {
            msgBox(u"Não pode Eliminar o Documento "_s + document, MsgIcon::Critical);
            return false;
        }
    }
    if (!blnProc_Atribuicao)
        return true;
    const db::Recordset rs = read(
        u"Select TipoRec,NumRec,AnoRec from LinRec With (NoLock) where TipoRec=? and NumRec=? and AnoRec=?"_s,
        {strTipo, strNumero, strAno});
    if (rs.eof())
        return true;
    msgBox(u"Não pode Anular a Atribuição do Documento "_s + document, MsgIcon::Critical);
    return false;
}

bool PelkErp::Pode_Eliminar_Documento_Refletido_bln(const QString& strModulo_CA_BA, const QString& strUtilizador,
                                                    const QString& strTipo, const QString& strNumero,
                                                    const QString& strAno, qint32 lngNumRegisto) const
{
    bool bankForbidden = false;
    bool cashForbidden = false;
    {
        const db::Recordset rs = read(u"Select PermiteEliminarMovBancoReflectidos,PermiteEliminarMovCaixaReflectidos "
                                      u"from UtilConfGeral with (NoLock) where Utilizador=?"_s,
                                      {strUtilizador});
        // A user with no configuration row may delete.
        if (rs.eof())
            return true;
        // A flag holding 0 forbids; Null or any other value permits.
        bankForbidden = holds(rs, u"PermiteEliminarMovBancoReflectidos"_s, 0);
        cashForbidden = holds(rs, u"PermiteEliminarMovCaixaReflectidos"_s, 0);
    }
    bool result = true;
    // Cash deletion is refused when the document type's module is not CA, for example a type whose
    // Modulo is "BA".
    if (cashForbidden && strModulo_CA_BA == u"CA"_s && moduleOfType(strTipo) != u"CA"_s)
        result = false;
    if (bankForbidden && strModulo_CA_BA == u"BA"_s) {
        QString sql = u"Select TipoOrigem from MovBanco where tipo=? and Numero=? and Ano=?"_s;
        QVariantList params{strTipo, strNumero, strAno};
        // With NumRegisto below 1 any register of the document matches, and the first row's
        // TipoOrigem is used.
        if (lngNumRegisto >= 1) {
            sql += u" and NumRegisto=?"_s;
            params << lngNumRegisto;
        }
        QString origin;
        {
            const db::Recordset rs = read(sql, params);
            if (!rs.eof())
                origin = rs.text(u"TipoOrigem"_s);
        }
        // A blank origin allows deletion; only an origin from another module refuses it.
        if (!text::trimBlanks(origin).isEmpty() && moduleOfType(origin) != u"BA"_s)
            result = false;
    }
    // One box is shown, whichever check refused.
    if (!result)
        msgBox(u"O Documento "_s + strTipo + u" nº "_s + strNumero + u" do Ano de "_s + strAno
                   + u", não pode ser Eliminado porque é uma reflexão de outro documento!"_s,
               MsgIcon::Critical);
    return result;
}

} // namespace lv
