#include "platform/db/JobTransaction.h"

#include "platform/db/Connection.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace lv::db {

namespace {

// The statements of a joined job's savepoint. Each nesting level has its
// own: SQL Server's rollback to a name goes back to the newest savepoint of
// that name, which would undo only the innermost job of an outer job that
// fails. SQL Server keeps a savepoint until the transaction ends; SQLite's
// must be released.
struct Savepoint {
    Sql save;
    Sql undo;
    Sql release;
};

// Built once per level: callers that copy rows one at a time begin a job a row.
const Savepoint& savepoint(int level)
{
    thread_local std::vector<Savepoint> levels;
    while (qsizetype(levels.size()) < level) {
        const QString name = u"lv_job"_s + QString::number(levels.size() + 1);
        levels.push_back({{u"SAVE TRANSACTION "_s + name, u"SAVEPOINT "_s + name},
                          {u"ROLLBACK TRANSACTION "_s + name, u"ROLLBACK TO "_s + name},
                          {u"RELEASE "_s + name, u"RELEASE "_s + name}});
    }
    return levels[std::size_t(level - 1)];
}

} // namespace

JobTransaction::JobTransaction(Connection& connection, bool writeLock) : m_connection(connection)
{
    m_joined = connection.inTransaction();
    bool begun = false;
    if (m_joined) {
        m_level = connection.m_jobLevels + 1;
        begun = connection.executeKept(savepoint(m_level).save);
        if (begun)
            connection.m_jobLevels = m_level;
    } else {
        begun = writeLock ? connection.beginWriteTransaction() : connection.beginTransaction();
    }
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
    m_connection.m_jobLevels = m_level - 1;
    if (m_connection.backend() == Backend::Embedded)
        return m_connection.executeKept(savepoint(m_level).release);
    // SQL Server keeps the savepoint: the work stands while the caller's
    // transaction does.
    return m_connection.ready();
}

bool JobTransaction::rollback()
{
    if (m_state != State::Open)
        return false;
    m_state = State::Ended;
    // The caller reports the failure that stopped the job, not the undo's.
    bool undone = false;
    m_connection.keepingError([&] {
        if (!m_joined) {
            undone = m_connection.rollback();
            return;
        }
        m_connection.m_jobLevels = m_level - 1;
        undone = m_connection.executeKept(savepoint(m_level).undo);
        if (m_connection.backend() == Backend::Embedded)
            undone = m_connection.executeKept(savepoint(m_level).release) && undone;
    });
    return undone;
}

} // namespace lv::db
