#include "platform/db/EmbeddedServer.h"

#include "platform/db/SqliteFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace lv::db::embedded {

namespace {

constexpr int kIterations = 20000;
constexpr int kHashLength = 32;
constexpr int kSaltLength = 16;

constexpr int kErrServerNotFound = 17;
constexpr int kErrLoginFailed = 18456;
constexpr int kErrCannotOpenDatabase = 4060;

DbError sqlError(const QSqlError& error)
{
    return {error.nativeErrorCode().toInt() != 0 ? error.nativeErrorCode().toInt() : -1, error.text()};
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
    return database.compare(u"master"_s, Qt::CaseInsensitive) == 0;
}

// Compares in time that does not depend on where the first difference is.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// A database name becomes a file name: refuse anything that could leave the folder.
bool isPlainName(const QString& name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'$'))
            return false;
    }
    return true;
}

template <typename Fn>
DbError withMaster(const QString& folder, Fn&& fn)
{
    if (!QFileInfo::exists(masterPath(folder)))
        return serverNotFound(folder);
    SqliteFile master(masterPath(folder), true);
    if (!master.isOpen())
        return sqlError(master.db().lastError());
    return fn(master.db());
}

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

QString folderOf(const QString& server)
{
    const QString prefix = QString::fromLatin1(kServerPrefix);
    if (!server.trimmed().startsWith(prefix, Qt::CaseInsensitive))
        return {};
    return QDir::cleanPath(server.trimmed().mid(prefix.size()));
}

QString databaseFile(const QString& folder, const QString& database)
{
    if (isMaster(database))
        return masterPath(folder);
    return QDir(folder).filePath(database + u".sqlite"_s);
}

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QByteArray out;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray counter(4, '\0');
        counter[0] = static_cast<char>((block >> 24) & 0xFF);
        counter[1] = static_cast<char>((block >> 16) & 0xFF);
        counter[2] = static_cast<char>((block >> 8) & 0xFF);
        counter[3] = static_cast<char>(block & 0xFF);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = static_cast<char>(t[j] ^ u[j]);
        }
        out += t;
    }
    return out.left(length);
}

DbError createServer(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return {kErrServerNotFound, u"Cannot create the server folder %1"_s.arg(folder)};
    SqliteFile master(masterPath(folder), false);
    if (!master.isOpen())
        return sqlError(master.db().lastError());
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
        QByteArray salt(kSaltLength, '\0');
        QRandomGenerator::system()->generate(salt.begin(), salt.end());
        const QByteArray hash = pbkdf2Sha256(password.toUtf8(), salt, kIterations, kHashLength);
        return run(db, u"insert or replace into logins (name, salt, iterations, hash) values (?, ?, ?, ?)"_s,
                   {login, salt, kIterations, hash});
    });
}

DbError addDatabase(const QString& folder, const QString& database)
{
    if (!isPlainName(database) || isMaster(database))
        return {kErrCannotOpenDatabase, u"Invalid database name \"%1\"."_s.arg(database)};
    DbError e = withMaster(folder, [&](QSqlDatabase& db) {
        return run(db, u"insert or ignore into sysdatabases (name) values (?)"_s, {database});
    });
    if (e.isError())
        return e;
    SqliteFile file(databaseFile(folder, database), false);
    if (!file.isOpen())
        return sqlError(file.db().lastError());
    return {};
}

DbError grantAccess(const QString& folder, const QString& login, const QString& database)
{
    return withMaster(folder, [&](QSqlDatabase& db) {
        return run(db, u"insert or ignore into access (login, database) values (?, ?)"_s, {login, database});
    });
}

DbError checkLogin(const QString& folder, const QString& login, const QString& password,
                   const QString& database)
{
    return withMaster(folder, [&](QSqlDatabase& db) -> DbError {
        const DbError loginFailed{kErrLoginFailed, u"Login failed for user '%1'."_s.arg(login)};
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(u"select salt, iterations, hash from logins where name = ?"_s);
        q.addBindValue(login);
        if (!q.exec())
            return sqlError(q.lastError());
        if (!q.next())
            return loginFailed;
        const QByteArray salt = q.value(0).toByteArray();
        const int iterations = q.value(1).toInt();
        const QByteArray stored = q.value(2).toByteArray();
        q.finish();
        if (iterations <= 0 || !sameBytes(pbkdf2Sha256(password.toUtf8(), salt, iterations, int(stored.size())), stored))
            return loginFailed;
        if (isMaster(database))
            return {};

        const DbError refused{kErrCannotOpenDatabase,
                              u"Cannot open database \"%1\" requested by the login. The login failed."_s.arg(database)};
        QSqlQuery a(db);
        a.setForwardOnly(true);
        a.prepare(u"select 1 from sysdatabases d join access x on x.database = d.name "
                  u"where d.name = ? and x.login = ?"_s);
        a.addBindValue(database);
        a.addBindValue(login);
        if (!a.exec())
            return sqlError(a.lastError());
        if (!a.next() || !isPlainName(database) || !QFileInfo::exists(databaseFile(folder, database)))
            return refused;
        return {};
    });
}

} // namespace lv::db::embedded
