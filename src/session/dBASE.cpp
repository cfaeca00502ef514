#include "session/dBASE.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/ColumnLimits.h"
#include "session/OwnTables.h"
#include "toolkit/MainMod.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QList>

#include <utility>

using namespace Qt::StringLiterals;

namespace dBASE {

namespace {

bool hasRows(lv::db::Connection& conn, const lv::db::Sql& sql)
{
    lv::db::Recordset rs = conn.select(sql);
    try {
        const bool found = !MainMod::RecordsetVazio(rs);
        rs.close();
        return found;
    } catch (const lv::RaisedError&) {
        return false;
    }
}

void addColumns(lv::db::Connection& conn, const QString& table, std::span<const lv::session::OwnColumn> columns)
{
    for (const lv::session::OwnColumn& c : columns) {
        const bool added = CriaCampo(conn, table, QString::fromUtf16(c.name), QString::fromUtf16(c.type));
        if (added && table == u"LUMIVART_Config"_s && QStringView(c.name) == u"DiasComparacao")
            conn.execute(u"Update LUMIVART_Config set DiasComparacao=4"_s);
    }
}

constexpr auto kOlderEquivalences = u"KelEquivalenPro";

// Adds one copied row. Only the unique index's refusal of an internal code
// already copied is passed over; a code longer than its column is refused on
// both back ends (the embedded server would keep it).
lv::db::DbResult<> copyEquivalence(lv::db::Connection& conn, const QString& table, const QString& interno,
                                   const QString& nacional)
{
    const std::pair<QString, QString> codes[] = {{u"CodigoInterno"_s, interno}, {u"CodigoNacional"_s, nacional}};
    if (lv::db::DbResult<> fits = lv::columns::checkFits(lv::session::equivalenciasColumns(), codes); !fits.ok())
        return fits;
    if (conn.insertRow(table, {codes[0], codes[1]}) || lv::db::refusesDuplicateKey(conn.backend(), conn.lastError()))
        return {};
    return conn.lastError();
}

// The equivalence table is made and filled once, in one transaction: a first
// run broken off midway leaves no half-made table that later logins would
// never complete. The answer is the error that stopped the copy: the older
// table's read, a row's insert or the commit.
std::optional<lv::db::DbError> createEquivalences(lv::db::Connection& conn)
{
    const QString table = QString::fromUtf16(lv::session::kEquivalencias);
    if (!conn.beginTransaction())
        return std::nullopt;
    if (!CriaTabela(conn, table)) {
        conn.rollback();
        return std::nullopt;
    }
    bool ok = true;
    for (const lv::session::OwnColumn& c : lv::session::equivalenciasColumns())
        ok = CriaCampo(conn, table, QString::fromUtf16(c.name), QString::fromUtf16(c.type)) && ok;
    ok = CriaIndice(conn, u"IDX_CodigoInterno"_s, table, u"CodigoInterno"_s, true) && ok;
    if (!ok) {
        conn.rollback();
        return std::nullopt;
    }

    // The whole source is read before the first insert: SQL Server through
    // FreeTDS keeps one active result per connection.
    QList<std::pair<QString, QString>> rows;
    lv::db::Recordset source = conn.select(u"Select * from KelEquivalenPro order By CodigoInterno"_s);
    // A Null goes in as an empty text (a null QString would bind as Null).
    const auto textOf = [&source](const QString& field) {
        const QString value = source.text(field);
        return value.isNull() ? u""_s : value;
    };
    for (; !source.eof(); source.moveNext())
        rows.append({textOf(u"CodigoInterno"_s), textOf(u"CodigoNacional"_s)});
    const lv::db::DbError read = source.error();
    source.close();
    // Only a missing older table copies nothing and keeps the empty table.
    // The copy runs once: any other failure, at the read's start or part way,
    // would lose the codes for good. Nothing is made, and the next login
    // copies again.
    if (read.isError() && !isMissingTable(read, QString::fromUtf16(kOlderEquivalences))) {
        conn.rollback();
        return read;
    }

    // A row refused for anything but a repeated internal code, or a copy the
    // server ended, fails the copy as a failed read does: committed without
    // that row, the table would keep the copy from ever running again.
    for (const auto& [interno, nacional] : rows) {
        if (const lv::db::DbResult<> copied = copyEquivalence(conn, table, interno, nacional); !copied.ok()) {
            conn.rollback();
            return copied.error();
        }
    }
    // A failed commit leaves nothing of the transaction.
    if (!conn.commit())
        return conn.lastError();
    return std::nullopt;
}

} // namespace

bool isMissingTable(const lv::db::DbError& error, const QString& table)
{
    // SQL Server: 208 "Invalid object name 'T'."; SQLite: "no such table: T".
    // The name counts: a view over a missing table is no missing view.
    const bool missing = error.number == 208 || error.description.contains(u"no such table"_s, Qt::CaseInsensitive);
    return missing && error.description.contains(table, Qt::CaseInsensitive);
}

bool ExisteTabela(lv::db::Connection& ConnLiga, const QString& strTabela)
{
    return hasRows(ConnLiga, lv::db::dialect::tableExists(strTabela));
}

bool ExisteCampo(lv::db::Connection& ConnLiga, const QString& strTabela, const QString& strCampo)
{
    return hasRows(ConnLiga, lv::db::dialect::columnExists(strTabela, strCampo));
}

bool CriaTabela(lv::db::Connection& ConnLiga, const QString& strTabela)
{
    return ConnLiga.execute(lv::db::dialect::createTable(strTabela));
}

bool CriaCampo(lv::db::Connection& ConnLiga, const QString& strTabela, const QString& strCampo,
               const QString& strTipo)
{
    return ConnLiga.execute(lv::db::dialect::addColumn(strTabela, strCampo, strTipo));
}

bool CriaIndice(lv::db::Connection& ConnLiga, const QString& strNomeIndice, const QString& strTabela,
                const QString& strCampos, bool blnUnico)
{
    return ConnLiga.execute(lv::db::dialect::createIndex(strNomeIndice, strTabela, strCampos, blnUnico));
}

void createOwnTable(lv::db::Connection& ConnLiga, const QString& strTabela)
{
    for (const lv::session::OwnTable& t : lv::session::ownTables()) {
        if (QStringView(t.name) != strTabela)
            continue;
        CriaTabela(ConnLiga, strTabela);
        addColumns(ConnLiga, strTabela, t.columns);
    }
}

std::optional<lv::db::DbError> CriaTabelas()
{
    lv::db::Connection& conn = gConnLocal();
    for (const lv::session::OwnTable& t : lv::session::ownTables()) {
        const QString table = QString::fromUtf16(t.name);
        createOwnTable(conn, table);
        if (table == u"LUMIVART_Config"_s)
            conn.execute(u"Update LUMIVART_Config set FTP_Porta=0 where FTP_Porta is null"_s);
        else if (table == u"LUMIVART_TransaProdutos"_s)
            CriaIndice(conn, u"IDX_CodigoProduto_C4"_s, table, u"C4"_s, false);
        else if (table == u"LUMIVART_MovProdutoEnviado"_s || table == u"LUMIVART_MovProdutoEnviadoN4"_s)
            CriaIndice(conn, u"IDX_CodigoProduto_C7"_s, table, u"C7"_s, false);
    }
    return createEquivalences(conn);
}

} // namespace dBASE
