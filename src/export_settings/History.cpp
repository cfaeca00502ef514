#include "export_settings/History.h"

#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "session/KEL.h"
#include "session/LocalConnection.h"
#include "toolkit/DateText.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/QDiv.h"
#include "toolkit/TextTools.h"

#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace lv::history {
namespace {

constexpr int kErrFieldNotFound = 3265;
constexpr int kErrTypeMismatch = 13;

// What a search reads and how one record becomes the texts of a list row.
struct Listing {
    QString table;
    db::Sql rest;  // after the table's name
    QVariantList params;
    QStringList fields;
    std::function<void(const db::Recordset&, std::vector<QString>&)> cellsOf;
    QString logEvent;
};

db::DbResult<> runListing(ListViewModel& list, const Listing& listing)
{
    list.clearItems();
    // A failure to open has shown its box; the statement that follows fails
    // on the closed connection and reports that.
    session::LocalConnection own;
    db::Connection& connection = own.connection();
    HourglassGuard hourglass;
    {
        db::Recordset rows = connection.selectTable(listing.table, listing.rest, listing.params);
        if (!rows.isOpen() || rows.failed())
            return rows.error();
        for (const QString& field : listing.fields) {
            if (!rows.hasField(field))
                return db::DbError{kErrFieldNotFound,
                        u"Não foi possível localizar o item na colecção correspondente ao nome ou ordinal pedido."_s};
        }
        ListViewModel::AppendBatch batch(list);
        std::vector<QString> cells;
        for (; !rows.eof(); rows.moveNext()) {
            listing.cellsOf(rows, cells);
            list.addItem(cells);
        }
        if (rows.failed())
            return rows.error();
        // Before the log's insert: on the embedded server an unfinished read
        // can hold the database locked against it.
        rows.close();
    }
    KEL::GravaLog(listing.logEvent);
    if (list.itemCount() > 0) {
        const int last = list.itemCount() - 1;
        list.setSelectedRow(last);
        list.ensureVisible(last);
    }
    return {};
}

// "diario" and the date as yyyymmdd.
QString requestName(int year, int month, int day)
{
    qint16 width = 2;
    return u"diario"_s + QString::number(year) + gQDiv().Zerar(QString::number(month), width)
           + gQDiv().Zerar(QString::number(day), width);
}

// Date, two blanks and event text, the blanks at both ends removed.
QString eventSearchLogText(const QString& txtData, const QString& txtEvento)
{
    return text::trimBlanks(QString(txtData + u"  "_s + txtEvento));
}

} // namespace

QString requestStateText(const QVariant& processado)
{
    if (processado.isNull())
        return {};
    bool ok = false;
    const int state = processado.toInt(&ok);
    if (!ok)
        return {};
    switch (state) {
    case 0:
        return u"Pedido Não processado"_s;
    case 1:
        return u"Pedido processado"_s;
    case 2:
        return u"Pedido fora do enquadramento das configurações "_s;
    default:
        return {};
    }
}

db::DbResult<> searchRequests(ListViewModel& lvwPedidos, const QString& txtData)
{
    QString sql = u" With (NoLock) Where NumRegisto>0"_s;
    QVariantList params;
    if (!text::trimBlanks(txtData).isEmpty()) {
        sql += u" and Data=?"_s;
        params << gQDiv().PData(txtData);
    }
    sql += u" Order by NumRegisto"_s;

    const Listing listing{
        u"LUMIVART_Pedidos"_s,
        db::Sql(sql),
        params,
        {u"NumRegisto"_s, u"Data"_s, u"Pedido"_s, u"Processado"_s},
        [](const db::Recordset& row, std::vector<QString>& cells) {
            cells = {row.text(u"NumRegisto"_s), gQDiv().GData(row.text(u"Data"_s)), row.text(u"Pedido"_s),
                     requestStateText(row.value(u"Processado"_s))};
        },
        u"Pesquisa de Registos no Histórico de Pedidos ("_s + txtData + u')',
    };
    return runListing(lvwPedidos, listing);
}

db::DbResult<> addRequest(const QString& strData)
{
    session::LocalConnection own;
    db::Connection& connection = own.connection();
    const std::optional<QDate> date = dates::readDate(strData);
    if (!date)
        return db::DbError{kErrTypeMismatch, u"Tipos incompatíveis"_s};
    const db::ColumnValues row = {
        {u"Pedido"_s, requestName(date->year(), date->month(), date->day())},
        {u"Data"_s, gQDiv().PData(strData)},
        {u"Processado"_s, QVariant::fromValue<qint16>(0)},
    };
    if (!connection.insertRow(u"LUMIVART_Pedidos"_s, row))
        return connection.lastError();
    KEL::GravaLog(u"Adiconou Pedido no Histórico de Pedidos ("_s + strData + u')');
    return {};
}

db::DbResult<> searchEvents(ListViewModel& lvwLog, const QString& txtData, const QString& txtEvento)
{
    QString sql = u" With (NoLock) Where NumRegisto>0"_s;
    QVariantList params;
    if (!text::trimBlanks(txtData).isEmpty()) {
        sql += u" and Data=?"_s;
        params << gQDiv().PData(txtData);
    }
    if (!text::trimBlanks(txtEvento).isEmpty()) {
        // As typed: a leading blank counts, and "%" / "_" stay wildcards.
        sql += u" and Evento like ?"_s;
        params << txtEvento + u'%';
    }
    sql += u" Order by NumRegisto"_s;

    const Listing listing{
        u"LUMIVART_Log"_s,
        db::Sql(sql),
        params,
        {u"NumRegisto"_s, u"Data"_s, u"Hora"_s, u"Utilizador"_s, u"Evento"_s},
        [](const db::Recordset& row, std::vector<QString>& cells) {
            cells = {row.text(u"NumRegisto"_s), gQDiv().GData(row.text(u"Data"_s)), row.text(u"Hora"_s),
                     row.text(u"Utilizador"_s), row.text(u"Evento"_s)};
        },
        u"Pesquisa de Registos no Histórico de Eventos ("_s + eventSearchLogText(txtData, txtEvento) + u')',
    };
    return runListing(lvwLog, listing);
}

} // namespace lv::history
