#include "erp_rules/PelkErp.h"

#include "erp_rules/Catalogue.h"
#include "erp_rules/DbRaise.h"
#include "erp_rules/RowNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/JobTransaction.h"
#include "platform/db/Recordset.h"
#include "toolkit/Decimal.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace lv {

namespace {

void requirePlain(const QString& name)
{
    if (!db::dialect::isPlainIdentifier(name))
        raise({-1, u"'"_s + name + u"' não é um nome simples de tabela ou de coluna."_s});
}

// The columns a row copy lists: all but the row number and the one left
// out, last first as the statement has always listed them.
db::DbResult<QStringList> copiedColumns(const QStringList& names, const QString& exception)
{
    QStringList columns;
    for (const QString& column : names) {
        const QString name = column.toUpper();
        if (rownumbers::isRowNumberName(name) || name == exception)
            continue;
        if (!db::dialect::isPlainIdentifier(name))
            return db::DbError{-1, u"'"_s + name + u"' não é um nome simples de tabela ou de coluna."_s};
        columns.prepend(name);
    }
    return columns;
}

// What a row copy builds from its names alone, kept for the next call:
// callers copy many rows of one table one call at a time.
struct RowCopyTexts {
    QString table;
    QString destination;
    QString exceptionGiven;
    QString key;
    db::Sql select{QString(), QString()};
    QString shape;  // the embedded server's (dialect::copyShape)
    QString exception;
    QString copyName;
};

const RowCopyTexts& rowCopyTexts(const QString& table, const QString& destination, const QString& exceptionGiven)
{
    thread_local RowCopyTexts last;
    if (!last.table.isEmpty() && last.table == table && last.destination == destination
        && last.exceptionGiven == exceptionGiven)
        return last;
    const QString key = rownumbers::rowNumberColumn(table, rownumbers::Use::Replica);
    requirePlain(table);
    requirePlain(destination);
    RowCopyTexts texts;
    texts.select = db::Sql(u"select * from "_s, u"select * from "_s) + db::dialect::quoteName(table)
                   + db::Sql(u" With (NoLock) where "_s, u" where "_s) + db::dialect::quoteName(key)
                   + db::Sql(u"=?"_s, u"=?"_s);
    texts.shape = db::dialect::copyShape(table).embedded;
    texts.exception = exceptionGiven.toUpper();
    texts.copyName = destination + u'\n' + texts.exception;
    texts.key = key;
    texts.table = table;
    texts.destination = destination;
    texts.exceptionGiven = exceptionGiven;
    last = std::move(texts);
    return last;
}

db::Connection& mainWhenAbsent(db::Connection*& connection)
{
    if (!connection || !connection->isOpen())
        connection = &gConnLocal();
    return *connection;
}

// Ends a row copy's job: kept when the new row's number was read, else undone
// before the error is raised. A copy left behind would be kept by the
// caller's commit, and a caller that retries would copy the row twice.
qint32 keptOrUndone(db::JobTransaction& job, db::Connection& connection, const db::DbResult<qint32>& number)
{
    if (!number.ok()) {
        job.rollback();
        raise(number.error());
    }
    if (!job.commit())
        raise(connection.lastError());
    return *number;
}

} // namespace

QString PelkErp::GetScripTABELA_str(db::Connection& connexas, const QString& strTabela) const
{
    if (!db::dialect::isPlainIdentifier(strTabela))
        return {};
    const db::Sql script = catalogue::creationScript(strTabela, catalogue::columnsOf(connexas, strTabela));
    return connexas.backend() == db::Backend::Embedded ? script.embedded : script.sqlServer;
}

QString PelkErp::GetScripINDEXADOS_str(db::Connection& connexas, const QString& strTabela,
                                       InOut<QString> strListaIndexados) const
{
    requirePlain(strTabela);
    const db::Sql script = catalogue::indexScript(strTabela, catalogue::indexesOf(connexas, strTabela), *strListaIndexados);
    return connexas.backend() == db::Backend::Embedded ? script.embedded : script.sqlServer;
}

bool PelkErp::Cria_Tabela_Temporaria(db::Connection& Connectass, const QString& strTabela) const
{
    return db::dialect::isPlainIdentifier(strTabela)
           && Connectass.execute(db::dialect::createGlobalTemporaryTable(strTabela));
}

QString PelkErp::GetProximoCodigo(db::Connection& conn, const QString& strTabela, const QString& strCampo) const
{
    requirePlain(strTabela);
    requirePlain(strCampo);
    // Max alone: an empty numeric column gives Null, where Null turned into
    // '' would fail to convert on SQL Server.
    db::Recordset rs = conn.select(db::dialect::greatestValue(strTabela, strCampo));
    raiseIfNotOpen(rs);
    const QString current = rs.eof() ? u"0"_s : rs.text(u"MReturn"_s);
    rs.close();
    const std::optional<Money> code = decimal::toMoney(decimal::readLeading(current));
    const std::optional<Money> one = Money::fromWhole(1);
    if (!code || code->units() > Money::max().units() - one->units())
        throw RaisedError::overflow();
    return Money::fromUnits(code->units() + one->units()).toString();
}

qint32 PelkErp::ReplicaRegistoNormal(const QString& strTabela, qint32 lngNumRegisto,
                                     const QString& strCampoExcepcao, InOut<QString> strTabelaDestino,
                                     InOut<db::Connection*> ConnLiga) const
{
    db::Connection& connection = mainWhenAbsent(*ConnLiga);
    if (strTabelaDestino->trimmed().isEmpty())
        *strTabelaDestino = strTabela;
    const RowCopyTexts& texts = rowCopyTexts(strTabela, *strTabelaDestino, strCampoExcepcao);
    const QString& key = texts.key;
    const db::Sql& select = texts.select;
    const QString& exception = texts.exception;
    const auto notFound = [&texts, lngNumRegisto] {
        return db::DbError{-1, u"O registo "_s + QString::number(lngNumRegisto) + u" de "_s + texts.table
                                   + u" não foi encontrado."_s};
    };
    const db::DbError unreadable{-1, u"Não foi possível ler o número do novo registo."_s};

    if (connection.backend() == db::Backend::Embedded) {
        // The write lock from the start: the check of the schema reads before the copy writes.
        db::JobTransaction job(connection, true);
        if (!job.begun())
            raise(connection.lastError());
        // Kept prepared on the connection: callers copy rows one call at a time.
        const auto copied = connection.copyRowByKey(
            texts.shape, texts.copyName, lngNumRegisto,
            // Small enough to be held without an allocation per call.
            [&texts, &notFound](const QStringList& names) -> db::DbResult<QString> {
                const db::DbResult<QStringList> columns = copiedColumns(names, texts.exception);
                if (!columns.ok())
                    return columns.error();
                if (columns->isEmpty())
                    return notFound();
                return db::dialect::copyRow(texts.destination, *columns, texts.table, texts.key).embedded;
            });
        return keptOrUndone(job, connection, [&]() -> db::DbResult<qint32> {
            if (!copied.ok())
                return copied.error();
            if (!copied->has_value())
                return notFound();
            const qint64 identity = **copied;
            if (identity < std::numeric_limits<qint32>::min() || identity > std::numeric_limits<qint32>::max())
                return unreadable;
            return qint32(identity);
        }());
    }

    QStringList names;
    {
        db::Recordset rs = connection.select(select, {lngNumRegisto});
        raiseIfNotOpen(rs);
        for (int i = 0; !rs.eof() && i < rs.fieldCount(); ++i)
            names << rs.fieldName(i);
    }
    const db::DbResult<QStringList> columns = copiedColumns(names, exception);
    if (!columns.ok())
        raise(columns.error());
    if (columns->isEmpty())
        raise(notFound());
    db::JobTransaction job(connection);
    if (!job.begun())
        raise(connection.lastError());
    return keptOrUndone(job, connection, [&]() -> db::DbResult<qint32> {
        // Closed when it goes out of scope, before the job ends: the
        // connection holds one active result.
        db::Recordset answer = connection.selectAfterWrites(
            db::dialect::copyRow(*strTabelaDestino, *columns, strTabela, key), {lngNumRegisto});
        if (const std::optional<db::DbError> error = notOpenError(answer))
            return *error;
        bool ok = false;
        const qint32 identity = answer.eof() ? 0 : answer.value(u"NumRegistoRET"_s).toInt(&ok);
        if (!ok)
            return unreadable;
        return identity;
    }());
}

QVariant PelkErp::Select_Retorna_GData(const QString& strCampo, InOut<QString> strCampoRet) const
{
    if (strCampoRet->trimmed().isEmpty())
        *strCampoRet = u'M' + strCampo;
    if (!db::dialect::isPlainIdentifier(strCampo) || !db::dialect::isPlainIdentifier(*strCampoRet))
        return QString();
    const db::Sql item = db::dialect::displayDate(strCampo, *strCampoRet);
    return gConnLocal().backend() == db::Backend::Embedded ? item.embedded : item.sqlServer;
}

} // namespace lv
