/*
 * Finds the price of a product for a client, a supplier or a works, reading it from one column of
 * Produtos chosen at run time. The column name comes from the user's UtilConfGeral setting, from
 * the client's PrecoStock list, or from the works type and ConfigObras. Every name passes
 * isPriceColumn before it joins a statement, and confirmed names are kept in one process-wide set
 * guarded by a mutex. Prices and percentages arrive as text through DevolveCampo and are read as
 * money. A works price may get a percentage for cost lists and then the client's surcharge.
 * DescontoPP_Percentagem_cur gives an entity's prompt-payment discount for movement types marked
 * D+ for clients or C+ for suppliers.
 */
#include "erp_rules/PelkErp.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/PelkSession.h"
#include "session/ValueConversions.h"
#include "session/dBASE.h"
#include "toolkit/MainConnection.h"
#include "toolkit/MainMod.h"
#include "toolkit/MoneyMath.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextTools.h"

#include <QRegularExpression>
#include <QSet>

#include <mutex>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

// Sale lists are numbered columns: "PrecoVenda" and "3" name PrecoVenda3.
const QString kSaleList = u"PrecoVenda"_s;

// A price or percentage as the ERP's lookups give it: text read as money,
// "" being 0.
Money moneyOf(const QString& text)
{
    return MainMod::TextoParaMoeda(text, u","_s, u"."_s);
}

QString lookup(db::Connection& conn, const QString& table, const QString& column, const QString& keyColumn,
               const QString& key)
{
    db::Connection* used = &conn;
    return MainMod::DevolveCampo(table, column, keyColumn, key, QString(), used);
}

// The comparison is case-insensitive. Only works prices check it, to add the ConfigObras
// percentage to cost prices.
bool isCostList(const QString& list)
{
    return list.compare(u"PrecoMedioCusto"_s, Qt::CaseInsensitive) == 0
           || list.compare(u"UltPrecoCusto"_s, Qt::CaseInsensitive) == 0;
}

// The price columns found in Produtos, per connection, database and name:
// a price lookup asks the catalogue once, not at every call. A column not
// found is asked again next time (the ERP may add price lists).
class KnownPriceColumns {
public:
    // Every caller shares the set through knownPriceColumns, so reads and writes both take the
    // lock.
    bool contains(const QString& key) const
    {
        const std::lock_guard lock(m_mutex);
        return m_keys.contains(key);
    }
    void insert(const QString& key)
    {
        const std::lock_guard lock(m_mutex);
        m_keys.insert(key);
    }

private:
    mutable std::mutex m_mutex;
    QSet<QString> m_keys;
};

// A function-local static is built once, on first use, even when several threads call.
KnownPriceColumns& knownPriceColumns()
{
    static KnownPriceColumns known;
    return known;
}

// Only the price columns that the company's Produtos has may name the
// column read: a list name comes from data rows.
bool isPriceColumn(db::Connection& conn, const QString& list)
{
    // The pattern is anchored at both ends and case-insensitive: PrecoVenda with one to three
    // digits, or one of the three named lists. "PrecoVenda12" passes; "PrecoVenda",
    // "PrecoVenda1234" and "PrecoVenda1 x" do not.
    static const QRegularExpression pattern(u"\\A(PrecoVenda[0-9]{1,3}|PrecoMedioCusto|UltPrecoCusto|UltPrecoCompra)\\z"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    if (!pattern.match(list).hasMatch())
        return false;
    const db::ConnectionSpec& target = conn.target();
    // Lower-casing the list lets "PRECOVENDA1" and "PrecoVenda1" share an entry. The connection
    // name, server and database keep one database's columns from vouching for another's.
    const QString key = conn.database().connectionName() + u'\n' + target.server + u'\n' + target.database + u'\n'
                        + list.toLower();
    if (knownPriceColumns().contains(key))
        return true;
    // A name that is not found is not stored, so the catalogue is asked again next time.
    if (!dBASE::ExisteCampo(conn, u"Produtos"_s, list))
        return false;
    knownPriceColumns().insert(key);
    return true;
}

// A name that is not a price column gives 0 without any query.
Money priceOf(db::Connection& conn, const QString& list, const QString& product)
{
    if (!isPriceColumn(conn, list))
        return Money();
    return moneyOf(lookup(conn, u"Produtos"_s, list, u"Codigo"_s, product));
}

// The user's price setting (`Precario`, `PVP`) and the client's sale list
// (`PrecoStock`) in one statement, so that a price costs this and the read
// of the price itself.
struct PriceSetting {
    QString precario;
    QString pvp;
    QString clientList;
};

// The left join on the client's code keeps the user's row even when the client has none, leaving
// PrecoStock empty. The parameters go client first because the client's placeholder comes first in
// the statement.
PriceSetting priceSetting(db::Connection& conn, const QString& user, const QString& client)
{
    db::Recordset rs = conn.select(u"Select U.Precario,U.PVP,C.PrecoStock from UtilConfGeral U With (NoLock) "
                                   u"left join Clientes C With (NoLock) on C.Codigo=? where U.Utilizador=?"_s,
                                   {client, user});
    if (rs.isOpen() && !rs.failed()) {
        PriceSetting setting;
        // No row for the user leaves all three values empty, which GET_PrecosProdutos_cur treats
        // as no price setting: 0 and list 0.
        if (!rs.eof())
            setting = {rs.text(u"Precario"_s), rs.text(u"PVP"_s), rs.text(u"PrecoStock"_s)};
        return setting;
    }
    // A step that fails is skipped: each value on its own, as far as it reads.
    return {lookup(conn, u"UtilConfGeral"_s, u"Precario"_s, u"Utilizador"_s, user),
            lookup(conn, u"UtilConfGeral"_s, u"PVP"_s, u"Utilizador"_s, user),
            lookup(conn, u"Clientes"_s, u"PrecoStock"_s, u"Codigo"_s, client)};
}

} // namespace

// F reads the last purchase price. C follows the user's Precario: P uses the list in PVP, and C
// uses the client's own list; intRetPrecario returns the list number used. Kinds are compared as
// given, so a lower-case kind gets 0 and leaves intRetPrecario alone.
Money PelkErp::GET_PrecosProdutos_cur(const QString& strCliFor, const QString& strEntidade,
                                      const QString& strProduto, InOut<qint16> intRetPrecario,
                                      InOut<db::Connection*> ConnLiga) const
{
    db::Connection& conn = resolveConnection(*ConnLiga);
    if (strCliFor == u"F"_s)
        return priceOf(conn, u"UltPrecoCompra"_s, strProduto);
    if (strCliFor != u"C"_s)
        return Money();

    const bool forClient = !text::trimBlanks(strEntidade).isEmpty();
    const PriceSetting setting = priceSetting(conn, Sessao().gstrUtilizador, strEntidade);
    if (setting.precario == u"P"_s) {
        // If PVP does not start with a number, the caller's intRetPrecario stays and names the
        // list. PVP "3" reads PrecoVenda3.
        if (const std::optional<qint16> list = session::leadingInt16(setting.pvp))
            *intRetPrecario = *list;
        return priceOf(conn, kSaleList + QString::number(*intRetPrecario), strProduto);
    }
    if (setting.precario == u"C"_s && forClient) {
        const QString& list = setting.clientList;
        // The column takes the client's text as stored. The list number returned is set only when
        // that text reads as a whole number that fits qint16 after session::roundHalfEven;
        // otherwise the caller's number stays.
        if (const std::optional<Decimal> number = decimal::readWhole(list)) {
            const std::optional<qint64> whole = session::roundHalfEven(*number);
            if (whole && *whole >= std::numeric_limits<qint16>::min() && *whole <= std::numeric_limits<qint16>::max())
                *intRetPrecario = static_cast<qint16>(*whole);
        }
        return priceOf(conn, kSaleList + list, strProduto);
    }
    // Precario C with a blank client code falls back to list 1.
    if (setting.precario == u"C"_s) {
        *intRetPrecario = 1;
        return priceOf(conn, kSaleList + u"1"_s, strProduto);
    }
    *intRetPrecario = 0;
    return Money();
}

// Reads the works' client and type; an unknown works returns 0 and leaves strPrecarioAplicado as
// it was. The list comes from the works type, or from ConfigObras when the type names none, and is
// written back to the caller.
Money PelkErp::GET_PrecosProdutos_OBRAS_cur(const QString& strNumObra, const QString& strProduto,
                                            bool blnAdicionaPercentagemREQ, InOut<QString> strPrecarioAplicado,
                                            InOut<db::Connection*> ConnLiga) const
{
    db::Connection& conn = resolveConnection(*ConnLiga);
    QString client;
    QString worksType;
    {
        const db::Recordset rs =
            conn.select(u"Select Cliente,TipoObra from Obras With (NoLock) where NumObra=?"_s, {strNumObra});
        if (rs.eof())
            return Money();
        client = rs.text(u"Cliente"_s);
        worksType = rs.text(u"TipoObra"_s);
    }

    const QString defaultList = lookup(conn, u"ConfigObras"_s, u"Precario"_s, QString(), QString());
    QString typeList = lookup(conn, u"TabTipoObra"_s, u"Precario"_s, u"Codigo"_s, worksType);
    // The literal PrecoStock stands for the client's own sale list, so it becomes PrecoVenda
    // followed by that client's PrecoStock. The comparison is case-sensitive.
    if (typeList == u"PrecoStock"_s)
        typeList = kSaleList + lookup(conn, u"Clientes"_s, u"PrecoStock"_s, u"Codigo"_s, client);
    *strPrecarioAplicado = text::trimBlanks(typeList).isEmpty() ? defaultList : typeList;

    Money price = priceOf(conn, *strPrecarioAplicado, strProduto);
    // Only cost lists get the ConfigObras percentage. A raise that cannot be computed keeps the
    // price, which is then rounded to the price decimals.
    if (blnAdicionaPercentagemREQ && isCostList(*strPrecarioAplicado)) {
        const Money percentage = moneyOf(lookup(conn, u"ConfigObras"_s, u"Percentagem"_s, QString(), QString()));
        price = money::raisedBy(price, percentage).value_or(price);
        price = MainMod::ArredondaValor(price, ParametrosGerais().glngCasaDecPreco, 1);
    }
    // The surcharge comes last, on a price that may already carry the percentage.
    try {
        price = TaxaAgravamento_cur(client, price);
    } catch (const RaisedError&) {
        // This method reports nothing: the price stays as it was.
    }
    return price;
}

// Raises the price by the client's TaxaAgravamento, read from the main connection; a Null rate
// reads as 0 and leaves the price as it was. A value that does not read as money, or a raise that
// overflows, throws. Every other path rounds the result to the price decimals.
Money PelkErp::TaxaAgravamento_cur(const QString& strCliente, Money curPreco) const
{
    Money result = curPreco;
    db::Connection* main = &gConnLocal();
    const QVariant found = Select_Retorna_Campo_var(
        {u"Select MTaxa=IsNull(TaxaAgravamento,0) from Clientes With (NoLock) where Codigo=?"_s, {strCliente}},
        u"MTaxa"_s, main, true);
    const std::optional<Money> surcharge = session::toMoney(found);
    if (!surcharge)
        throw RaisedError::overflow();
    if (!surcharge->isZero()) {
        const std::optional<Money> raised = money::raisedBy(curPreco, *surcharge);
        if (!raised)
            throw RaisedError::overflow();
        result = *raised;
    }
    return MainMod::ArredondaValor(result, ParametrosGerais().glngCasaDecPreco, 1);
}

// Gives an entity's prompt-payment discount percentage, or 0. A zero or negative incidence returns
// before any connection is made. The connection lives in the caller's pointer: it is made if null,
// opened if closed, and left for the next call to reuse. An open that fails returns 0.
Money PelkErp::DescontoPP_Percentagem_cur(const QString& strCliFor, const QString& strCodigoEntidade,
                                          Money curIncidencia, const QString& strTipoMov,
                                          InOut<std::unique_ptr<db::Connection>> ConnLanca) const
{
    if (curIncidencia <= Money())
        return Money();
    if (!*ConnLanca)
        *ConnLanca = std::make_unique<db::Connection>();
    if (!(*ConnLanca)->isOpen()) {
        db::Connection* own = ConnLanca->get();
        if (!PelkSession().Abre_Connexao_Local(own, 120, 60, false, false))
            return Money();
    }
    db::Connection& conn = **ConnLanca;

    const QString kind = strCliFor.toUpper();
    // Clients get the discount only when the movement type's AfectaCli is D+, and suppliers only
    // when AfectaFor is C+. The kind is upper-cased first, so "c" and "f" count.
    if (kind == u"C"_s) {
        if (lookup(conn, u"TabTipoMov"_s, u"AfectaCli"_s, u"Codigo"_s, strTipoMov) != u"D+"_s)
            return Money();
        return moneyOf(lookup(conn, u"Clientes"_s, u"DescontoPP"_s, u"Codigo"_s, strCodigoEntidade));
    }
    if (kind == u"F"_s && lookup(conn, u"TabTipoMov"_s, u"AfectaFor"_s, u"Codigo"_s, strTipoMov) == u"C+"_s)
        return moneyOf(lookup(conn, u"Fornece"_s, u"DescontoPP"_s, u"Codigo"_s, strCodigoEntidade));
    return Money();
}

// Serves callers that have no connection: one is opened for this call and released when own goes
// out of scope on return.
Money PelkErp::DescontoPP_Percentagem_cur(const QString& strCliFor, const QString& strCodigoEntidade,
                                          Money curIncidencia, const QString& strTipoMov) const
{
    std::unique_ptr<db::Connection> own;
    return DescontoPP_Percentagem_cur(strCliFor, strCodigoEntidade, curIncidencia, strTipoMov, own);
}

} // namespace lv
