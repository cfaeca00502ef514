#pragma once

#include "toolkit/Money.h"

#include <QString>

#include <optional>

namespace lv::db {
class Recordset;
}

// Number columns of ERP rows as the rules read them.
namespace lv::erp {

// A column as money (a tie at the fifth decimal to the even digit); nullopt
// for Null, no row, or a value that is no number or does not fit.
std::optional<Money> moneyField(const db::Recordset& rs, const QString& column);

// A column as a whole number (a half to the even one); 0 for Null, no row or
// anything that is no such number.
qint32 wholeField(const db::Recordset& rs, const QString& column);

} // namespace lv::erp
