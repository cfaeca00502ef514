/*
 * Runs an embedded server as a folder of SQLite files: a master file holding the logins,
 * sysdatabases and access tables, and one "<name>.sqlite" file per company database. Setup goes
 * through createServer, then addLogin, addDatabase and grantAccess, and each of these opens master
 * anew through withMaster. checkLogin checks a password against a salted PBKDF2-SHA256 hash, then
 * the grant, then that the database file is a plain file of the folder of its own. A successful
 * check is remembered in a process-wide cache and reused while a stamp of master's and its WAL's
 * size and modification time is unchanged. Failures carry SQL Server's error numbers and texts for
 * the same cases.
 */
#include "platform/db/EmbeddedServer.h"

#include "platform/db/SqliteFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <openssl/evp.h>

#include <QSet>

#include <sys/stat.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>

using namespace Qt::StringLiterals;

namespace lv::db::embedded {

namespace {

// Round count and hash size for new logins and for the decoy hash; 32 bytes is SHA-256's output
// size. A check uses the round count and hash length stored for the login, not these.
constexpr int kIterations = 20000;
constexpr int kHashLength = 32;
constexpr int kSaltLength = 16;

// SQL Server's numbers for these errors: server not found (17), login failed (18456) and cannot
// open database (4060).
constexpr int kErrServerNotFound = 17;
constexpr int kErrLoginFailed = 18456;
constexpr int kErrCannotOpenDatabase = 4060;

constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOwnerFolder = kOwnerFile | QFile::ExeOwner;

// A native code that is absent or not a number gives 0 from toInt and becomes -1.
DbError sqlError(const QSqlError& error)
{
    return {error.nativeErrorCode().toInt() != 0 ? error.nativeErrorCode().toInt() : -1, error.text()};
}

// next() answers false both past the last row and when the read failed.
bool readFailed(const QSqlQuery& q)
{
    return q.lastError().type() != QSqlError::NoError;
}

// SQL Server's number for a login that may not access a database.
constexpr int kErrNoAccess = 916;

DbError cannotOpen(const QString& database)
{
    return {kErrCannotOpenDatabase,
            u"Cannot open database \"%1\" requested by the login. The login failed."_s.arg(database)};
}

DbError serverNotFound(const QString& folder)
{
    return {kErrServerNotFound, u"Embedded server does not exist or access denied: %1"_s.arg(folder)};
}

QString masterPath(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(kMasterFile));
}

bool isMaster(const QString& database)
{
    // Any case matches, e.g. "MASTER" or "Master".
    return database.compare(u"master"_s, Qt::CaseInsensitive) == 0;
}

// Compares in time that does not depend on where the first difference is.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    // A length mismatch answers at once, which reveals only the length.
    if (a.size() != b.size())
        return false;
    // XORs are OR-ed together over every byte, so the loop never stops early and any differing
    // byte leaves diff nonzero.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Logins verified in this process, as a connection pool remembers them. An
// entry holds only a keyed digest of the password (the key lives in this
// process alone). A later check with the same password skips the slow hash
// while the stored salt, round count and hash are unchanged, and skips master
// altogether for a database granted while master has not changed since.
class VerifiedLogins {
public:
    // True only when there is an entry, its stamp equals the current one, the database is in its
    // set and the password's digest matches. Example: "sales" granted under stamp S and checked
    // again under S answers true without reading master.
    bool grantedUnchanged(const QString& key, const QString& database, const MasterStamp& stamp,
                          const QByteArray& password)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(key);
        return it != m_entries.end() && it->second.stamp == stamp && it->second.databases.contains(database)
               && sameBytes(it->second.digest, digest(password));
    }

    // Compares the stored salt, rounds and hash rather than the stamp, so a change elsewhere in
    // master (a new grant) still spares the slow hash.
    bool contains(const QString& key, const QByteArray& stored, const QByteArray& password)
    {
        const std::lock_guard lock(m_mutex);
        const auto it = m_entries.find(key);
        return it != m_entries.end() && it->second.stored == stored && sameBytes(it->second.digest, digest(password));
    }

    // A changed stored form, digest or stamp replaces the entry and empties its set. Example:
    // login verified for A, then master changes, then verified for B: the set holds only B.
    void remember(const QString& key, const QByteArray& stored, const QByteArray& password, const MasterStamp& stamp,
                  const QString& database)
    {
        const std::lock_guard lock(m_mutex);
        Entry& entry = m_entries[key];
        const QByteArray d = digest(password);
        if (entry.stored != stored || entry.digest != d || !(entry.stamp == stamp))
            entry = {stored, d, stamp, {}};
        entry.databases.insert(database);
    }

private:
    struct Entry {
        QByteArray stored;
        QByteArray digest;
        MasterStamp stamp;
        QSet<QString> databases;
    };

    // The keyed digest stands in for the password, so the password itself is never kept in the
    // cache.
    QByteArray digest(const QByteArray& password) const
    {
        return QMessageAuthenticationCode::hash(password, m_key, QCryptographicHash::Sha256);
    }

    std::mutex m_mutex;
    std::map<QString, Entry> m_entries;
    // Thirty-two random bytes from the system generator, made once when the cache is built.
    const QByteArray m_key = [] {
        QByteArray key(32, '\0');
        QRandomGenerator::system()->generate(key.begin(), key.end());
        return key;
    }();
};

VerifiedLogins& verifiedLogins()
{
    // Built on first use; C++ makes this initialisation thread-safe.
    static VerifiedLogins cache;
    return cache;
}

// The hash work of a wrong password, so that the time of the answer does not
// tell whether a login exists.
void hashForNothing(const QByteArray& password)
{
    // A fixed salt with the usual round count and length; the result is discarded and only the
    // time spent counts.
    static const QByteArray salt(kSaltLength, '\x5A');
    (void)pbkdf2Sha256(password, salt, kIterations, kHashLength);
}

// A database name becomes a file name: refuse anything that could leave the folder.
bool isPlainName(const QString& name)
{
    // Letters (any script), digits, "_", "-" and "$" only, so "/", "\" and "." can never appear
    // and the name cannot leave the folder.
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'$'))
            return false;
    }
    return true;
}

// A file as the file system knows it, whatever its name.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    nlink_t links = 0;
    // Identity is device and inode only; the link count is carried for isOwnFile and takes no part
    // in equality.
    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

std::optional<FileIdentity> regularFile(const QString& path)
{
    struct stat st {};
    // lstat does not follow links, so a symbolic link is reported as not a regular file.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_nlink};
}

// A database must be a plain file in the folder that is no other file of the
// folder: a link, or a second name of master or of another company's file,
// would open that file under the company's rules. A name elsewhere (a backup
// made with hard links) does no harm.
bool isOwnFile(const QString& folder, const QString& database)
{
    const QString path = databaseFile(folder, database);
    const QFileInfo info(path);
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // The file's folder after resolving links must be the server folder itself.
    if (info.isSymLink() || !info.isFile() || canonicalFolder.isEmpty() || info.canonicalPath() != canonicalFolder)
        return false;
    const std::optional<FileIdentity> own = regularFile(path);
    if (!own)
        return false;
    // A single link means the file has no other name anywhere.
    if (own->links == 1)
        return true;
    // Otherwise, any other entry of the folder, hidden ones included, with the same device and
    // inode makes the file someone else's.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System
                                                             | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == info.fileName())
            continue;
        if (const std::optional<FileIdentity> other = regularFile(entry.filePath()); other && *other == *own)
            return false;
    }
    return true;
}

// Whether the login may open the database, as master says.
DbResult<bool> isGranted(QSqlDatabase& db, const QString& login, const QString& database)
{
    QSqlQuery a(db);
    a.setForwardOnly(true);
    // The join means an access row counts only while its database is also listed in sysdatabases;
    // the tables' nocase collation makes both comparisons ignore case.
    a.prepare(u"select 1 from sysdatabases d join access x on x.database = d.name "
              u"where d.name = ? and x.login = ?"_s);
    a.addBindValue(database);
    a.addBindValue(login);
    if (!a.exec())
        return sqlError(a.lastError());
    if (a.next())
        return true;
    if (readFailed(a))
        return sqlError(a.lastError());
    return false;
}

template <typename Fn>
DbError withMaster(const QString& folder, Fn&& fn)
{
    // A missing master answers error 17 instead of an open error from SQLite.
    if (!QFileInfo::exists(masterPath(folder)))
        return serverNotFound(folder);
    SqliteFile master(masterPath(folder), true);
    if (!master.isOpen())
        return sqlError(master.db().lastError());
    return fn(master.db());
}

// Binds the parameters in order and reads no rows.
DbError run(QSqlDatabase& db, const QString& sql, const QVariantList& params = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (!q.exec())
        return sqlError(q.lastError());
    return {};
}

} // namespace

// Answers no error only when the name's file is the same before and after, is the folder's own
// file, and fileHasMoved reports false for the open handle; master is not checked.
DbError checkOpenedFile(const QString& folder, const QString& database, const QSqlDatabase& db)
{
    if (isMaster(database))
        return {};
    // The name is read before and after the handle is compared with it, so a
    // swap in between shows as a change of the name's file.
    const std::optional<FileIdentity> before = regularFile(databaseFile(folder, database));
    // A missing file before the check short-circuits, so isOwnFile and fileHasMoved are not
    // called.
    const bool own = before && isOwnFile(folder, database) && !fileHasMoved(db);
    const std::optional<FileIdentity> after = regularFile(databaseFile(folder, database));
    if (own && after && *after == *before)
        return {};
    return cannotOpen(database);
}

// Paths are encoded once, so stamp() can stat them directly; "-wal" is SQLite's name for the
// write-ahead log beside the file.
MasterWatch::MasterWatch(const QString& folder)
    : m_master(QFile::encodeName(masterPath(folder))), m_wal(m_master + "-wal")
{}

namespace {
// Only a count of stamp reads, so relaxed ordering is enough.
std::atomic<qint64> stampReads{0};
} // namespace

qint64 masterStampReads()
{
    return stampReads.load(std::memory_order_relaxed);
}

MasterStamp MasterWatch::stamp() const
{
    stampReads.fetch_add(1, std::memory_order_relaxed);
    MasterStamp stamp;
    struct stat st {};
    // A file that stat cannot read leaves its part of the stamp default-constructed.
    if (::stat(m_master.constData(), &st) == 0)
        stamp.main = {st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    if (::stat(m_wal.constData(), &st) == 0)
        stamp.wal = {st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    return stamp;
}

// Builds a watch for this one call.
MasterStamp masterStamp(const QString& folder) { return MasterWatch(folder).stamp(); }

DbError checkGrant(const QString& folder, const QString& login, const QString& database)
{
    // Answers error 916 when master lists no grant of the database to the login.
    return withMaster(folder, [&](QSqlDatabase& db) -> DbError {
        const DbResult<bool> granted = isGranted(db, login, database);
        if (!granted.ok())
            return granted.error();
        if (*granted)
            return {};
        return {kErrNoAccess, u"The server principal \"%1\" is not able to access the database \"%2\" under the "
                              u"current security context."_s.arg(login, database)};
    });
}

DbError missingDatabase(const QString& database)
{
    return {kErrDatabaseMissing,
            u"Database '%1' does not exist: its file is missing from the server folder or was replaced."_s.arg(database)};
}

QString folderOf(const QString& server)
{
    // Trims and matches the prefix in any case, then cleans the rest: "<prefix>/srv/lv/../db"
    // gives "/srv/db". Text without the prefix gives an empty folder.
    const QString prefix = QString::fromLatin1(kServerPrefix);
    if (!server.trimmed().startsWith(prefix, Qt::CaseInsensitive))
        return {};
    return QDir::cleanPath(server.trimmed().mid(prefix.size()));
}

// The name is not checked here; callers refuse non-plain names before using the path.
QString databaseFile(const QString& folder, const QString& database)
{
    if (isMaster(database))
        return masterPath(folder);
    return QDir(folder).filePath(database + u".sqlite"_s);
}

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    // Answers empty for a zero or negative count or length, or when OpenSSL fails.
    if (iterations <= 0 || length <= 0)
        return {};
    QByteArray out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), length, reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        return {};
    return out;
}

DbError createServer(const QString& folder)
{
    // The folder is made readable, writable and searchable by its owner alone.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, kOwnerFolder))
        return {kErrServerNotFound, u"Não foi possível criar a pasta do servidor %1."_s.arg(folder)};
    SqliteFile master(masterPath(folder), false);
    if (!master.isOpen())
        return sqlError(master.db().lastError());
    QFile::setPermissions(masterPath(folder), kOwnerFile);
    // "if not exists" lets a second run on an existing folder do nothing. The nocase collations
    // make login and database names case-insensitive, as isMaster and the cache keys are.
    const QString statements[] = {
        u"create table if not exists logins (name text primary key collate nocase, salt blob not null, "
        u"iterations integer not null, hash blob not null)"_s,
        u"create table if not exists sysdatabases (name text primary key collate nocase)"_s,
        u"create table if not exists access (login text collate nocase, database text collate nocase, "
        u"primary key (login, database))"_s,
    };
    for (const QString& sql : statements) {
        if (DbError e = run(master.db(), sql); e.isError())
            return e;
    }
    return {};
}

DbError addLogin(const QString& folder, const QString& login, const QString& password)
{
    return withMaster(folder, [&](QSqlDatabase& db) {
        // Each call draws a fresh salt, and "insert or replace" means adding an existing login
        // sets its new password.
        QByteArray salt(kSaltLength, '\0');
        QRandomGenerator::system()->generate(salt.begin(), salt.end());
        const QByteArray hash = pbkdf2Sha256(password.toUtf8(), salt, kIterations, kHashLength);
        return run(db, u"insert or replace into logins (name, salt, iterations, hash) values (?, ?, ?, ?)"_s,
                   {login, salt, kIterations, hash});
    });
}

DbError addDatabase(const QString& folder, const QString& database)
{
    // Master is refused because its name maps to master's own file.
    if (!isPlainName(database) || isMaster(database))
        return {kErrCannotOpenDatabase, u"O nome de base de dados \"%1\" não é válido."_s.arg(database)};
    // The name is registered in master before its file is opened, and "insert or ignore" makes a
    // repeat call harmless.
    DbError e = withMaster(folder, [&](QSqlDatabase& db) {
        return run(db, u"insert or ignore into sysdatabases (name) values (?)"_s, {database});
    });
    if (e.isError())
        return e;
    SqliteFile file(databaseFile(folder, database), false);
    if (!file.isOpen())
        return sqlError(file.db().lastError());
    // The result of narrowing the permissions is not checked.
    QFile::setPermissions(databaseFile(folder, database), kOwnerFile);
    return {};
}

DbError grantAccess(const QString& folder, const QString& login, const QString& database)
{
    return withMaster(folder, [&](QSqlDatabase& db) {
        // Neither the login nor the database is checked for existence here; isGranted's join
        // ignores grants of unregistered databases.
        return run(db, u"insert or ignore into access (login, database) values (?, ?)"_s, {login, database});
    });
}

DbError checkLogin(const QString& folder, const QString& login, const QString& password,
                   const QString& database)
{
    const QByteArray secret = password.toUtf8();
    // The absolute master path keeps the same login of two server folders apart; case folding
    // matches the nocase columns.
    const QString cacheKey = QFileInfo(masterPath(folder)).absoluteFilePath() + u'\n' + login.toCaseFolded();
    const QString databaseKey = database.toCaseFolded();
    // Taken before master is read: a change made during the check only makes
    // the next check a full one.
    const MasterStamp stamp = masterStamp(folder);
    // Even a cached grant re-checks the file, since a file in the folder can change without master
    // changing.
    if (verifiedLogins().grantedUnchanged(cacheKey, databaseKey, stamp, secret)
        && (isMaster(database) || isOwnFile(folder, database)))
        return {};

    return withMaster(folder, [&](QSqlDatabase& db) -> DbError {
        const DbError loginFailed{kErrLoginFailed, u"Login failed for user '%1'."_s.arg(login)};
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(u"select salt, iterations, hash from logins where name = ?"_s);
        q.addBindValue(login);
        if (!q.exec())
            return sqlError(q.lastError());
        // An unknown login still spends a hash's time before failing.
        if (!q.next()) {
            if (readFailed(q))
                return sqlError(q.lastError());
            hashForNothing(secret);
            return loginFailed;
        }
        const QByteArray salt = q.value(0).toByteArray();
        const int iterations = q.value(1).toInt();
        const QByteArray stored = q.value(2).toByteArray();
        // Ends this read before isGranted runs another query on the same connection.
        q.finish();
        // Salt, round count and hash joined by newlines, e.g. salt + "\n20000\n" + hash; any
        // change to one of them forces a full hash.
        const QByteArray storedForm = salt + '\n' + QByteArray::number(iterations) + '\n' + stored;
        // The full PBKDF2 runs with the stored rounds and the stored hash's length; zero rounds or
        // an empty hash refuse the login.
        if (!verifiedLogins().contains(cacheKey, storedForm, secret)
            && (iterations <= 0 || stored.isEmpty()
                || !sameBytes(pbkdf2Sha256(secret, salt, iterations, int(stored.size())), stored)))
            return loginFailed;

        // Checks in order: the grant (4060 if refused), a plain name because it becomes a file
        // path, the file's presence (missing-database error), then its ownership (4060).
        if (!isMaster(database)) {
            const DbError refused = cannotOpen(database);
            const DbResult<bool> granted = isGranted(db, login, database);
            if (!granted.ok())
                return granted.error();
            if (!*granted || !isPlainName(database))
                return refused;
            if (!QFileInfo::exists(databaseFile(folder, database)))
                return missingDatabase(database);
            if (!isOwnFile(folder, database))
                return refused;
        }
        // Stored with the stamp taken before master was read.
        verifiedLogins().remember(cacheKey, storedForm, secret, stamp, databaseKey);
        return {};
    });
}

} // namespace lv::db::embedded

namespace lv::db::embedded {

DbResult<QStringList> grantsOf(const QString& folder, const QString& login)
{
    QStringList databases;
    const DbError e = withMaster(folder, [&](QSqlDatabase& db) -> DbError {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Reads access alone, without checking sysdatabases.
        q.prepare(u"select database from access where login = ?"_s);
        q.addBindValue(login);
        if (!q.exec())
            return sqlError(q.lastError());
        while (q.next())
            databases << q.value(0).toString();
        return readFailed(q) ? sqlError(q.lastError()) : DbError{};
    });
    if (e.isError())
        return e;
    return databases;
}

QStringList grantedDatabases(const QString& folder, const QString& login)
{
    const DbResult<QStringList> granted = grantsOf(folder, login);
    // Any error yields an empty list.
    return granted.ok() ? *granted : QStringList();
}

bool loginExists(const QString& folder, const QString& login)
{
    bool found = false;
    const DbError e = withMaster(folder, [&](QSqlDatabase& db) -> DbError {
        QSqlQuery q(db);
        q.prepare(u"select 1 from logins where name = ?"_s);
        q.addBindValue(login);
        if (!q.exec())
            return sqlError(q.lastError());
        found = q.next();
        // A read error counts as an error only when no row came back; withMaster errors also
        // answer false.
        return !found && readFailed(q) ? sqlError(q.lastError()) : DbError{};
    });
    return !e.isError() && found;
}

} // namespace lv::db::embedded
