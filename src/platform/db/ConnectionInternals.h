#pragma once

// What the connection's source files share; not for the connection's users.

#include "platform/db/DbError.h"
#include "platform/db/SqliteFile.h"

#include <functional>

class QSqlQuery;

namespace lv::db::detail {

inline DbError closedError()
{
    return {3704, QStringLiteral("Operation is not allowed when the object is closed.")};
}

// What a result keeps of the connection that gave it: made when the
// connection opens and dropped when it closes (a reopen too), so a result
// that outlives the session that ran its statement holds an expired link.
struct ResultLink {
    // A failed fetch is the connection's failure, handled as a failed
    // statement's (the server may have ended the transaction with it);
    // answers the failure, the query finished.
    std::function<DbError(QSqlQuery&)> fetchFailed;
    // Bounds each fetch on the embedded server; null when there is none.
    SqliteCommandTimeout* commandTimeout = nullptr;
};

// A failed statement or fetch as the program numbers it: the driver's time-out
// as the command time-out's, no number of the server's as -1 (never 0). The
// connection adds what only it knows (the embedded server's own refusals,
// its command time-out).
DbError queryFailure(const QSqlQuery& query);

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
