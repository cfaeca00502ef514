#include "erp_rules/PelkErp.h"

#include "erp_rules/Catalogue.h"
#include "erp_rules/RowNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "toolkit/Decimal.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

using namespace Qt::StringLiterals;

namespace lv {

namespace {

[[noreturn]] void raise(const db::DbError& error)
{
    throw RaisedError(error.number, error.description);
}

void requirePlain(const QString& name)
{
    if (!db::dialect::isPlainIdentifier(name))
        raise({-1, u"'"_s + name + u"' is not a plain table or column name."_s});
}

// The spelling a row-number column takes as a table's identity.
QString identitySpelling(const QString& column)
{
    const QString upper = column.toUpper();
    if (upper == u"RECORD"_s)
        return u"Record"_s;
    if (upper == u"ID"_s)
        return u"ID"_s;
    if (upper == u"NUMREGSITO"_s)
        return u"NumRegsito"_s;
    return u"NumRegisto"_s;
}

db::Connection& mainWhenAbsent(db::Connection*& connection)
{
    if (!connection || !connection->isOpen())
        connection = &gConnLocal();
    return *connection;
}

} // namespace

QString PelkErp::GetScripTABELA_str(db::Connection& connexas, const QString& strTabela) const
{
    if (!db::dialect::isPlainIdentifier(strTabela))
        return {};
    const QList<catalogue::Column> columns = catalogue::columnsOf(connexas, strTabela);
    if (columns.isEmpty())
        return {};

    QString identity;
    QString scale;  // a Null scale keeps the one of an earlier column
    QList<db::dialect::ScriptColumn> pieces;
    for (const catalogue::Column& c : columns) {
        QString type = c.typeName;
        const QString upper = type.toUpper();
        if (upper.left(7) == u"NUMERIC"_s)
            type = u"numeric"_s;
        else if (upper == u"NVARCHAR"_s)
            type = u"varchar"_s;
        else if (upper == u"NTEXT"_s)
            type = u"text"_s;
        if (c.scaleKnown)
            scale = c.scale;
        if (rownumbers::isRowNumberName(c.name)) {
            identity = identitySpelling(c.name);
            continue;
        }
        const QString sizeOf = type.toUpper();
        QString size;
        if (sizeOf == u"CHAR"_s || sizeOf == u"VARCHAR"_s)
            size = u" ("_s + c.precision + u") "_s;
        else if (sizeOf == u"NUMERIC"_s)
            size = u" ("_s + c.precision + u',' + scale + u") "_s;
        pieces << db::dialect::ScriptColumn{c.name, type, size, c.nullable};
    }
    if (identity.isEmpty())
        identity = u"NumRegisto"_s;
    const db::Sql script = db::dialect::createTableScript(strTabela, identity, pieces);
    return connexas.backend() == db::Backend::Embedded ? script.embedded : script.sqlServer;
}

QString PelkErp::GetScripINDEXADOS_str(db::Connection& connexas, const QString& strTabela,
                                       InOut<QString> strListaIndexados) const
{
    requirePlain(strTabela);
    QString script;
    for (const catalogue::Index& index : catalogue::indexesOf(connexas, strTabela)) {
        // The primary key on the row number alone comes with the table's script.
        if (rownumbers::isRowNumberName(index.keys.trimmed()))
            continue;
        *strListaIndexados += u';' + index.name;
        QStringList keys = index.keys.split(u',');
        for (QString& k : keys)
            k = k.trimmed();
        const db::Sql statement = db::dialect::createIndexScript(index.name, strTabela, keys,
                                                                 index.description.contains(u"unique"_s));
        script += connexas.backend() == db::Backend::Embedded ? statement.embedded : statement.sqlServer;
    }
    return script;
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
    if (!rs.isOpen())
        raise(rs.error());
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
    const QString key = rownumbers::rowNumberColumn(strTabela, rownumbers::Use::Replica);
    requirePlain(strTabela);
    requirePlain(*strTabelaDestino);

    QStringList columns;
    {
        const db::Sql select = db::Sql(u"select * from "_s, u"select * from "_s) + db::dialect::quoteName(strTabela)
                               + db::Sql(u" With (NoLock) where "_s, u" where "_s) + db::dialect::quoteName(key)
                               + db::Sql(u"=?"_s, u"=?"_s);
        db::Recordset rs = connection.select(select, {lngNumRegisto});
        if (!rs.isOpen())
            raise(rs.error());
        const QString exception = strCampoExcepcao.toUpper();
        for (int i = 0; !rs.eof() && i < rs.fieldCount(); ++i) {
            const QString name = rs.fieldName(i).toUpper();
            if (rownumbers::isRowNumberName(name) || name == exception)
                continue;
            requirePlain(name);
            columns.prepend(name);  // the statement has always listed them last first
        }
    }
    if (columns.isEmpty())
        raise({-1, u"Row "_s + QString::number(lngNumRegisto) + u" of "_s + strTabela + u" was not found."_s});

    const db::Sql copy = db::dialect::copyRow(*strTabelaDestino, columns, strTabela, key);
    db::Recordset answer;
    if (connection.backend() == db::Backend::Embedded) {
        if (!connection.execute(copy, {lngNumRegisto}))
            raise(connection.lastError());
        answer = connection.select(db::dialect::afterIdentityInsert());
    } else {
        answer = connection.select(copy, {lngNumRegisto});
    }
    if (!answer.isOpen())
        raise(answer.error());
    bool ok = false;
    const qint32 identity = answer.eof() ? 0 : answer.value(u"NumRegistoRET"_s).toInt(&ok);
    if (!ok)
        raise({-1, u"The new row's number could not be read."_s});
    return identity;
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
