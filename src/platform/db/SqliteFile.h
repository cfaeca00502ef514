#pragma once

#include "platform/db/DbResult.h"
#include "platform/db/KeptByText.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;

struct sqlite3;
struct sqlite3_blob;
struct sqlite3_stmt;
struct sqlite3_value;

namespace lv::db {

// A private, short-lived connection to one SQLite file, removed when it dies.
// Used for server administration; windows use Connection.
class SqliteFile {
public:
    // mustExist: open with mode=rw so a missing file fails instead of being created.
    SqliteFile(const QString& path, bool mustExist, int busyTimeoutMs = 5000);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    QSqlDatabase& db() { return m_db; }
    QString errorText() const;

private:
    QString m_name;
    QSqlDatabase m_db;
};

// The connect options and file name that open an SQLite file the way the
// embedded server does: URI form, WAL-friendly busy timeout. readOnly opens
// an existing file for reading only.
QString sqliteUri(const QString& path, bool mustExist, bool readOnly = false);
QString sqliteOptions(int busyTimeoutMs);

// SQLite's handle of an open connection; null when it is not SQLite's.
::sqlite3* sqliteHandleOf(const QSqlDatabase& db);

// True when the main file of an open connection was removed or replaced since
// it was opened: SQLite would go on writing to the lost file.
bool fileHasMoved(const QSqlDatabase& db);

// True when an open connection is not inside a transaction.
bool inAutocommit(const QSqlDatabase& db);

// Where a column of a select run on SQLite comes from, as SQLite resolved its
// name: the schema it found the table in ("main", "temp") and the table's
// column ("rowid" for a row id that no column of the table names). Empty for
// an expression, or a query that is not SQLite's.
struct SqliteColumnOrigin {
    QString schema;
    QString column;
};
SqliteColumnOrigin sqliteColumnOrigin(const QSqlQuery& query, int column);

// The type a column of a select run on SQLite was declared with in its table
// ("bigint", "numeric (9,2)"), which gives the column its affinity; empty for
// an expression, or a query that is not SQLite's.
QString sqliteDeclaredType(const QSqlQuery& query, int column);

// Counts, while it lives, the statements that an open connection runs, the
// transactions it commits (autocommitted statements included), the rows its
// statements stepped through in full table scans and the automatic indexes
// they built, so tests and benchmarks of bulk jobs can tell what a job costs
// the server.
class SqliteActivity {
public:
    explicit SqliteActivity(const QSqlDatabase& db);
    ~SqliteActivity();
    SqliteActivity(const SqliteActivity&) = delete;
    SqliteActivity& operator=(const SqliteActivity&) = delete;

    qint64 statements() const { return m_statements; }
    // Those of them that SQLite parsed for the run: a statement kept prepared
    // counts at its first run only.
    qint64 parsed() const { return m_parsed; }
    qint64 commits() const { return m_commits; }
    qint64 fullScanSteps() const { return m_fullScanSteps; }
    qint64 automaticIndexes() const { return m_automaticIndexes; }

private:
    static int onCommit(void* self);
    static int onTrace(unsigned kind, void* self, void* statement, void* text);

    ::sqlite3* m_db = nullptr;
    qint64 m_statements = 0;
    qint64 m_parsed = 0;
    qint64 m_commits = 0;
    qint64 m_fullScanSteps = 0;
    qint64 m_automaticIndexes = 0;
};

// Moves rows from a select on one SQLite connection into an insert on
// another (or the same) without converting a value: each value of the
// current source row is bound as it is. The caller keeps the transactions;
// rows written since the last forget() are kept so they can be written again
// when the destination lost its transaction.
class SqliteRowCopy {
public:
    SqliteRowCopy(const QSqlDatabase& from, const QString& select, const QVariantList& values,
                  const QSqlDatabase& to, const QString& insert);
    ~SqliteRowCopy();
    SqliteRowCopy(const SqliteRowCopy&) = delete;
    SqliteRowCopy& operator=(const SqliteRowCopy&) = delete;

    // Empty while all goes well, else SQLite's error text and its extended
    // result code (-1 for a failure of this object's own).
    QString error() const { return m_error; }
    int errorCode() const { return m_errorCode; }
    bool isPrepared() const { return m_select && m_insert; }
    // The source column of a name (without regard to case), -1 when none.
    int sourceColumn(const QString& name) const;
    // Which source column feeds each value of the insert, in order.
    void setSources(std::vector<int> sources) { m_sources = std::move(sources); }
    // Moves to the next source row; false at the end and on an error.
    bool next();
    // Writes the current row (kept when asked); false when the destination refuses it.
    bool write(bool keep);
    // Writes the kept rows again; false at the first refusal.
    bool rewrite();
    void forget();

private:
    bool step();

    ::sqlite3* m_to = nullptr;
    ::sqlite3_stmt* m_select = nullptr;
    ::sqlite3_stmt* m_insert = nullptr;
    std::vector<int> m_sources;
    // The kept rows, one value after the other: a type byte, then 8 bytes of
    // number or a 4-byte length and the bytes (one buffer, few allocations).
    std::vector<char> m_kept;
    QString m_error;
    int m_errorCode = -1;
};

// Copies single rows by their key within one SQLite connection, for callers
// that copy many rows one call at a time: the copy and the shape it is built
// from stay prepared until this object dies, and the new row's number comes
// from the connection, not from another statement. The shape is run before
// each copy for SQLite's check of the schema alone (a run prepares it again
// after a change of the tables), and the copy is built again then.
class SqliteKeyedCopies {
public:
    // The copy statement for the source's column names, as SQLite gives them.
    using CopyFor = std::function<DbResult<QString>(const QStringList& columns)>;

    explicit SqliteKeyedCopies(::sqlite3* db) : m_db(db) {}
    ~SqliteKeyedCopies();
    SqliteKeyedCopies(const SqliteKeyedCopies&) = delete;
    SqliteKeyedCopies& operator=(const SqliteKeyedCopies&) = delete;

    ::sqlite3* handle() const { return m_db; }

    // Runs the copy copyFor builds for the column names of shape (a select
    // of the source's columns that gives no row) with key bound to its one
    // "?", and answers the new row's number; no number when it wrote no row
    // (no row has the key). copyName tells apart the copies made from one
    // shape (their destination, say).
    DbResult<std::optional<qint64>> copy(const QString& shape, const QString& copyName, qint64 key,
                                         const CopyFor& copyFor);

private:
    struct Entry {
        ::sqlite3_stmt* shape = nullptr;
        ::sqlite3_stmt* copy = nullptr;
        int shapePrepared = -1;  // the shape's count of re-preparations the copy was built for
    };
    // Few callers copy from more tables than this in one job.
    static constexpr qsizetype kMaxEntries = 64;

    DbError lastError() const;
    void clear();

    ::sqlite3* m_db = nullptr;
    QHash<QString, Entry> m_entries;
    // The entry of the last call, found again without building its name.
    QString m_lastShape;
    QString m_lastCopyName;
    Entry* m_last = nullptr;
};

// Statements without values that a connection runs again and again (a
// job's savepoint and its release), each prepared at its first run and kept
// (as KeptByText keeps) until this object dies, so a run pays no parse.
class SqliteKeptStatements {
public:
    explicit SqliteKeptStatements(::sqlite3* db) : m_db(db) {}
    ~SqliteKeptStatements();
    SqliteKeptStatements(const SqliteKeptStatements&) = delete;
    SqliteKeptStatements& operator=(const SqliteKeptStatements&) = delete;

    ::sqlite3* handle() const { return m_db; }
    // SQLite's result code and text when the statement fails; none when it ran.
    DbError run(const QString& text);

private:
    struct Finalize {
        void operator()(::sqlite3_stmt* statement) const;
    };
    using Prepared = std::unique_ptr<::sqlite3_stmt, Finalize>;

    ::sqlite3* m_db = nullptr;
    KeptByText<Prepared> m_statements;
};

// Reads or writes a blob or text value in place (SQLite's incremental blob
// I/O), so a long value is never read or copied whole. Writes cannot grow
// the value: make it at its full size first (zeroblob). Names are plain
// identifiers; the schema ("main", "temp") is the one the table's name was
// found in. A Null value cannot be opened.
class SqliteBlob {
public:
    SqliteBlob(const QSqlDatabase& db, const QString& schema, const QString& table, const QString& column,
               qint64 rowid, bool writable);
    ~SqliteBlob();
    SqliteBlob(const SqliteBlob&) = delete;
    SqliteBlob& operator=(const SqliteBlob&) = delete;

    // Empty on success, else SQLite's error text.
    QString error() const { return m_error; }
    // The failure as the connection reports it: SQLite's result code (-1 for
    // one of this object's own) and text; none on success.
    DbError failure() const;
    bool write(qint64 offset, const QByteArray& bytes);
    qint64 size() const;
    // Up to count bytes from offset; empty past the end or on failure.
    QByteArray read(qint64 offset, qint64 count);

private:
    void keepError(int code, QString text);

    ::sqlite3* m_db = nullptr;
    ::sqlite3_blob* m_blob = nullptr;
    QString m_error;
    int m_errorCode = 0;
};

// Interrupts a call into an open SQLite connection that runs past a limit,
// as a server's command time-out ends a statement: only the calls between
// start() and stop() are bounded (the rows of a result are read afterwards at
// the caller's pace). A limit of 0 seconds bounds nothing.
class SqliteCommandTimeout {
public:
    SqliteCommandTimeout(const QSqlDatabase& db, int seconds);
    ~SqliteCommandTimeout();
    SqliteCommandTimeout(const SqliteCommandTimeout&) = delete;
    SqliteCommandTimeout& operator=(const SqliteCommandTimeout&) = delete;

    void start();
    void stop();
    // True when the call since start() was interrupted for running too long.
    bool expired() const { return m_expired; }

private:
    static int onProgress(void* self);
    static std::chrono::steady_clock::time_point now();

    ::sqlite3* m_db = nullptr;
    std::chrono::milliseconds m_limit{0};
    std::chrono::steady_clock::time_point m_deadline{};
    bool m_running = false;
    bool m_expired = false;
};

// A process-wide unique Qt connection name.
QString uniqueConnectionName(const char* prefix);

} // namespace lv::db
