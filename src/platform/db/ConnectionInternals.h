#pragma once

// What the connection's source files share; not for the connection's users.

#include "platform/db/DbError.h"
#include "platform/db/SqliteFile.h"

namespace lv::db::detail {

inline DbError closedError()
{
    return {3704, QStringLiteral("Operation is not allowed when the object is closed.")};
}

// Bounds one call into the embedded server by the command time-out.
class TimedCall {
public:
    explicit TimedCall(SqliteCommandTimeout* timeout) : m_timeout(timeout)
    {
        if (m_timeout)
            m_timeout->start();
    }
    ~TimedCall()
    {
        if (m_timeout)
            m_timeout->stop();
    }
    TimedCall(const TimedCall&) = delete;
    TimedCall& operator=(const TimedCall&) = delete;

private:
    SqliteCommandTimeout* m_timeout;
};

} // namespace lv::db::detail
