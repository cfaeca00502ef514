/*
 * Reads number columns of the current row, treating no row and Null as no value. Money comes back
 * as an optional, and a whole number falls back to 0 when the conversion yields none.
 */
#include "erp_rules/ErpFields.h"

#include "platform/db/Recordset.h"
#include "session/ValueConversions.h"

namespace lv::erp {

std::optional<Money> moneyField(const db::Recordset& rs, const QString& column)
{
    if (rs.eof() || rs.isNull(column))
        return std::nullopt;
    return session::toMoney(rs.value(column));
}

qint32 wholeField(const db::Recordset& rs, const QString& column)
{
    if (rs.eof() || rs.isNull(column))
        return 0;
    return session::toWhole<qint32>(rs.value(column)).value_or(0);
}

} // namespace lv::erp
