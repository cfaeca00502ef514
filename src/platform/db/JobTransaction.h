#pragma once

namespace lv::db {

class Connection;

// The transaction of a job that writes many statements. Outside a caller's
// transaction the job begins and ends its own; inside one it joins it: its
// steps run in a savepoint, so a failed job undoes only itself, and what it
// wrote is kept or undone with the caller's commit or rollback.
class JobTransaction {
public:
    // writeLock: the job's own transaction takes the write lock from its start
    // (Connection::beginWriteTransaction).
    explicit JobTransaction(Connection& connection, bool writeLock = false);
    ~JobTransaction();  // an open job is undone
    JobTransaction(const JobTransaction&) = delete;
    JobTransaction& operator=(const JobTransaction&) = delete;

    // False when the transaction or the savepoint could not be begun (the
    // connection's last error says why).
    bool begun() const { return m_state == State::Open; }
    bool joined() const { return m_joined; }
    // Own: commits. Joined: keeps the job's work in the caller's transaction.
    bool commit();
    // Own: rolls back. Joined: undoes the job's work since its start only.
    bool rollback();

private:
    enum class State { Failed, Open, Ended };
    Connection& m_connection;
    bool m_joined = false;
    int m_level = 0;  // a joined job's nesting level, which names its savepoint
    State m_state = State::Failed;
};

} // namespace lv::db
