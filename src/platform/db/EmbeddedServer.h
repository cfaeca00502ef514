#pragma once

#include "platform/db/DbError.h"
#include "platform/db/DbResult.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace lv::db::embedded {

// The embedded server is a folder: master.sqlite holds the logins (salted
// PBKDF2-SHA256 hashes), the list of databases and which login may open
// which; every database is one SQLite file "<name>.sqlite" beside it.
//
// master.sqlite:
//   logins(name TEXT PRIMARY KEY COLLATE NOCASE, salt BLOB, iterations INTEGER, hash BLOB)
//   sysdatabases(name TEXT PRIMARY KEY COLLATE NOCASE)
//   access(login TEXT COLLATE NOCASE, database TEXT COLLATE NOCASE, PRIMARY KEY(login, database))

inline constexpr auto kServerPrefix = "sqlite:";
inline constexpr auto kMasterFile = "master.sqlite";

// The folder named by a server text "sqlite:<folder>".
QString folderOf(const QString& server);
QString databaseFile(const QString& folder, const QString& database);

// Server administration, used by the demo and fixture builder.
DbError createServer(const QString& folder);
DbError addLogin(const QString& folder, const QString& login, const QString& password);
// Registers a database and creates its empty file.
DbError addDatabase(const QString& folder, const QString& database);
DbError grantAccess(const QString& folder, const QString& login, const QString& database);

// Checks a login as a server does: 18456 for a wrong login or password,
// 4060 for a database the login may not open, that does not exist or whose
// file is a link or another file of the folder under a second name, 911 for a granted
// database whose file is missing. A login verified before in this
// process with the same password and an unchanged stored hash is not hashed
// again.
DbError checkLogin(const QString& folder, const QString& login, const QString& password,
                   const QString& database);

// Checks again, after the open, that an open company connection's file is
// still the database's own file (4060 otherwise): the file may have been
// swapped between checkLogin and the open.
DbError checkOpenedFile(const QString& folder, const QString& database, const QSqlDatabase& db);

// True when the server has the login (names compare without regard to
// case); false also when master cannot be read.
bool loginExists(const QString& folder, const QString& login);

// The databases the login may open; empty when master cannot be read.
QStringList grantedDatabases(const QString& folder, const QString& login);
// The same, or why master could not be read.
DbResult<QStringList> grantsOf(const QString& folder, const QString& login);

// master as the file system shows it: a change to the logins or grants
// changes the size or time of master.sqlite or of its write-ahead log.
struct MasterStamp {
    struct File {
        qint64 size = -1;
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        bool operator==(const File&) const = default;
    };
    File main;
    File wal;
    bool operator==(const MasterStamp&) const = default;
};
MasterStamp masterStamp(const QString& folder);

// Reads the stamp of one server's master, its file names made once: cheap
// enough for a check at every statement.
class MasterWatch {
public:
    MasterWatch() = default;
    explicit MasterWatch(const QString& folder);
    MasterStamp stamp() const;

private:
    QByteArray m_master;
    QByteArray m_wal;
};

// How many times this process has read a master stamp: tests count the
// checks a job costs.
qint64 masterStampReads();

// Whether the login may still open the database: 916, as a server answers a
// login whose access was taken away, when not.
DbError checkGrant(const QString& folder, const QString& login, const QString& database);

// A granted database whose file is gone (911, as a server says of a database
// that does not exist).
inline constexpr int kErrDatabaseMissing = 911;
DbError missingDatabase(const QString& database);

// PBKDF2 with HMAC-SHA256.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);

} // namespace lv::db::embedded
