#include "platform/db/SqliteFile.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <atomic>

using namespace Qt::StringLiterals;

namespace lv::db {

QString uniqueConnectionName(const char* prefix)
{
    static std::atomic<quint64> counter{0};
    return QString::fromLatin1(prefix) + u'-' + QString::number(++counter);
}

QString sqliteUri(const QString& path, bool mustExist)
{
    // The URI form lets mode=rw refuse a missing file; the path is encoded so
    // "?" or "#" in a folder name cannot add URI parameters.
    QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    uri += mustExist ? u"?mode=rw"_s : u"?mode=rwc"_s;
    return uri;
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
    if (m_db.open()) {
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
