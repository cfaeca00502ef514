#include "platform/db/JobTransaction.h"

#include "platform/db/Connection.h"

using namespace Qt::StringLiterals;

namespace lv::db {

namespace {

// Nested jobs may reuse the name: both servers go back to the newest one.
const Sql kSave(u"SAVE TRANSACTION lv_job"_s, u"SAVEPOINT lv_job"_s);
const Sql kUndo(u"ROLLBACK TRANSACTION lv_job"_s, u"ROLLBACK TO lv_job"_s);
// SQL Server keeps a savepoint until the transaction ends; SQLite's must be released.
const QString kRelease = u"RELEASE lv_job"_s;

} // namespace

JobTransaction::JobTransaction(Connection& connection, bool writeLock) : m_connection(connection)
{
    m_joined = connection.inTransaction();
    bool begun = false;
    if (m_joined)
        begun = connection.execute(kSave);
    else
        begun = writeLock ? connection.beginWriteTransaction() : connection.beginTransaction();
    m_state = begun ? State::Open : State::Failed;
}

JobTransaction::~JobTransaction()
{
    if (m_state == State::Open)
        rollback();
}

bool JobTransaction::commit()
{
    if (m_state != State::Open)
        return false;
    m_state = State::Ended;
    if (!m_joined)
        return m_connection.commit();
    if (m_connection.backend() == Backend::Embedded)
        return m_connection.execute(Sql(kRelease, kRelease));
    return true;
}

bool JobTransaction::rollback()
{
    if (m_state != State::Open)
        return false;
    m_state = State::Ended;
    // The caller reports the failure that stopped the job, not the undo's.
    const DbError cause = m_connection.lastError();
    bool undone = false;
    if (!m_joined) {
        undone = m_connection.rollback();
    } else {
        undone = m_connection.execute(kUndo);
        if (m_connection.backend() == Backend::Embedded)
            undone = m_connection.execute(Sql(kRelease, kRelease)) && undone;
    }
    if (cause.isError())
        m_connection.m_lastError = cause;
    return undone;
}

} // namespace lv::db
