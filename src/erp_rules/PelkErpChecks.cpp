/*
 * Checks entries against the data already stored. It tests whether a taxpayer number holds
 * non-digits or already belongs to another client or supplier. It tests whether a document's
 * movement lines stay within four VAT tables and one VAT zone, and whether a new document number
 * would sit above a later-dated one. It also reads the next number for a movement type from
 * tabtipomov and writes a new last number back with a compare-and-set retry. Several checks are
 * gated by settings read through MainMod::DevolveCampo on the main connection.
 */
#include "erp_rules/PelkErp.h"

#include "erp_rules/DbRaise.h"
#include "erp_rules/ErpNumbers.h"
#include "platform/MessageSink.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "toolkit/MainConnection.h"
#include "toolkit/MainMod.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

using erp::isDigitString;
using erp::leadingNumber;
using erp::numberText;

// Whether `given` is greater than `stored`: as numbers when both are digit
// strings (so 00000125 beats 124 and 9 does not beat 10), else as texts.
bool numberIsGreater(const QString& given, const QString& stored)
{
    // Leading zeros are removed before comparing. The longer significant part is the larger
    // number, and parts of equal length compare digit by digit.
    if (isDigitString(given) && isDigitString(stored)) {
        const auto significant = [](const QString& s) {
            const qsizetype first = s.indexOf(QRegularExpression(u"[^0]"_s));
            // A string made only of zeros becomes empty, so "000" and "0" count as equal and
            // neither is greater.
            return first < 0 ? QString() : s.mid(first);
        };
        const QString a = significant(given);
        const QString b = significant(stored);
        if (a.size() != b.size())
            return a.size() > b.size();
        return a > b;
    }
    // If either side holds a non-digit, plain QString ordering decides. So "A10" beats "A1", but
    // "A2" beats "A10".
    return given > stored;
}

// The error number and text match the null errors raised by the barcode methods.
RaisedError invalidNull()
{
    return {94, u"Utilização inválida de Null"_s};
}

// The pattern that finds the number's characters in order with anything
// between and after them; LIKE's own characters are escaped with "!".
QString taxpayerPattern(const QString& number)
{
    // Leading spaces are skipped. The pattern has no leading %, so only stored numbers that begin
    // with the first other character match. Example: "12 3" gives "1%2% %3%", and "5%" gives
    // "5%!%%". An empty or all-space number gives an empty pattern.
    QString pattern;
    for (const QChar c : number) {
        if (pattern.isEmpty() && c == u' ')
            continue;
        if (c == u'%' || c == u'_' || c == u'[' || c == u'!')
            pattern += u'!';
        pattern += c;
        pattern += u'%';
    }
    return pattern;
}

QString documentsTable(const QString& module)
{
    // Module codes are matched case-insensitively, two codes per table. An unknown code yields an
    // empty name, which Ver_Compara_Numero_Data_bln treats as nothing to check.
    const QString m = module.toUpper();
    if (m == u"CL"_s || m == u"FC"_s)
        return u"MovCliente"_s;
    if (m == u"CA"_s || m == u"CX"_s)
        return u"MovCaixa"_s;
    if (m == u"FO"_s || m == u"FF"_s)
        return u"MovFornece"_s;
    if (m == u"BA"_s || m == u"BC"_s)
        return u"MovBanco"_s;
    if (m == u"ST"_s)
        return u"MovProduto"_s;
    return {};
}

} // namespace

bool PelkErp::VerContribuinteComLetras(const QString& strContribuinte, bool blnMostraMSG) const
{
    // An empty number counts as having no letters. The warning shows only when blnMostraMSG is
    // set, and the result is the same either way.
    const bool letters = !strContribuinte.isEmpty() && !isDigitString(strContribuinte);
    if (letters && blnMostraMSG) {
        msgBox(u"Este Contribuinte contém caracteres não numéricos!\r\n\r\n"
               u"Condições a evitar na composição do Contribuinte:\r\n"
               u"   - Prefixo do país;\r\n"
               u"   - Espaços e letras;\r\n\r\n"
               u"Em resumo, digite apenas o contribuinte Oficial."_s,
               MsgIcon::Exclamation, MsgButtons::Ok, u"AVISO"_s);
    }
    return letters;
}

// Every path returns an empty QVariant, so a duplicate is reported only through the message. The
// first letter of strCliFor, in either case, chooses Clientes or Fornece; any other letter skips
// the check. The entity's own code is excluded, and only the first match found is named.
QVariant PelkErp::VerContribuinte(const QString& strCliFor, const QString& strCodigoIgnorar,
                                  const QString& strContribuinte) const
{
    if (text::trimBlanks(strContribuinte).isEmpty())
        return {};
    const QString kind = strCliFor.left(1).toUpper();
    const QString table = kind == u"C"_s ? u"Clientes"_s : kind == u"F"_s ? u"Fornece"_s : QString();
    if (table.isEmpty())
        return {};
    const db::Recordset rs =
        gConnLocal().select(u"Select Codigo,Descricao,Contribuinte from "_s + table
                                + u" where Codigo<>? and Contribuinte like ? escape '!'"_s,
                            {strCodigoIgnorar, taxpayerPattern(strContribuinte)});
    // A query that does not open is treated like no match.
    if (!rs.isOpen() || rs.eof())
        return {};
    msgBox(u"Já existe uma entidade com este contribuinte!\r\n"_s + rs.text(u"Descricao"_s) + u" ("_s
               + rs.text(u"Codigo"_s) + u") - "_s + rs.text(u"Contribuinte"_s),
           MsgIcon::Information, MsgButtons::Ok, u"A V I S O"_s);
    return {};
}

// strTabIva is uppercased in place, so the caller sees the uppercase value. It is compared against
// stored table names that are uppercased too.
bool PelkErp::Ver_4_Ivas_MovProduto_bln(InOut<QString> strTabIva, const QString& strTipo, const QString& strNumero,
                                        const QString& strAno, const QString& strTerceiro, const QString& strCliFor,
                                        const QString& strUtilizador, InOut<db::Connection*> ConnLiga) const
{
    db::Connection& conn = resolveConnection(*ConnLiga);
    *strTabIva = strTabIva->toUpper();
    // CliFor is bound as its first letter only, and utilizador narrows the lines to that user's
    // own.
    db::Recordset rs = conn.select(u"Select distinct IvaTabela from Movproduto with (NoLock) where Tipo=? and "
                                   u"Numero=? and Ano=? and Terceiro=? and CliFor=? and utilizador=?"_s,
                                   {strTipo, strNumero, strAno, strTerceiro, strCliFor.left(1), strUtilizador});
    raiseIfNotOpen(rs);
    QStringList kept;
    for (; !rs.eof(); rs.moveNext()) {
        // This test runs before a row is read, so a fifth distinct table ends the check with false
        // before its null test.
        if (kept.size() == 4)
            return false;
        if (rs.isNull(u"IvaTabela"_s))
            throw invalidNull();
        kept.append(rs.text(u"IvaTabela"_s).toUpper());
    }
    raiseIfNotOpen(rs);
    // When exactly four tables are already present, a given table not among them would be a fifth
    // and is refused. A blank given table skips this test.
    if (!text::trimBlanks(*strTabIva).isEmpty() && kept.size() == 4 && !kept.contains(*strTabIva))
        return false;
    return true;
}

bool PelkErp::Ver_Zonas_IVA_MovProduto_bln(const QString& strTipo, const QString& strNumero, const QString& strAno,
                                           const QString& strTerceiro, const QString& strCliFor,
                                           const QString& /*strUtilizador*/, InOut<db::Connection*> ConnLiga) const
{
    db::Connection& conn = resolveConnection(*ConnLiga);
    // The switch is read on the main connection even when the lines are read through ConnLiga.
    db::Connection* main = &gConnLocal();
    if (MainMod::DevolveCampo(u"ParamGeral"_s, u"ControlaIVA_FAF"_s, {}, {}, {}, main) != u"1"_s)
        return true;
    db::Recordset rs = conn.select(
        u"Select DISTINCT TabIva.Zona from MovProduto With (NoLock) Inner Join TabIva on "
        u"TabIva.Codigo=MovProduto.IvaTabela where MovProduto.Tipo=? and MovProduto.Numero=? and "
        u"MovProduto.Ano=? and MovProduto.Terceiro=? and MovProduto.CliFor=? order by TabIva.Zona"_s,
        {strTipo, strNumero, strAno, strTerceiro, strCliFor});
    raiseIfNotOpen(rs);
    // Rows come ordered by zone, so equal zones sit next to each other and comparing with the
    // previous one is enough.
    QString previous;
    for (; !rs.eof(); rs.moveNext()) {
        // Null zones are skipped and do not count as a zone.
        if (rs.isNull(u"Zona"_s))
            continue;
        const QString zone = rs.text(u"Zona"_s);
        if (zone == previous)
            continue;
        // A blank zone is taken as previous without starting a conflict. Example: zones "" then
        // "A" pass, while "A" then "B" shows the message and returns false.
        if (!text::trimBlanks(previous).isEmpty()) {
            rs.close();
            msgBox(u"Estão a ser integrados Ivas de Zonas diferentes. Não pode continuar."_s, MsgIcon::Critical);
            return false;
        }
        previous = zone;
    }
    raiseIfNotOpen(rs);
    return true;
}

bool PelkErp::Ver_Compara_Numero_Data_bln(const QString& strModulo, const QString& strTipo, const QString& strNumero,
                                          const QString& strPData) const
{
    db::Connection* main = &gConnLocal();
    // The check runs only for users whose MensagemCompara_Numero_Data setting in UtilConfGeral is
    // "1".
    if (MainMod::DevolveCampo(u"UtilConfGeral"_s, u"MensagemCompara_Numero_Data"_s, u"Utilizador"_s,
                              Sessao().gstrUtilizador, {}, main)
        != u"1"_s)
        return true;
    const QString table = documentsTable(strModulo);
    if (table.isEmpty())
        return true;
    // Takes the latest document of the same type dated after strPData: newest date first, then
    // highest number.
    const db::Recordset rs = gConnLocal().select(
        db::dialect::firstRowOnly(u"Tipo,Numero,Data from "_s + table
                                  + u" with (NoLock) where Tipo=? and Data>? order by data desc,Numero Desc"_s),
        {strTipo, strPData});
    // The entry passes when there is no table, no such document, a query that does not open, or a
    // null number.
    if (!rs.isOpen() || rs.eof() || rs.isNull(u"Numero"_s))
        return true;
    const QString stored = rs.text(u"Numero"_s);
    // Example: entering 00000125 when a later-dated document holds 124 warns and returns false,
    // while entering 123 passes.
    if (!numberIsGreater(strNumero, stored))
        return true;
    msgBox(u"Já Existem Documentos com Data Superior e Numeração Inferior!\r\rData  [ "_s
               + gQDiv().GData(rs.text(u"Data"_s)) + u" ]     Tipo  [ "_s + rs.text(u"Tipo"_s) + u" ]     Nº  [ "_s
               + stored + u" ]"_s,
           MsgIcon::Exclamation, MsgButtons::Ok, u" A V I S O "_s);
    return false;
}

// Reads the type's last number and returns it plus one through gQDiv().Zerar with a width of 8;
// the table is not changed here. An unknown type gives an empty string, and a null last number
// raises error 94.
QString PelkErp::ProximoNumTabTipoMov(const QString& strTipo, InOut<db::Connection*> ConnLiga) const
{
    db::Connection& conn = resolveConnection(*ConnLiga);
    const db::Recordset rs =
        conn.select(u"select ultnumero from tabtipomov With (NoLock) where codigo=?"_s, {strTipo});
    raiseIfNotOpen(rs);
    if (rs.eof())
        return {};
    if (rs.isNull(u"ultnumero"_s))
        throw invalidNull();
    qint16 width = 8;
    return gQDiv().Zerar(numberText(leadingNumber(rs.text(u"ultnumero"_s)) + 1), width);
}

// Raises tabtipomov's last number for Tipo to Numero by compare-and-set, repeating the read and
// the conditional write up to 50 times.
bool PelkErp::ActTabTipoMov(const QString& Tipo, const QString& Numero, InOut<db::Connection*> ConnLiga) const
{
    db::Connection& conn = resolveConnection(*ConnLiga);
    // The number is written only if the row still holds what was read. When
    // another connection raised it in between, it is read again: the number
    // never goes down, and a higher number is never lost to a lower one.
    constexpr int kAttempts = 50;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        QVariant stored;
        {
            db::Recordset rs = conn.select(u"select UltNumero from tabtipomov where codigo=?"_s, {Tipo});
            if (!rs.isOpen() || rs.eof())
                return false;
            stored = rs.value(u"UltNumero"_s);
            rs.close();
        }
        if (!stored.isValid())
            return false;  // unreadable, not Null
        const bool isNull = stored.isNull();
        // Example: with 50 stored, a Numero of 49 or 50 writes nothing.
        if (!isNull && leadingNumber(stored.toString()) >= leadingNumber(Numero))
            return false;
        int changed = -1;
        // A null needs its own statement, because "UltNumero=?" bound to a null matches no row in
        // SQL.
        const bool ran =
            isNull ? conn.execute(u"update tabtipomov set UltNumero=? where codigo=? and UltNumero is null"_s,
                                  {Numero, Tipo}, &changed)
                   : conn.execute(u"update tabtipomov set UltNumero=? where codigo=? and UltNumero=?"_s,
                                  {Numero, Tipo, stored.toString()}, &changed);
        // A statement that fails, or one that changed a row, ends the loop. Zero rows changed
        // means the row no longer holds the value that was read.
        if (!ran || changed > 0)
            return false;
    }
    return false;
}

} // namespace lv
