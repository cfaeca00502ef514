#pragma once

#include "toolkit/InOut.h"

namespace lv::db {
class Connection;
}

namespace lv {

// The connection an optional connection argument stands for: the caller's
// when it is open, otherwise the main connection (gConnLocal()), which is
// then written back into the caller's variable.
db::Connection& resolveConnection(InOut<db::Connection*> connection);

} // namespace lv
