/*
 * Builds a demo embedded server in a folder. It checks the login, then either clears the old
 * server files or refuses a folder that already holds a master file, and creates the server and
 * its login. For each database it registers the database, writes its tables, unique indexes and
 * rows in one transaction, and grants the login access when the database is marked granted. Each
 * step stops at the first error and returns it.
 */
#include "platform/demo/DemoServer.h"

#include "platform/db/EmbeddedServer.h"
#include "platform/db/SqliteFile.h"
#include "platform/demo/FixtureData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace lv::demo {

namespace {

// Uses the native error code as the number, falling back to -1 when that code is zero or not
// numeric (toInt gives 0). The text is prefixed with where, for example "Orders: ...".
db::DbError fromSql(const QSqlError& error, const QString& where)
{
    const int number = error.nativeErrorCode().toInt();
    return {number != 0 ? number : -1, where + u": "_s + error.text()};
}

// A Text column of length 40 becomes "varchar (40) null collate nocase". A kind not listed in the
// switch gives an empty type.
QString sqliteType(const Column& column)
{
    switch (column.kind) {
    case ColumnKind::Identity:
        return u"integer primary key autoincrement not null"_s;
    case ColumnKind::Text:
        // Company databases on SQL Server ignore case; so must the copies here.
        return u"varchar (%1) null collate nocase"_s.arg(column.length);
    case ColumnKind::Integer:
        return u"int null"_s;
    case ColumnKind::SmallInt:
        return u"smallint null"_s;
    case ColumnKind::Money:
        return u"money null"_s;
    }
    return {};
}

// A table T with an identity column Id and a text column Name of length 10 gives "create table [T]
// ([Id] integer primary key autoincrement not null, [Name] varchar (10) null collate nocase)".
QString createTableSql(const Table& table)
{
    QStringList columns;
    for (const Column& c : table.columns)
        columns.append(u"[%1] %2"_s.arg(c.name, sqliteType(c)));
    return u"create table [%1] (%2)"_s.arg(table.name, columns.join(u", "_s));
}

// Places one "?" per entry of insertColumns(), so each row's values must come in that order.
QString insertSql(const Table& table)
{
    QStringList names;
    QStringList markers;
    for (const Column& c : table.insertColumns()) {
        names.append(u'[' + c.name + u']');
        markers.append(u"?"_s);
    }
    return u"insert into [%1] (%2) values (%3)"_s.arg(table.name, names.join(u", "_s), markers.join(u", "_s));
}

QString uniqueKeySql(const Table& table, const UniqueKey& key)
{
    QStringList columns;
    for (const QString& c : key.columns)
        columns.append(u'[' + c + u']');
    return u"create unique index [%1] on [%2] (%3)"_s.arg(key.name, table.name, columns.join(u", "_s));
}

// Creates the table, then its unique indexes, then inserts the rows through one prepared
// statement. It returns the first failure and leaves the rollback to the caller.
db::DbError writeTable(QSqlDatabase& sqlite, const Table& table)
{
    QSqlQuery query(sqlite);
    if (!query.exec(createTableSql(table)))
        return fromSql(query.lastError(), table.name);
    for (const UniqueKey& key : uniqueKeysOf(table.name)) {
        if (!query.exec(uniqueKeySql(table, key)))
            return fromSql(query.lastError(), table.name);
    }
    if (table.rows.isEmpty())
        return {};
    if (!query.prepare(insertSql(table)))
        return fromSql(query.lastError(), table.name);
    for (const QVariantList& row : table.rows) {
        // Binds each value by position, so a row's values line up with the markers insertSql made.
        for (qsizetype i = 0; i < row.size(); ++i)
            query.bindValue(static_cast<int>(i), row.at(i));
        if (!query.exec())
            return fromSql(query.lastError(), table.name);
    }
    return {};
}

// One transaction per database: thousands of single-row commits would each wait for the disk.
db::DbError writeDatabase(const QString& folder, const Database& database)
{
    // mustExist opens the file with mode=rw, so it must already exist; buildDemoServer calls
    // addDatabase before this.
    db::SqliteFile file(db::embedded::databaseFile(folder, database.name), true);
    if (!file.isOpen())
        return fromSql(file.db().lastError(), database.name);
    QSqlDatabase& sqlite = file.db();
    if (!sqlite.transaction())
        return fromSql(sqlite.lastError(), database.name);
    for (const Table& table : database.tables) {
        if (db::DbError e = writeTable(sqlite, table); e.isError()) {
            // Undoes the tables this database already wrote, so a failed database is left without
            // partial content.
            sqlite.rollback();
            return e;
        }
    }
    if (!sqlite.commit())
        return fromSql(sqlite.lastError(), database.name);
    return {};
}

// Removes the server files this builder writes, so a rebuild starts clean.
void removeServerFiles(const QString& folder, const ServerContent& content)
{
    // Lists the master file and each database's file. The suffixes cover SQLite's WAL,
    // shared-memory and rollback-journal files next to each one.
    QStringList files = {db::embedded::databaseFile(folder, u"master"_s)};
    for (const Database& database : content.databases)
        files.append(db::embedded::databaseFile(folder, database.name));
    for (const QString& file : files) {
        for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s})
            QFile::remove(file + suffix);
    }
}

} // namespace

db::DbError buildDemoServer(const QString& folder, const DemoOptions& options)
{
    namespace embedded = db::embedded;
    if (options.login.isEmpty())
        return {-1, u"The demo login must not be empty."_s};

    const ServerContent content = demoContent(options);
    // Without replaceExisting, an existing master file makes the build fail rather than overwrite
    // it.
    if (options.replaceExisting)
        removeServerFiles(folder, content);
    else if (QFileInfo::exists(embedded::databaseFile(folder, u"master"_s)))
        return {-1, u"%1 already holds a server."_s.arg(QDir::toNativeSeparators(folder))};

    if (db::DbError e = embedded::createServer(folder); e.isError())
        return e;
    if (db::DbError e = embedded::addLogin(folder, content.login, content.password); e.isError())
        return e;
    for (const Database& database : content.databases) {
        if (db::DbError e = embedded::addDatabase(folder, database.name); e.isError())
            return e;
        if (db::DbError e = writeDatabase(folder, database); e.isError())
            return e;
        if (database.granted) {
            if (db::DbError e = embedded::grantAccess(folder, content.login, database.name); e.isError())
                return e;
        }
    }
    return {};
}

} // namespace lv::demo
