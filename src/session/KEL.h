#pragma once

#include <QString>

namespace lv::db {
class Connection;
}

// The event-log writer.
namespace KEL {

// Adds a row to LUMIVART_Log on a connection of its own: the session's SQL
// login, the server's date and time, and the event text with one blank
// after it. An entry that cannot be written is left out; only a failed
// connection says so, through the opener's box.
void GravaLog(const QString& strEvento);

// Writes one entry as GravaLog does on a connection the caller holds, inside
// its transaction when it has one; false when the insert failed.
bool writeEntry(lv::db::Connection& connection, const QString& event);

} // namespace KEL
