#include "export_settings/ClientClassification.h"

#include "export_settings/CriteriaRows.h"
#include "export_settings/CriteriaStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/ColumnLimits.h"
#include "session/OwnTables.h"
#include "toolkit/Decimal.h"
#include "toolkit/ListViewFill.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/MainMod.h"
#include "toolkit/RaisedError.h"
#include "toolkit/TextTools.h"

#include <array>

using namespace Qt::StringLiterals;

namespace lv::classification {
namespace {

const QString kTableName = QString::fromUtf16(kTable);

std::span<const session::OwnColumn> ownColumns()
{
    for (const session::OwnTable& own : session::ownTables()) {
        if (QStringView(own.name) == QStringView(kTable))
            return own.columns;
    }
    return {};
}

// A text never written is null, which would be stored as Null.
QString orEmpty(const QString& text)
{
    return text.isNull() ? u""_s : text;
}

// The percentage as the window reads it: "," thousands, "." decimals.
Money boxValue(const QString& text)
{
    return MainMod::TextoParaMoeda(text, u","_s, u"."_s);
}

} // namespace

QString clientColumns()
{
    return u"Código,1400,,,codigo/Descrição,3700,,,descricao/Tipo Entidade,1200,C,,MVazio/"
           u"Percentagem,1200,D,,VVazio/Tipos de Movimento,0,,,MVazio/"_s;
}

QString clientSelect()
{
    return u"Select Codigo,Descricao,MVazio='',VVazio=' ' from Clientes With (NoLock) Order by Codigo"_s;
}

QString typeColumns()
{
    return u"Código,700,,,codigo/Descrição,3400,,,descricao/Módulo,1000,C,,Modulo/Af. Stock,1000,C,,AfectaStk/"_s;
}

QString typeSelect()
{
    // The same types the movement criteria offer.
    return criteria::movementLists()[2].erpSelect;
}

RowClassification classify(Kind kind, const QString& percentageBox, const QStringList& checkedTypes)
{
    switch (kind) {
    case Kind::None:
        break;
    case Kind::Pharmacy:
        return {kPharmacy, boxValue(percentageBox) > Money() ? percentageBox : kNoPercentage, {}};
    case Kind::Wholesaler:
        return {kWholesaler, kNoPercentage, joinTypes(checkedTypes)};
    }
    return {{}, kNoPercentage, {}};
}

void applyToRow(ListViewModel& clients, int row, const RowClassification& classification, bool percentageEdited)
{
    if (row < 0 || row >= clients.itemCount())
        return;
    clients.setText(row, kKindColumn, classification.kind);
    clients.setText(row, kPercentageColumn, classification.percentage);
    clients.setText(row, kTypesColumn, classification.types);
    clients.setChecked(row, !classification.kind.isEmpty());
    // The user's value from now on, not the stored one.
    if (percentageEdited)
        clients.setTag(row, QString());
}

void clearRow(ListViewModel& clients, int row)
{
    applyToRow(clients, row, classify(Kind::None, {}, {}));
}

Kind kindOf(const QString& kindText)
{
    if (kindText == kPharmacy)
        return Kind::Pharmacy;
    if (kindText == kWholesaler)
        return Kind::Wholesaler;
    return Kind::None;
}

QString joinTypes(const QStringList& codes)
{
    QString joined;
    for (const QString& code : codes)
        joined += code + u'/';
    return joined;
}

QStringList splitTypes(const QString& joined)
{
    QStringList codes = joined.split(u'/');
    // The text ends with "/": its last piece is empty, as is any between "//".
    codes.removeAll(QString());
    return codes;
}

std::optional<Money> storedPercentage(const QString& shown)
{
    if (text::trimBlanks(shown).isEmpty())
        return Money();
    // "7,5" would be read as 75.
    if (!decimal::commasGroupThousands(shown))
        return std::nullopt;
    const std::optional<Decimal> number = decimal::readWhole(shown);
    if (!number)
        return std::nullopt;
    return decimal::roundHalfEvenToMoney(*number);
}

QString shownPercentage(Money per)
{
    return listview::shownValueText(per, 2);
}

db::DbResult<QList<StoredClassification>> readClassifications(db::Connection& connection)
{
    db::Recordset records = connection.selectTable(kTableName, db::Sql(u" order by Codigo"_s));
    if (!records.isOpen() || records.failed())
        return records.error().isError() ? records.error() : connection.lastError();
    QList<StoredClassification> rows;
    const auto textOf = [&records](const QString& field) { return orEmpty(records.text(field)); };
    for (; !records.eof(); records.moveNext()) {
        StoredClassification row{textOf(u"Codigo"_s), textOf(u"TipoCli"_s), textOf(u"TipoMov"_s), {}};
        if (!records.isNull(u"Per"_s)) {
            try {
                row.per = listview::moneyOfField(records.value(u"Per"_s));
            } catch (const RaisedError& e) {
                return db::DbError{e.number(), e.description()};
            }
        }
        rows.append(row);
    }
    // A read cut short would pass for clients without a classification.
    if (records.failed())
        return records.error();
    records.close();
    return rows;
}

void showStored(ListViewModel& clients, const QList<StoredClassification>& rows)
{
    const std::optional<int> width = columns::textLength(ownColumns(), u"Codigo");
    for (const StoredClassification& stored : rows) {
        for (int row = 0; row < clients.itemCount(); ++row) {
            if (!columns::keptAs(clients.text(row, kCodeColumn), stored.codigo, width))
                continue;
            clients.setChecked(row, true);
            clients.setText(row, kKindColumn, stored.tipoCli);
            clients.setText(row, kPercentageColumn, shownPercentage(stored.per));
            clients.setText(row, kTypesColumn, stored.tipoMov);
            // Shown with two decimals, kept whole for a save that leaves the row alone.
            clients.setTag(row, stored.per.toString());
            break;
        }
    }
}

namespace {

bool isStored(const ListViewModel& clients, int row)
{
    return clients.isChecked(row) && !text::trimBlanks(clients.text(row, kKindColumn)).isEmpty();
}

} // namespace

std::optional<int> rowWithInvalidPercentage(const ListViewModel& clients)
{
    for (int row = 0; row < clients.itemCount(); ++row) {
        if (isStored(clients, row) && !storedPercentage(clients.text(row, kPercentageColumn)))
            return row;
    }
    return std::nullopt;
}

QList<StoredClassification> rowsToStore(const ListViewModel& clients)
{
    QList<StoredClassification> rows;
    for (int row = 0; row < clients.itemCount(); ++row) {
        if (!isStored(clients, row))
            continue;
        const QString shown = clients.text(row, kPercentageColumn);
        std::optional<Money> per = Money::parse(clients.tag(row));
        if (!per || shownPercentage(*per) != shown)
            per = storedPercentage(shown);
        rows.append({clients.text(row, kCodeColumn), clients.text(row, kKindColumn), clients.text(row, kTypesColumn),
                     per.value_or(Money())});
    }
    return rows;
}

db::DbResult<> rewriteClassifications(db::Connection& connection, const QList<StoredClassification>& rows)
{
    // SQL Server refuses a text longer than its column; the embedded server
    // would keep it. Both take the text as SQL Server keeps it.
    QList<StoredClassification> fitted = rows;
    for (StoredClassification& row : fitted) {
        for (const auto& [column, value] : {std::pair{u"Codigo"_s, &row.codigo}, {u"TipoCli"_s, &row.tipoCli}}) {
            db::DbResult<QString> fits = columns::checkFits(ownColumns(), column, *value);
            if (!fits.ok()) {
                db::DbError refused = fits.error();
                refused.description += u" (\""_s + *value + u"\")"_s;
                return refused;
            }
            *value = std::move(fits).value();
        }
    }
    return criteria::replaceRows(connection, kTableName, [&] {
        for (const StoredClassification& row : fitted) {
            if (!connection.insertRow(kTableName, {{u"Codigo"_s, orEmpty(row.codigo)},
                                                   {u"TipoCli"_s, orEmpty(row.tipoCli)},
                                                   {u"TipoMov"_s, orEmpty(row.tipoMov)},
                                                   {u"Per"_s, row.per.toString()}}))
                return false;
        }
        return true;
    });
}

db::DbResult<> saveClassifications(const QList<StoredClassification>& rows)
{
    return criteria::saveAndLog(kLogEvent,
                                [&](db::Connection& connection) { return rewriteClassifications(connection, rows); });
}

} // namespace lv::classification
