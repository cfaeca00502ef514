/*
 * Keeps one main connection, built on first use, and puts it into a caller's pointer whenever that
 * pointer is null or points at a closed connection.
 */
#include "toolkit/SessionState.h"

#include "platform/db/Connection.h"
#include "toolkit/MainConnection.h"

lv::db::Connection& gConnLocal()
{
    static lv::db::Connection connection;
    return connection;
}

namespace lv {

db::Connection& resolveConnection(InOut<db::Connection*> connection)
{
    if (*connection == nullptr || !(*connection)->isOpen())
        *connection = &gConnLocal();
    return **connection;
}

} // namespace lv
