#include "platform/db/SqliteFile.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>

using namespace Qt::StringLiterals;

namespace lv::db {

QString uniqueConnectionName(const char* prefix)
{
    static std::atomic<quint64> counter{0};
    return QString::fromLatin1(prefix) + u'-' + QString::number(++counter);
}

namespace {

sqlite3* handleOf(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || std::strcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

bool isHiddenTable(const char* table)
{
    return table && (sqlite3_stricmp(table, "logins") == 0 || sqlite3_stricmp(table, "access") == 0);
}

// The server's own tables on master: logins and grants out of reach, the
// database list readable only. Server-level tables of the program live
// beside them.
bool isServerTable(const char* table)
{
    return isHiddenTable(table) || (table && sqlite3_stricmp(table, "sysdatabases") == 0);
}

int loginAuthorizer(void* isMaster, int action, const char* first, const char* second, const char*, const char*)
{
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return SQLITE_DENY;
    case SQLITE_READ:
        return isMaster && isHiddenTable(first) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_UPDATE:
    case SQLITE_INSERT:
    case SQLITE_DELETE:
    case SQLITE_DROP_TABLE:
        return isMaster && isServerTable(first) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_ALTER_TABLE:
    case SQLITE_CREATE_INDEX:
    case SQLITE_DROP_INDEX:
        return isMaster && isServerTable(second) ? SQLITE_DENY : SQLITE_OK;
    // A trigger or a pragma could reach the server's tables behind the checks above.
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_PRAGMA:
        return isMaster ? SQLITE_DENY : SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}

int kMasterMarker = 1;

} // namespace

QString sqliteUri(const QString& path, bool mustExist, bool readOnly)
{
    // The URI form lets mode=rw refuse a missing file; the path is encoded so
    // "?" or "#" in a folder name cannot add URI parameters.
    QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    uri += readOnly ? u"?mode=ro"_s : mustExist ? u"?mode=rw"_s : u"?mode=rwc"_s;
    return uri;
}

bool restrictToLogin(const QSqlDatabase& db, bool isMaster)
{
    sqlite3* handle = handleOf(db);
    if (!handle)
        return false;
    return sqlite3_set_authorizer(handle, loginAuthorizer, isMaster ? &kMasterMarker : nullptr) == SQLITE_OK;
}

bool fileHasMoved(const QSqlDatabase& db)
{
    sqlite3* handle = handleOf(db);
    if (!handle)
        return false;
    int moved = 0;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

bool inAutocommit(const QSqlDatabase& db)
{
    sqlite3* handle = handleOf(db);
    return !handle || sqlite3_get_autocommit(handle) != 0;
}

SqliteActivity::SqliteActivity(const QSqlDatabase& db) : m_db(handleOf(db))
{
    if (!m_db)
        return;
    sqlite3_commit_hook(m_db, &SqliteActivity::onCommit, this);
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &SqliteActivity::onTrace, this);
}

SqliteActivity::~SqliteActivity()
{
    if (!m_db)
        return;
    sqlite3_commit_hook(m_db, nullptr, nullptr);
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

int SqliteActivity::onCommit(void* self)
{
    ++static_cast<SqliteActivity*>(self)->m_commits;
    return 0;  // let the commit go on
}

int SqliteActivity::onTrace(unsigned kind, void* self, void* /*statement*/, void* text)
{
    // A trigger's statements are reported as comments: they belong to the statement that fired them.
    const char* sql = static_cast<const char*>(text);
    if (kind == SQLITE_TRACE_STMT && !(sql && sql[0] == '-' && sql[1] == '-'))
        ++static_cast<SqliteActivity*>(self)->m_statements;
    return 0;
}

SqliteBlob::SqliteBlob(const QSqlDatabase& db, const QString& table, const QString& column, qint64 rowid,
                       bool writable)
    : m_db(handleOf(db))
{
    if (!m_db) {
        m_error = u"The connection is not the embedded server's."_s;
        return;
    }
    if (sqlite3_blob_open(m_db, "main", table.toUtf8().constData(), column.toUtf8().constData(), rowid,
                          writable ? 1 : 0, &m_blob)
        != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        m_blob = nullptr;
    }
}

SqliteBlob::~SqliteBlob()
{
    if (m_blob)
        sqlite3_blob_close(m_blob);
}

bool SqliteBlob::write(qint64 offset, const QByteArray& bytes)
{
    if (!m_blob)
        return false;
    if (offset < 0 || offset + bytes.size() > sqlite3_blob_bytes(m_blob)
        || sqlite3_blob_write(m_blob, bytes.constData(), static_cast<int>(bytes.size()), static_cast<int>(offset))
               != SQLITE_OK) {
        m_error = offset + bytes.size() > sqlite3_blob_bytes(m_blob) ? u"The blob is shorter than the write."_s
                                                                     : QString::fromUtf8(sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}

qint64 SqliteBlob::size() const
{
    return m_blob ? sqlite3_blob_bytes(m_blob) : 0;
}

QByteArray SqliteBlob::read(qint64 offset, qint64 count)
{
    if (!m_blob || offset < 0 || offset >= size())
        return {};
    QByteArray bytes(std::min(count, size() - offset), Qt::Uninitialized);
    if (sqlite3_blob_read(m_blob, bytes.data(), static_cast<int>(bytes.size()), static_cast<int>(offset))
        != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        return {};
    }
    return bytes;
}

QString sqliteOptions(int busyTimeoutMs)
{
    return u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1"_s.arg(busyTimeoutMs);
}

SqliteFile::SqliteFile(const QString& path, bool mustExist, int busyTimeoutMs)
    : m_name(uniqueConnectionName("lv-admin"))
{
    m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
    m_db.setDatabaseName(sqliteUri(path, mustExist));
    m_db.setConnectOptions(sqliteOptions(busyTimeoutMs));
    // WAL is kept in the file: only a file this call may create needs it set.
    if (m_db.open() && !mustExist) {
        QSqlQuery pragma(m_db);
        pragma.exec(u"PRAGMA journal_mode=WAL"_s);
    }
}

SqliteFile::~SqliteFile()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString SqliteFile::errorText() const
{
    return m_db.lastError().text();
}

} // namespace lv::db
