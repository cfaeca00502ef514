/*
 * Each accessor returns its own function-local static connection, built on the first call and kept
 * for the program's life.
 */
#include "session/SessionConnections.h"

#include "platform/db/Connection.h"

lv::db::Connection& gConnAux1()
{
    static lv::db::Connection connection;
    return connection;
}

lv::db::Connection& gConnAux2()
{
    static lv::db::Connection connection;
    return connection;
}

lv::db::Connection& gConnContab()
{
    static lv::db::Connection connection;
    return connection;
}
