#include "session/dBASE.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/ColumnLimits.h"
#include "session/KEL.h"
#include "session/OwnTables.h"
#include "toolkit/MainMod.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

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

// The skipped rows the notice names; the event log names every one.
constexpr qsizetype kNamedSkips = 10;

// Adds one copied row as SQL Server keeps it (blanks past a column's width
// cut). Answers the row when the table can never hold it (a code too long, a
// character the code page lacks); a repeated internal code is passed over
// without a word, as the unique index keeps the first. Any other refusal may
// pass at the next login: its error is that of the copy itself, which stops it.
lv::db::DbResult<std::optional<SkippedEquivalence>> copyEquivalence(lv::db::Connection& conn, lv::db::Statement& insert,
                                                                     const QString& interno, const QString& nacional)
{
    std::pair<QString, QString> codes[] = {{u"CodigoInterno"_s, interno}, {u"CodigoNacional"_s, nacional}};
    for (auto& [column, value] : codes) {
        lv::db::DbResult<QString> fits = lv::columns::checkFits(lv::session::equivalenciasColumns(), column, value);
        const lv::db::DbResult<> sent = fits.ok() ? conn.checkText(*fits) : lv::db::DbResult<>();
        if (!fits.ok() || !sent.ok())
            return std::optional(
                SkippedEquivalence{interno, nacional, column, fits.ok() ? sent.error() : fits.error()});
        value = std::move(fits).value();
    }
    if (insert.run({codes[0].second, codes[1].second}))
        return std::optional<SkippedEquivalence>();
    const lv::db::DbError refused = insert.error();
    if (!conn.takesStatements())
        return refused;
    if (lv::db::refusesDuplicateKey(conn.backend(), refused))
        return std::optional<SkippedEquivalence>();
    if (lv::db::refusesTooLong(conn.backend(), refused))
        return std::optional(SkippedEquivalence{interno, nacional, {}, refused});
    return refused;
}

EquivalenceCopy copyFailed(const lv::db::DbError& cause)
{
    EquivalenceCopy copy;
    copy.failure = cause;
    return copy;
}

// The equivalence table is made and filled once, in one transaction: a run
// that fails leaves no table, so the next login copies again, and a row that
// can never be held is passed over and named, so it never stops the others.
// The older table is read on a connection of its own, one row at a time, as
// the rows are written.
EquivalenceCopy createEquivalences(lv::db::Connection& conn)
{
    const QString table = QString::fromUtf16(lv::session::kEquivalencias);
    if (ExisteTabela(conn, table))
        return {};
    const auto failed = [&conn](const lv::db::DbError& cause) {
        if (conn.inTransaction())
            conn.rollback();
        return copyFailed(cause);
    };
    if (!conn.beginTransaction())
        return copyFailed(conn.lastError());
    if (!CriaTabela(conn, table)) {
        const lv::db::DbError refused = conn.lastError();
        failed(refused);
        // Made meanwhile by another session, or there all along where the
        // lookup did not see it: the copy is not this run's. A login that may
        // not make tables makes none of the others either, without a word.
        if (lv::db::refusesExistingObject(conn.backend(), refused) || lv::db::refusesForRights(conn.backend(), refused)
            || ExisteTabela(conn, table))
            return {};
        return copyFailed(refused);
    }
    for (const lv::session::OwnColumn& c : lv::session::equivalenciasColumns()) {
        if (!CriaCampo(conn, table, QString::fromUtf16(c.name), QString::fromUtf16(c.type)))
            return failed(conn.lastError());
    }
    if (!CriaIndice(conn, u"IDX_CodigoInterno"_s, table, u"CodigoInterno"_s, true))
        return failed(conn.lastError());
    lv::db::Statement insert = conn.prepareStatement(
        lv::db::dialect::insertRow(table, {u"CodigoInterno"_s, u"CodigoNacional"_s}));
    if (!insert.isPrepared())
        return failed(insert.error());

    lv::db::Connection reader;
    if (!reader.openLike(conn))
        return failed(reader.lastError());
    lv::db::Recordset source = reader.select(u"Select * from KelEquivalenPro order By CodigoInterno"_s);
    const int internoAt = source.fieldIndex(u"CodigoInterno"_s);
    const int nacionalAt = source.fieldIndex(u"CodigoNacional"_s);
    // A Null goes in as an empty text (a null QString would bind as Null).
    const auto textAt = [&source](int at) {
        const QString value = at < 0 ? QString() : source.text(at);
        return value.isNull() ? u""_s : value;
    };
    EquivalenceCopy copy;
    for (; !source.eof(); source.moveNext()) {
        const QString interno = textAt(internoAt);
        const QString nacional = textAt(nacionalAt);
        // A value the driver could not read is no code.
        if (source.failed())
            break;
        const lv::db::DbResult<std::optional<SkippedEquivalence>> copied =
            copyEquivalence(conn, insert, interno, nacional);
        if (!copied.ok())
            return failed(copied.error());
        if (!copied->has_value())
            continue;
        // Named in the log with the rows it leaves out: a copy undone names none.
        if (KEL::writeEntry(conn, u"Equivalência não copiada de KelEquivalenPro para LUMIVART_Equivalencias: "_s
                                      + describe(**copied)))
            ++copy.loggedCount;
        else if (!conn.takesStatements())
            return failed(conn.lastError());
        if (copy.skipped.size() < kNamedSkips)
            copy.skipped.append(**copied);
        ++copy.skippedCount;
    }
    const lv::db::DbError read = source.error();
    source.close();
    reader.close();
    // Only a missing older table copies nothing and keeps the empty table.
    // Any other failure, at the read's start or part way, would lose the codes
    // for good.
    if (read.isError() && !isMissingTable(read, QString::fromUtf16(kOlderEquivalences)))
        return failed(read);
    // A failed commit leaves nothing of the transaction.
    if (!conn.commit())
        return copyFailed(conn.lastError());
    return copy;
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

QString describe(const SkippedEquivalence& skipped)
{
    // Codes of a char(n) column come padded; one of a long text column is
    // shown by its start.
    const auto named = [](const QString& column, QString code) {
        while (code.endsWith(u' '))
            code.chop(1);
        constexpr qsizetype kShown = 40;
        if (code.size() > kShown)
            code = code.left(code.at(kShown - 1).isHighSurrogate() ? kShown - 1 : kShown) + u'…';
        return column + u" \""_s + code + u'"';
    };
    const QString interno = named(u"CodigoInterno"_s, skipped.codigoInterno);
    const QString code = skipped.column == u"CodigoNacional"_s
                             ? named(u"CodigoNacional"_s, skipped.codigoNacional) + u" de "_s + interno
                             : interno;
    return code + u": "_s + skipped.why.description;
}

EquivalenceCopy CriaTabelas()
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
