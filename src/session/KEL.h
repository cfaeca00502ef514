#pragma once

#include <QString>

// The event-log writer.
namespace KEL {

// Adds a row to LUMIVART_Log on a connection of its own: the session's SQL
// login, the server's date and time, and the event text with one blank
// after it. An entry that cannot be written is left out; only a failed
// connection says so, through the opener's box.
void GravaLog(const QString& strEvento);

} // namespace KEL
