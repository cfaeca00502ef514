#pragma once

#include "export_settings/CriteriaRows.h"
#include "platform/db/DbResult.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace lv {
class ListViewModel;
namespace db {
class Connection;
}
} // namespace lv

// What the product-movement criteria add to the list rows: the transaction
// types, the hours, the percentage with its decimals and rounding.
namespace lv::criteria {

struct TransactionType {
    QString code;
    QString caption;
};

// The six types in code order.
const std::array<TransactionType, 6>& transactionTypes();

// The options keep the captions that are stored.
enum class Rounding { Defeito, Normal, Excesso };
QString roundingCaption(Rounding rounding);
std::optional<Rounding> roundingOf(const QString& caption);

// The texts of the movement window's boxes and its rounding option, as they
// stand (defaults: the design state).
struct MovementValues {
    QString horaIni;
    QString horaFim;
    QString percentagem = QStringLiteral("0.00");
    QString casasDec = QStringLiteral("2");
    Rounding arredonda = Rounding::Normal;

    friend bool operator==(const MovementValues&, const MovementValues&) = default;
};

// The box rules applied when a box loses the focus.
// A non-blank time as "hh:mm:ss"; a blank text stays as it is.
QString normalisedHour(const QString& text);
// Two decimals, "." as the point; a blank text or no number gives 0.00.
// A text with a comma meant as the point stays as it is, and so does a
// plain number the column holds whose two-decimal form it would not.
QString normalisedPercentage(const QString& text);
// Why the percentage text cannot be saved as it stands: a comma meant as
// the point, or more characters than its column holds.
std::optional<QString> percentageRefusal(const QString& text);
// The whole number the text begins with (blanks skipped, commas read as in
// decimal::readLeadingWhole, none gives 0), written out and kept between 0
// and 4. A fraction or a comma meant as the point stays as it is.
QString normalisedDecimals(const QString& text);
// Why the decimals text cannot be saved: it is no whole number.
std::optional<QString> decimalsRefusal(const QString& text);
MovementValues normalised(const MovementValues& values);

// The first checked movement type whose transaction type is blank: its code.
std::optional<QString> typeWithoutTransaction(const ListViewModel& tipos, int transactionColumn);
bool anyChecked(const ListViewModel& list);

// A time the export service can match: 00:00:00 to 23:59:59.
bool isTimeOfDay(const QString& text);
// Why an hour text cannot be saved: not blank and no such time (the service
// would match no movement in a window past the end of the day).
std::optional<QString> hourRefusal(const QString& text);

// The rows after the list rows: the hours that are not blank, and, when the
// percentage reads as a value other than 0, the percentage, the decimals and
// the rounding.
QList<CriterionRow> valueRows(const MovementValues& values);

// Reads the saved hours, percentage, decimals and rounding into `values`,
// each from the first row of its kind; a kind without rows keeps the value
// given. Stops at the first failure.
db::DbResult<> loadValues(db::Connection& connection, MovementValues& values);

} // namespace lv::criteria
