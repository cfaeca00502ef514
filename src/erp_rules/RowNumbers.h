#pragma once

#include <QString>

namespace lv::rownumbers {

// The ERP's identity columns: NumRegisto as a rule, and the few tables that
// name theirs otherwise (NumRegsito, so spelled, ID and Record).
bool isRowNumberName(const QString& column);

// Which row-number column an operation takes for a table (the table name is
// compared whole, without regard to case).
enum class Use { Count, Transfer, Replica };
QString rowNumberColumn(const QString& table, Use use);

} // namespace lv::rownumbers
