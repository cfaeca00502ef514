#include "platform/db/Connection.h"

#include "platform/CodePage.h"
#include "platform/db/ConnectionInternals.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/LoginRules.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

#include <climits>

using namespace Qt::StringLiterals;

namespace lv::db {

namespace {

constexpr int kErrNoServer = 17;

// Braces keep a ";" or "=" in a value from adding attributes. The FreeTDS
// driver does not read "}}" as one "}" (a "}" would end the value early), so
// values holding "}" are refused before anything is sent.
QString braced(const QString& value)
{
    return u'{' + value + u'}';
}

const DbError kBraceRefused{
    -1, u"O carácter } não é suportado no servidor, no login, na base de dados nem na password de uma ligação "
        u"SQL Server."_s};

// SQL Server's clients read "(local)" and "." as this machine; FreeTDS does not.
QString hostName(const QString& host)
{
    const qsizetype slash = host.indexOf(u'\\');
    const QString machine = slash < 0 ? host : host.left(slash);
    if (machine.compare(u"(local)"_s, Qt::CaseInsensitive) != 0 && machine != u"."_s)
        return host;
    return u"127.0.0.1"_s + (slash < 0 ? QString() : host.mid(slash));
}

// FreeTDS sends bound texts as varchar and converts them to the database's
// code page; a character outside it breaks the request halfway.
DbError outsideCodePage(const QString& text, qsizetype at)
{
    const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
    const char32_t code = pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : text[at].unicode();
    const QString hex = QString::number(code, 16).toUpper().rightJustified(4, u'0');
    return {-1, u"O carácter \"%1\" (U+%2) não existe na página de código da base de dados (1252): o texto não "
                u"foi enviado."_s.arg(text.mid(at, pair ? 2 : 1), hex)};
}

const DbError kNotRestricted{-1, u"O servidor embutido não conseguiu limitar a ligação ao que o login pode usar."_s};

// What the program's SQL Server clients report when the command time-out ends a statement.
const DbError kTimeout{kErrTimeout, u"Timeout expired"_s};

int busyTimeoutMs(int commandTimeoutSeconds)
{
    return commandTimeoutSeconds > 0 ? commandTimeoutSeconds * 1000 : INT_MAX / 2;
}

DbError fromSqlError(const QSqlError& error)
{
    bool numeric = false;
    int number = error.nativeErrorCode().toInt(&numeric);
    if (!numeric || number == 0)
        number = -1;
    QString text = error.text().trimmed();
    if (text.isEmpty())
        text = u"Erro desconhecido da base de dados."_s;
    return {number, text};
}

// FreeTDS reports a statement that passed the query time-out as SQLSTATE
// HYT00, with its own text and no number; the driver manager's ANSI call
// gives it under its ODBC 2 name, S1T00.
bool driverTimedOut(const QSqlQuery& query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return false;
    SQLHANDLE stmt = *static_cast<const SQLHANDLE*>(handle.constData());
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT record = 1;
         stmt && SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, stmt, record, state, &native, nullptr, 0, &length));
         ++record) {
        const char* code = reinterpret_cast<const char*>(state);
        if (qstrcmp(code, "HYT00") == 0 || qstrcmp(code, "S1T00") == 0)
            return true;
    }
    return false;
}


} // namespace

DbError detail::queryFailure(const QSqlQuery& query)
{
    return driverTimedOut(query) ? kTimeout : fromSqlError(query.lastError());
}

Backend backendOf(const QString& server)
{
    const QString s = server.trimmed();
    if (s.isEmpty())
        return Backend::None;
    return s.startsWith(QString::fromLatin1(embedded::kServerPrefix), Qt::CaseInsensitive) ? Backend::Embedded
                                                                                          : Backend::SqlServer;
}

Connection::Connection() : m_name(uniqueConnectionName("lv-conn"))
{
    // Touching Qt's connection registry first makes it outlive a connection
    // that is itself a static, such as the main connection.
    QSqlDatabase::contains(m_name);
}

Connection::~Connection()
{
    close();
    m_database = {};
    QSqlDatabase::removeDatabase(m_name);
}

bool Connection::open(const ConnectionSpec& target, const QString& password)
{
    close();
    m_database = {};
    m_results = std::make_shared<detail::ResultLink>();
    m_results->fetchFailed = [this](QSqlQuery& query) { return fetchFailed(query); };
    // A new open starts from a new driver object, as a new connection would.
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
    m_target = target;
    m_lastError = {};
    m_backend = backendOf(target.server);
    bool opened = false;
    switch (m_backend) {
    case Backend::Embedded:
        opened = openEmbedded(password);
        break;
    case Backend::SqlServer:
        opened = openSqlServer(password);
        break;
    case Backend::None:
        fail({kErrNoServer, u"Não foi indicado nenhum servidor."_s});
        break;
    }
    if (opened)
        m_password = password;
    return opened;
}

bool Connection::openLike(const Connection& other)
{
    if (&other == this || !other.isOpen())
        return fail(detail::closedError());
    return open(other.m_target, other.m_password);
}

bool Connection::reopen()
{
    const ConnectionSpec target = m_target;
    const QString password = m_password;
    const bool lost = m_inTransaction;
    bool opened = false;
    const DbError own = keepingError([&] { opened = open(target, password); });
    // The rest of a transaction must not run in autocommit on the new
    // connection: its statements fail until the caller ends it.
    if (opened && lost)
        m_transactionLoss = TransactionLoss::Reopened;
    // The caller reports what failed; a failed reopen is added to it, so a
    // connection never ends up closed without a word.
    if (!opened && m_lastError.description != own.description)
        m_lastError.description += u"\n"_s + own.description;
    return opened;
}

bool Connection::startHandleCall()
{
    // Refused as a statement is: inside a lost transaction the call would run
    // in autocommit, reading without the work's rows and keeping its writes at once.
    if (!isOpen())
        return fail(detail::closedError());
    if (m_transactionLoss != TransactionLoss::None)
        return fail(lossError());
    if (m_commandTimeout)
        m_commandTimeout->start();
    return true;
}

DbError Connection::endHandleCall(DbError error)
{
    const bool failed = error.isError();
    if (failed)
        fail(std::move(error));  // the time-out's error while it still counts as expired
    if (m_commandTimeout)
        m_commandTimeout->stop();
    if (!failed)
        return {};
    afterFailure();
    return m_lastError;
}

bool Connection::openEmbedded(const QString& password)
{
    const QString folder = embedded::folderOf(m_target.server);
    // Taken before master is read: a change made meanwhile is read again at the first statement.
    m_folder = folder;
    m_masterWatch = embedded::MasterWatch(folder);
    m_masterStamp = m_masterWatch.stamp();
    if (DbError e = embedded::checkLogin(folder, m_target.login, password, m_target.database); e.isError())
        return fail(e);

    // master serves the company listing and the program's server-level
    // tables; the logins, grants and database list stay out of reach.
    const bool master = m_target.database.compare(u"master"_s, Qt::CaseInsensitive) == 0;
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
    m_database = db;
    db.setDatabaseName(sqliteUri(embedded::databaseFile(folder, m_target.database), true));
    db.setConnectOptions(sqliteOptions(busyTimeoutMs(m_target.commandTimeout)));
    if (!db.open())
        return failFrom(db.lastError());
    if (DbError e = embedded::checkOpenedFile(folder, m_target.database, db); e.isError()) {
        db.close();
        return fail(e);
    }
    LoginScope scope{master, {}};
    if (master)
        scope.grantedDatabases = embedded::grantedDatabases(folder, m_target.login);
    if (!restrictToLogin(db, scope)) {
        db.close();
        return fail(kNotRestricted);
    }
    if (m_target.commandTimeout > 0)
        m_commandTimeout = std::make_unique<SqliteCommandTimeout>(db, m_target.commandTimeout);
    m_results->commandTimeout = m_commandTimeout.get();
    m_open = true;
    return true;
}

bool Connection::openSqlServer(const QString& password)
{
    if (!QSqlDatabase::isDriverAvailable(u"QODBC"_s))
        return fail({-1, u"O controlador ODBC da base de dados não está instalado."_s});
    for (const QString& value : {m_target.server, m_target.database, m_target.login, password}) {
        if (value.contains(u'}'))
            return fail(kBraceRefused);
    }

    // "host,port" names a port; "host" and "host\instance" go to FreeTDS as they are.
    QString host = m_target.server.trimmed();
    QString port;
    if (const qsizetype comma = host.lastIndexOf(u','); comma >= 0) {
        port = host.mid(comma + 1).trimmed();
        host = host.left(comma).trimmed();
    }
    host = hostName(host);
    QString base = u"DRIVER={FreeTDS};SERVER="_s + braced(host);
    if (!port.isEmpty())
        base += u";PORT="_s + braced(port);
    else if (!host.contains(u'\\'))
        base += u";PORT=1433"_s;
    base += u";DATABASE="_s + braced(m_target.database) + u";TDS_Version=7.4"_s;

    QString credentials;
    if (m_target.authentication == Authentication::Windows)
        credentials = u";Trusted_Connection=Yes"_s;
    else
        credentials = u";UID="_s + braced(m_target.login) + u";PWD="_s + braced(password);

    QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, m_name);
    m_database = db;
    // The password stays in this string only for the open call. Qt's ODBC driver
    // passes a length that counts the terminating NUL, so the string ends with a
    // harmless item that may take it.
    db.setDatabaseName(base + credentials + u";ClientCharset=UTF-8;"_s);
    QString options;
    if (m_target.connectionTimeout > 0)
        options = u"SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1"_s.arg(m_target.connectionTimeout);
    db.setConnectOptions(options);
    const bool ok = db.open(QString(), QString());
    db.setDatabaseName(base + (m_target.authentication == Authentication::Windows ? credentials : QString())
                       + u";ClientCharset=UTF-8;"_s);
    if (!ok)
        return failFrom(db.lastError());
    // FreeTDS sets no text size, and the server's default for the session may
    // cut long values short.
    QSqlError textSize;
    {
        QSqlQuery set(db);
        set.setForwardOnly(true);
        if (!set.exec(u"SET TEXTSIZE 2147483647"_s))
            textSize = set.lastError();
    }
    if (textSize.isValid()) {
        db.close();
        return failFrom(textSize);
    }
    m_open = true;
    return true;
}

void Connection::close()
{
    m_keyedCopies.reset();
    m_keptStatements.reset();
    m_keptWithValues.clear();
    m_commandTimeout.reset();
    if (m_database.isValid())
        m_database.close();
    m_open = false;
    m_inTransaction = false;
    m_transactionLoss = TransactionLoss::None;
    m_jobLevels = 0;
    m_password.clear();
    m_results.reset();
}

bool Connection::isOpen() const
{
    return m_open && m_database.isOpen();
}

QSqlDatabase Connection::database() const
{
    return m_database;
}

bool Connection::fail(DbError error)
{
    // Whatever a call that ran out of time reports, the time-out ended it.
    m_lastError = m_commandTimeout && m_commandTimeout->expired() ? kTimeout : std::move(error);
    return false;
}

// The failure of a statement, the time-out reported as the embedded server does.
bool Connection::failFromStatement(const QSqlQuery& query)
{
    if (m_backend == Backend::SqlServer && driverTimedOut(query))
        return fail(kTimeout);
    return failFrom(query.lastError());
}

DbError Connection::fetchFailed(QSqlQuery& query)
{
    failFromStatement(query);
    const DbError failure = m_lastError;
    // The connection is free for the question afterFailure may ask.
    query.finish();
    afterFailure();
    return failure;
}

bool Connection::failFrom(const QSqlError& error)
{
    if (m_backend == Backend::Embedded) {
        if (std::optional<DbError> refusal = serverRefusal(database(), error))
            return fail(*std::move(refusal));
    }
    return fail(fromSqlError(error));
}

bool Connection::ready(bool atCommit)
{
    if (!isOpen())
        return fail(detail::closedError());
    if (m_transactionLoss != TransactionLoss::None)
        return fail(lossError());
    // Inside a transaction of ours nothing is kept before the commit, which
    // checks again: its statements pay no system call for the checks.
    if (m_backend != Backend::Embedded || (m_inTransaction && !atCommit))
        return true;
    if (!grantsStand())
        return false;
    // SQLite would go on writing to a removed file, and the change would be lost.
    if (fileHasMoved(m_database))
        return fail(embedded::missingDatabase(m_target.database));
    return true;
}

// A grant given or taken while the connection is open counts from its next
// statement, as a server checks rights at every statement; master is read
// again only when it changed.
bool Connection::grantsStand()
{
    const embedded::MasterStamp stamp = m_masterWatch.stamp();
    if (stamp == m_masterStamp)
        return true;
    if (m_target.database.compare(u"master"_s, Qt::CaseInsensitive) == 0) {
        const DbResult<QStringList> granted = embedded::grantsOf(m_folder, m_target.login);
        if (!granted.ok())
            return fail(granted.error());
        if (!setGrantedDatabases(database(), *granted))
            return fail(kNotRestricted);
    } else if (DbError e = embedded::checkGrant(m_folder, m_target.login, m_target.database); e.isError()) {
        return fail(e);
    }
    m_masterStamp = stamp;
    return true;
}

DbResult<> Connection::checkText(const QString& text) const
{
    if (m_backend != Backend::SqlServer)
        return {};
    if (const qsizetype at = codepage::firstOutside(text); at >= 0)
        return outsideCodePage(text, at);
    return {};
}

bool Connection::holdsTexts(const QVariantList& params)
{
    if (m_backend != Backend::SqlServer)
        return true;
    for (const QVariant& p : params) {
        if (p.metaType().id() != QMetaType::QString)
            continue;
        if (const DbResult<> held = checkText(p.toString()); !held.ok())
            return fail(held.error());
    }
    return true;
}

bool Connection::prepare(QSqlQuery& query, const Sql& sql, const QVariantList& params)
{
    if (!holdsTexts(params))
        return false;
    const QString& text = m_backend == Backend::Embedded ? sql.embedded : sql.sqlServer;
    query.setForwardOnly(true);
    if (!query.prepare(text))
        return failFrom(query.lastError());
    if (m_backend == Backend::SqlServer && m_target.commandTimeout > 0) {
        // Qt has no statement time-out of its own: set it on the ODBC handle.
        const QVariant handle = query.result() ? query.result()->handle() : QVariant();
        if (handle.metaType() == QMetaType::fromType<SQLHANDLE>()) {
            SQLHANDLE stmt = *static_cast<const SQLHANDLE*>(handle.data());
            if (stmt)
                SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT,
                               reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_target.commandTimeout)), 0);
        }
    }
    for (const QVariant& p : params)
        query.addBindValue(p);
    return true;
}

bool Connection::execute(const Sql& sql, const QVariantList& params, int* rowsAffected)
{
    if (!ready())
        return false;
    // The program's tables on master are made by the server, never by the login.
    if (m_backend == Backend::Embedded && params.isEmpty() && isProgramTableStatement(database(), sql.embedded)) {
        const detail::TimedCall timed(m_commandTimeout.get());
        if (DbError e = runProgramTableStatement(database(), sql.embedded); e.isError()) {
            fail(e);
            afterFailure();
            return false;
        }
        m_lastError = {};
        return true;
    }
    {
        const detail::TimedCall timed(m_commandTimeout.get());
        QSqlQuery query(database());
        if (!prepare(query, sql, params))
            return false;
        if (query.exec()) {
            if (rowsAffected)
                *rowsAffected = query.numRowsAffected();
            query.finish();
            m_lastError = {};
            return true;
        }
        failFromStatement(query);
    }
    afterFailure();
    return false;
}

std::unique_ptr<QSqlQuery> Connection::executed(const Sql& sql, const QVariantList& params)
{
    if (!ready())
        return nullptr;
    auto query = std::make_unique<QSqlQuery>(database());
    if (!prepare(*query, sql, params))
        return nullptr;
    {
        const detail::TimedCall timed(m_commandTimeout.get());
        if (query->exec())
            return query;
        failFromStatement(*query);
    }
    query.reset();
    afterFailure();
    return nullptr;
}

Recordset Connection::select(const Sql& sql, const QVariantList& params)
{
    auto query = executed(sql, params);
    if (!query)
        return Recordset(m_lastError);
    m_lastError = {};
    return Recordset(std::move(query), m_results);
}

Recordset Connection::selectAfterWrites(const Sql& sql, const QVariantList& params)
{
    auto query = executed(sql, params);
    if (!query)
        return Recordset(m_lastError);
    while (!query->isSelect()) {
        if (!query->nextResult()) {
            if (query->lastError().isValid()) {
                // A statement of the batch failed: the server may have ended the transaction.
                failFromStatement(*query);
                query.reset();
                afterFailure();
            } else {
                fail({-1, u"A instrução não devolveu nenhum resultado."_s});
            }
            return Recordset(m_lastError);
        }
    }
    m_lastError = {};
    return Recordset(std::move(query), m_results);
}

bool Connection::insertRow(const QString& table, const ColumnValues& values)
{
    if (!plainNames(table, values))
        return false;
    QStringList columns;
    QVariantList params;
    for (const auto& [column, value] : values) {
        columns << column;
        params << value;
    }
    return execute(dialect::insertRow(table, columns), params);
}

bool Connection::updateRows(const QString& table, const ColumnValues& values, const QString& condition,
                            const QVariantList& conditionParams, int* rowsAffected)
{
    if (!plainNames(table, values))
        return false;
    Sql text = Sql(u"update "_s, u"update "_s) + dialect::quoteName(table) + Sql(u" set "_s, u" set "_s);
    QVariantList params;
    for (const auto& [column, value] : values) {
        if (!params.isEmpty())
            text += Sql(u","_s, u","_s);
        text += dialect::quoteName(column) + Sql(u"=?"_s, u"=?"_s);
        params << value;
    }
    if (!condition.isEmpty())
        text += Sql(u" where "_s + condition, u" where "_s + condition);
    params += conditionParams;
    return execute(text, params, rowsAffected);
}

bool Connection::plainNames(const QString& table, const ColumnValues& values)
{
    bool plain = dialect::isPlainIdentifier(table) && !values.isEmpty();
    for (const auto& [column, value] : values)
        plain = plain && dialect::isPlainIdentifier(column);
    return plain || fail({-1, u"Um nome de tabela ou de coluna não é um identificador simples."_s});
}

DbResult<std::optional<qint64>> Connection::copyRowByKey(
    const QString& shape, const QString& copyName, qint64 key,
    const std::function<DbResult<QString>(const QStringList&)>& copyFor)
{
    if (!ready())
        return m_lastError;
    sqlite3* handle = m_backend == Backend::Embedded ? sqliteHandleOf(m_database) : nullptr;
    if (!handle)
        return DbError{-1, u"Só no servidor embutido se copiam registos pela chave."_s};
    if (!m_keyedCopies || m_keyedCopies->handle() != handle)
        m_keyedCopies = std::make_unique<SqliteKeyedCopies>(handle);
    {
        const detail::TimedCall timed(m_commandTimeout.get());
        DbResult<std::optional<qint64>> copied = m_keyedCopies->copy(shape, copyName, key, copyFor);
        if (copied.ok()) {
            m_lastError = {};
            return copied;
        }
        fail(copied.error());
    }
    afterFailure();
    return m_lastError;
}

bool Connection::executeKept(const Sql& sql)
{
    sqlite3* handle = m_backend == Backend::Embedded ? sqliteHandleOf(m_database) : nullptr;
    if (!handle)
        return execute(sql);
    if (!m_keptStatements || m_keptStatements->handle() != handle)
        m_keptStatements = std::make_unique<SqliteKeptStatements>(handle);
    if (callOnHandle([&] { return m_keptStatements->run(sql.embedded); }).isError())
        return false;
    m_lastError = {};
    return true;
}

bool Connection::executeKept(const Sql& sql, const QVariantList& params, int* rowsAffected)
{
    if (m_backend != Backend::Embedded)
        return execute(sql, params, rowsAffected);
    Statement* kept = m_keptWithValues.find(sql.embedded);
    if (!kept) {
        Statement prepared = prepareStatement(sql);
        if (!prepared.isPrepared())
            return false;
        kept = &m_keptWithValues.keep(sql.embedded, std::move(prepared));
    }
    const bool ran = kept->run(params, rowsAffected);
    // The statement stays, the caller's values go: a store's may be a whole file.
    for (int i = 0; i < params.size(); ++i)
        kept->m_query->bindValue(i, QVariant());
    if (ran)
        m_lastError = {};
    return ran;
}

Statement Connection::prepareStatement(const Sql& sql)
{
    Statement statement;
    if (!ready()) {
        statement.m_error = m_lastError;
        return statement;
    }
    auto query = std::make_unique<QSqlQuery>(database());
    if (!prepare(*query, sql, {})) {
        statement.m_error = m_lastError;
        return statement;
    }
    statement.m_query = std::move(query);
    statement.m_connection = this;
    return statement;
}

Statement::Statement() = default;
Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;

bool Statement::run(const QVariantList& values, int* rowsAffected)
{
    if (!m_query || !m_connection->ready()) {
        m_error = m_query ? m_connection->lastError() : detail::closedError();
        return false;
    }
    if (!m_connection->holdsTexts(values)) {
        m_error = m_connection->lastError();
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        m_query->bindValue(i, values[i]);
    bool ran = false;
    {
        const detail::TimedCall timed(m_connection->m_commandTimeout.get());
        ran = m_query->exec();
        if (!ran)
            m_connection->failFromStatement(*m_query);
    }
    if (!ran) {
        m_error = m_connection->m_lastError;
        m_connection->afterFailure();
        return false;
    }
    if (rowsAffected)
        *rowsAffected = m_query->numRowsAffected();
    m_query->finish();
    m_error = {};
    return true;
}

} // namespace lv::db
