#pragma once

#include <QSqlDatabase>
#include <QString>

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
// embedded server does: URI form, WAL-friendly busy timeout.
QString sqliteUri(const QString& path, bool mustExist);
QString sqliteOptions(int busyTimeoutMs);

// A process-wide unique Qt connection name.
QString uniqueConnectionName(const char* prefix);

} // namespace lv::db
