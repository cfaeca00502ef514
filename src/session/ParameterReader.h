#pragma once

#include <QString>

struct ParametrosGeraisValues;

namespace lv::db {
class Connection;
}

namespace lv::session {

// Reads the ERP parameters into `values`: the first row of paramgeral, the
// utilconfgeral row of the ERP user `userCode` and the armazens row of that
// user's warehouse. Each column on its own: one that is missing, Null, no
// number where a number is wanted, or too large for its field leaves its
// field as it was. A registosvisualizar of 0 becomes 50. Shows no message
// of its own; GridLine and ContinuaAdicionar holding another number than 0
// or 1 show QDiv.IntToBool's.
void readErpParameters(db::Connection& connection, const QString& userCode, ParametrosGeraisValues& values);

} // namespace lv::session
