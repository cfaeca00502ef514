#pragma once

#include "platform/db/DbResult.h"
#include "toolkit/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lv {
class ListViewModel;
namespace db {
class Connection;
}
} // namespace lv

// The client classification (LUMIVART_ClientesPer): each classified client
// is a pharmacy with a percentage or a wholesaler with its movement types.
// The client list's rows are the working copy of the table: their columns
// Tipo Entidade, Percentagem and Tipos de Movimento and their check marks.
namespace lv::classification {

inline constexpr auto kTable = u"LUMIVART_ClientesPer";
inline const QString kPharmacy = QStringLiteral("Farmácia");
inline const QString kWholesaler = QStringLiteral("Armazenista");
inline const QString kLogEvent = QStringLiteral("Actualização de Filtros de Clientes (Per)");

// The client list and the movement-type list: columns and ERP selects.
QString clientColumns();
QString clientSelect();
QString typeColumns();
QString typeSelect();

// The client list's columns.
inline constexpr int kCodeColumn = 0;
inline constexpr int kKindColumn = 2;
inline constexpr int kPercentageColumn = 3;
inline constexpr int kTypesColumn = 4;

// What "Percentagem" shows for no percentage.
inline const QString kNoPercentage = QStringLiteral(" ");

enum class Kind { None, Pharmacy, Wholesaler };

// The classification a row of the client list holds.
struct RowClassification {
    QString kind;        // Tipo Entidade
    QString percentage;  // Percentagem, one blank for none
    QString types;       // Tipos de Movimento, each code followed by "/"
};

// The right-hand side of the window as "&Actualizar" applies it to a row.
// A pharmacy keeps the box's text only when its value is above 0; a
// wholesaler carries no percentage, a pharmacy no movement type.
RowClassification classify(Kind kind, const QString& percentageBox, const QStringList& checkedTypes);

// Writes a classification into a client row: texts and check mark. No
// classification (Kind::None) clears the row. Unless the user edited the
// percentage, the row keeps its stored Per for as long as it shows it.
void applyToRow(ListViewModel& clients, int row, const RowClassification& classification,
                bool percentageEdited = true);
void clearRow(ListViewModel& clients, int row);

// The kind a row's Tipo Entidade names: exactly "Farmácia" or "Armazenista".
Kind kindOf(const QString& kindText);

// The codes joined as stored ("FT/NC/"), and split back into whole codes:
// a type "1" is not one of "11/".
QString joinTypes(const QStringList& codes);
QStringList splitTypes(const QString& joined);

// A Percentagem text as the table stores it: one blank (or nothing) is 0,
// otherwise the whole text must be a number ("," grouping, each followed by
// exactly three digits, "." decimals) that a money column holds; nullopt
// when it is not.
std::optional<Money> storedPercentage(const QString& shown);
// A stored Per as the list shows it: two decimals, blanks trimmed ("0.00").
QString shownPercentage(Money per);

// A classified row as stored. Null reads as the empty text or 0.
struct StoredClassification {
    QString codigo;
    QString tipoCli;
    QString tipoMov;
    Money per;

    friend bool operator==(const StoredClassification&, const StoredClassification&) = default;
};

// Every stored row, by code; the error of a read that failed, at its first
// row or part way, and no rows.
db::DbResult<QList<StoredClassification>> readClassifications(db::Connection& connection);

// Marks each stored row in the first client row of the same code (case and
// blanks count); a stored row without its client is passed over, and a later
// row for the same client wins. Raises no check event. The row's tag keeps
// the stored Per, until applyToRow.
void showStored(ListViewModel& clients, const QList<StoredClassification>& rows);

// The first checked row whose Percentagem cannot be stored, if any.
std::optional<int> rowWithInvalidPercentage(const ListViewModel& clients);

// The checked rows whose Tipo Entidade is not blank, in list order. A row
// still showing its stored Per keeps it whole (the list shows two decimals)
// until the user applies a percentage of his own.
QList<StoredClassification> rowsToStore(const ListViewModel& clients);

// Empties the table and writes the rows in one transaction; a failure
// leaves the table as it was.
db::DbResult<> rewriteClassifications(db::Connection& connection, const QList<StoredClassification>& rows);

// A whole save on a connection of its own, logged once committed.
db::DbResult<> saveClassifications(const QList<StoredClassification>& rows);

} // namespace lv::classification
