#pragma once

namespace lv::db {
class Connection;
}

// Program-wide connections besides the main one (gConnLocal()), each created
// closed on first use so closing or testing one never opened is harmless.

// The company database, opened only by the direct entry.
lv::db::Connection& gConnAux1();
lv::db::Connection& gConnAux2();
// The accounting databases, opened by the accounting connector.
lv::db::Connection& gConnContab();
