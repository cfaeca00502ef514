#pragma once

namespace lv::db {

// The server a connection talks to.
enum class Backend { None, SqlServer, Embedded };

} // namespace lv::db
