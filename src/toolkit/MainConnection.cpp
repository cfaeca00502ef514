#include "toolkit/SessionState.h"

#include "platform/db/Connection.h"

lv::db::Connection& gConnLocal()
{
    static lv::db::Connection connection;
    return connection;
}
