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

sqlite3* sqliteHandleOf(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || std::strcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

QString sqliteUri(const QString& path, bool mustExist, bool readOnly)
{
    // The URI form lets mode=rw refuse a missing file; the path is encoded so
    // "?" or "#" in a folder name cannot add URI parameters.
    QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    uri += readOnly ? u"?mode=ro"_s : mustExist ? u"?mode=rw"_s : u"?mode=rwc"_s;
    return uri;
}

bool fileHasMoved(const QSqlDatabase& db)
{
    sqlite3* handle = sqliteHandleOf(db);
    if (!handle)
        return false;
    int moved = 0;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

bool inAutocommit(const QSqlDatabase& db)
{
    sqlite3* handle = sqliteHandleOf(db);
    return !handle || sqlite3_get_autocommit(handle) != 0;
}

SqliteBlob::SqliteBlob(const QSqlDatabase& db, const QString& table, const QString& column, qint64 rowid,
                       bool writable)
    : m_db(sqliteHandleOf(db))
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
