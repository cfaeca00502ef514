/*
 * Answers the ERP's rights questions. These are whether the session user may open an option, see a
 * product field, use a type of movement, change the cash desk or confirm closing a module, and
 * whether a product is blocked for a user. Rights are read from the main connection's tables,
 * keyed by user. Acesso also reads the program name and administrator code from the ERP section of
 * the application's settings. Most read failures refuse or block; Acesso and
 * TipoMov_Utilizador_bln pass their recordset to raiseIfNotOpen instead.
 */
#include "erp_rules/PelkErp.h"

#include "erp_rules/Catalogue.h"
#include "erp_rules/DbRaise.h"
#include "erp_rules/ErpNumbers.h"
#include "platform/MessageSink.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "toolkit/MainConnection.h"
#include "toolkit/MainMod.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"

#include <array>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

const QString kSection = u"ERP"_s;

} // namespace

// Every rights key starts with this name: NomePrograma from the ERP section, or the application's
// name when that is blank.
QString PelkErp::programNameForRights()
{
    const QString app = settings::applicationName();
    const QString stored = settings::get(app, kSection, u"NomePrograma"_s);
    return text::trimBlanks(stored).isEmpty() ? app : stored;
}

QString PelkErp::administratorCode()
{
    return settings::get(settings::applicationName(), kSection, u"UtilizadorAdministrador"_s);
}

bool PelkErp::Acesso(const QString& strNomeForm, const QString& strCaptionForm, const QString& strNomeObjecto,
                     bool blnMostraMensagem) const
{
    const QString user = Sessao().gstrUtilizador;
    const QString admin = administratorCode();
    // The administrator bypass needs both codes to be non-blank and equal as written, case
    // included.
    if (!text::trimBlanks(admin).isEmpty() && !text::trimBlanks(user).isEmpty() && user == admin)
        return true;
    // The parts are joined with no separator: "Prog", "frmX", "Cap" and "btn" make
    // "ProgfrmXCapbtn".
    const QString key = programNameForRights() + strNomeForm + strCaptionForm + strNomeObjecto;
    bool granted = false;
    {
        const db::Recordset rs = gConnLocal().select(
            u"Select value from acessos With (NoLock) where utilizador=? and chave=?"_s, {user, key});
        raiseIfNotOpen(rs);
        if (!rs.eof() && !rs.isNull(u"value"_s)) {
            bool ok = false;
            const double value = rs.value(u"value"_s).toDouble(&ok);
            // Only a value that reads as exactly 1 grants. No row, Null, 0 or non-numeric text
            // refuse.
            granted = ok && value == 1.0;
        }
    }
    if (!granted && blnMostraMensagem)
        msgBox(u"Acesso Negado!\r\nOpção: "_s + strCaptionForm, MsgIcon::Critical);
    return granted;
}

// If strCampo matches no column of UtilizadorProduto, or there is no row for the user and product,
// access is allowed. A matching column allows only when its text is "1". A failure of the
// catalogue or the query refuses.
bool PelkErp::Acesso_Utilizador_Produto(const QString& strProduto, const QString& strCampo) const
{
    // The right's name is looked up in the table's own column list, which
    // also keeps anything but a real column name out of the statement.
    QList<catalogue::Column> columns;
    try {
        columns = catalogue::columnsOf(gConnLocal(), u"UtilizadorProduto"_s);
    } catch (const RaisedError&) {
        return false;
    }
    if (columns.isEmpty())
        return false;  // no such table: the read fails
    std::optional<QString> column;
    for (const catalogue::Column& c : columns) {
        // The match is case-insensitive, and the catalogue's own spelling is kept for the
        // statement and for reading the value.
        if (c.name.compare(strCampo, Qt::CaseInsensitive) == 0)
            column = c.name;
    }
    const db::Recordset rs = gConnLocal().select(
        u"Select "_s + (column ? db::dialect::quoteName(*column).sqlServer : u"Produto"_s)
            + u" from UtilizadorProduto With (NoLock) where Utilizador=? and Produto=?"_s,
        {Sessao().gstrUtilizador, strProduto});
    if (!rs.isOpen() || rs.failed())
        return false;
    if (rs.eof() || !column)
        return true;
    return !rs.isNull(*column) && rs.value(*column).toString() == u"1"_s;
}

// Returns true when the product is blocked for the user. If no user is given, the session user is
// used and written back.
bool PelkErp::VerBloqueioUtilproduto(const QString& strProduto, InOut<QString> strUtilizador) const
{
    if (text::trimBlanks(*strUtilizador).isEmpty())
        *strUtilizador = Sessao().gstrUtilizador;
    // A list that could not be read blocks every product, as a right that
    // could not be read is refused: the lookup's "" would unblock them all.
    QString list;
    {
        const db::Recordset rs = gConnLocal().select(
            u"Select BloqProduto from utilconfgeral with (nolock) where utilizador=? "_s, {*strUtilizador});
        if (!rs.isOpen() || rs.failed())
            return true;
        // No row for the user leaves the list empty, which blocks nothing.
        if (!rs.eof()) {
            const QVariant value = rs.value(u"BloqProduto"_s);
            if (!value.isValid()) // no such column, or a value the driver could not read
                return true;
            list = value.isNull() ? QString() : value.toString();
        }
    }
    const QString wanted = strProduto.toUpper();
    QString entry;
    // BloqProduto holds entries that each end with the character 0x00A3, compared without regard
    // to case. A list with "A1" and "b2", each closed by that character, blocks "a1" and "B2".
    for (const QChar c : list) {
        if (c == QChar(0x00A3)) {
            if (entry.toUpper() == wanted)
                return true;
            entry.clear();
        } else {
            entry += c;
        }
    }
    return false;
}

// A user may use a movement type that TabTipoMovUtilizador pairs with them. The message below
// shows only for a non-blank type.
bool PelkErp::TipoMov_Utilizador_bln(const QString& strTipoMov, const QString& strUtilizador) const
{
    bool allowed = false;
    {
        const db::Recordset rs = gConnLocal().select(
            u"Select * from TabTipoMovUtilizador With (NoLock) where Tipo=? and Util=?"_s, {strTipoMov, strUtilizador});
        raiseIfNotOpen(rs);
        allowed = !rs.eof();
    }
    // A user with no rows in the table at all, as counted by ContaRegistos_lng with this user's
    // filter, may use every type.
    if (!allowed) {
        QString counted;
        allowed = ContaRegistos_lng(u"TabTipoMovUtilizador"_s, counted,
                                    db::SqlFragment(u" and Util=?"_s, {strUtilizador}))
                  == 0;
    }
    if (!allowed && !text::trimBlanks(strTipoMov).isEmpty())
        msgBox(u"Não pode Movimentar este Tipo de Movimento ("_s + strTipoMov + u")"_s, MsgIcon::Information,
               MsgButtons::Ok, u"A T E N Ç Ã O !"_s);
    return allowed;
}

// A failed read, a missing or Null AltCaixa, or an AltCaixa whose leading number is 0 locks the
// cash desk. Only a user with no settings row gets NoSettings.
PelkErp::CashDeskControl PelkErp::cashDeskControl(const QString& user) const
{
    const db::Recordset rs =
        gConnLocal().select(u"Select * from utilConfGeral With (NoLock) where utilizador=?"_s, {user});
    if (!rs.isOpen() || rs.failed())
        return CashDeskControl::Locked;
    if (rs.eof())
        return CashDeskControl::NoSettings;
    if (!rs.hasField(u"AltCaixa"_s) || rs.isNull(u"AltCaixa"_s))
        return CashDeskControl::Locked;
    return erp::leadingNumber(rs.text(u"AltCaixa"_s)) == 0 ? CashDeskControl::Locked : CashDeskControl::Free;
}

QString PelkErp::lockedCashDesk()
{
    return ParametrosGerais().gstrCaixa;
}

// ConfirmacaoEncerramento holds one flag per module, by position in this list. With "0100000", FO
// at index 1 needs confirming and CL does not. A module not in the list, a blank string or a
// string too short for the module's position gives false.
bool PelkErp::ConfirmacaoEncerramento_bln(const QString& strModulo, const QString& strUtilizador) const
{
    static const std::array<QString, 7> modules = {u"CL"_s, u"FO"_s, u"ST"_s, u"FC"_s,
                                                   u"FF"_s, u"CA"_s, u"BA"_s};
    db::Connection* main = &gConnLocal();
    const QString flags = MainMod::DevolveCampo(u"UtilConfGeral"_s, u"ConfirmacaoEncerramento"_s, u"Utilizador"_s,
                                                strUtilizador, {}, main);
    if (text::trimBlanks(flags).isEmpty())
        return false;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (modules[i] == strModulo)
            return qsizetype(i) < flags.size() && flags.at(qsizetype(i)) == u'1';
    }
    return false;
}

} // namespace lv
