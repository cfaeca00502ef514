/*
 * Gives the program direct use of the SQLite handles under Qt's QSQLITE driver, for work the
 * driver does not offer. sqliteHandleOf and statementOf take the raw handle or statement from a
 * QSqlDatabase or QSqlQuery, and every other helper starts from one of them. Each helper type
 * wraps one task on that handle: counting statements and commits through hooks, copying rows
 * between connections (optionally keeping them to replay), caching per-key copy statements and
 * kept statements, incremental blob I/O, and a per-command time-out. The hook-based types register
 * `this` with the handle in their constructor and unregister in their destructor, so the handle
 * holds their address for their whole life. SqliteFile opens a private named connection for
 * administrative use.
 */
#include "platform/db/SqliteFile.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QSqlDriver>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>

using namespace Qt::StringLiterals;

namespace lv::db {

// The counter is static and atomic, so every caller in every thread shares it and no two names
// repeat in one run; the first call with "lv-admin" gives "lv-admin-1".
QString uniqueConnectionName(const char* prefix)
{
    static std::atomic<quint64> counter{0};
    return QString::fromLatin1(prefix) + u'-' + QString::number(++counter);
}

sqlite3* sqliteHandleOf(const QSqlDatabase& db)
{
    // A closed connection or one without a driver has no usable handle; null tells callers the
    // connection is not an open SQLite one.
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // The type name is checked before the cast, so another driver's handle is never reinterpreted
    // as a sqlite3 pointer.
    if (!v.isValid() || std::strcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The QVariant holds the pointer value itself, so constData() points at a sqlite3* and is read
    // through one more level.
    return *static_cast<sqlite3* const*>(v.constData());
}

QString sqliteUri(const QString& path, bool mustExist, bool readOnly)
{
    // The URI form lets mode=rw refuse a missing file; the path is encoded so
    // "?" or "#" in a folder name cannot add URI parameters.
    QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // Read-only wins over mustExist: (readOnly false, mustExist true) gives "?mode=rw", which
    // fails on a missing file instead of creating it.
    uri += readOnly ? u"?mode=ro"_s : mustExist ? u"?mode=rw"_s : u"?mode=rwc"_s;
    return uri;
}

bool fileHasMoved(const QSqlDatabase& db)
{
    sqlite3* handle = sqliteHandleOf(db);
    if (!handle)
        return false;
    int moved = 0;
    // A handle that cannot answer the file control reads as not moved, like one without a handle.
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        return false;
    return moved != 0;
}

bool inAutocommit(const QSqlDatabase& db)
{
    sqlite3* handle = sqliteHandleOf(db);
    // A missing handle counts as autocommit, so a caller never sees an open transaction where
    // there is no SQLite connection.
    return !handle || sqlite3_get_autocommit(handle) != 0;
}

namespace {
// Same check as sqliteHandleOf, for the statement behind a query; null when the query has no
// result or another driver's.
sqlite3_stmt* statementOf(const QSqlQuery& query)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}
} // namespace

SqliteColumnOrigin sqliteColumnOrigin(const QSqlQuery& query, int column)
{
    sqlite3_stmt* stmt = statementOf(query);
    if (!stmt)
        return {};
    // For a column computed by an expression SQLite gives no names, and both texts come back
    // empty.
    return {QString::fromUtf8(sqlite3_column_database_name(stmt, column)),
            QString::fromUtf8(sqlite3_column_origin_name(stmt, column))};
}

QString sqliteDeclaredType(const QSqlQuery& query, int column)
{
    sqlite3_stmt* stmt = statementOf(query);
    // Empty for an expression column or a query that is not SQLite's.
    return stmt ? QString::fromUtf8(sqlite3_column_decltype(stmt, column)) : QString();
}

SqliteActivity::SqliteActivity(const QSqlDatabase& db) : m_db(sqliteHandleOf(db))
{
    if (!m_db)
        return;
    // Statements prepared before count from here: what they did earlier is not this activity's.
    for (sqlite3_stmt* s = sqlite3_next_stmt(m_db, nullptr); s; s = sqlite3_next_stmt(m_db, s)) {
        // Reading with reset flag 1 returns and clears the counter, so the values are dropped here
        // and later reads hold only this activity's work.
        sqlite3_stmt_status(s, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        sqlite3_stmt_status(s, SQLITE_STMTSTATUS_AUTOINDEX, 1);
    }
    // SQLite keeps one commit hook and one trace callback per handle: a second activity on the
    // same handle takes them over, and either destructor clears them for both.
    sqlite3_commit_hook(m_db, &SqliteActivity::onCommit, this);
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &SqliteActivity::onTrace, this);
}

SqliteActivity::~SqliteActivity()
{
    if (!m_db)
        return;
    // Cleared before the object goes, as the handle would otherwise call back into freed memory.
    sqlite3_commit_hook(m_db, nullptr, nullptr);
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

int SqliteActivity::onCommit(void* self)
{
    ++static_cast<SqliteActivity*>(self)->m_commits;
    // A non-zero return here would turn the commit into a rollback.
    return 0;  // let the commit go on
}

int SqliteActivity::onTrace(unsigned kind, void* self, void* statement, void* text)
{
    auto* activity = static_cast<SqliteActivity*>(self);
    if (kind == SQLITE_TRACE_PROFILE) {
        // A run has ended: its counters are taken and cleared, so a statement
        // that is run again counts each run once.
        auto* s = static_cast<sqlite3_stmt*>(statement);
        activity->m_fullScanSteps += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
        activity->m_automaticIndexes += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_AUTOINDEX, 1);
        return 0;
    }
    // A trigger's statements are reported as comments: they belong to the statement that fired them.
    const char* sql = static_cast<const char*>(text);
    // sql[1] is read only after sql[0] is '-', so an empty text is never read past its end.
    if (kind == SQLITE_TRACE_STMT && !(sql && sql[0] == '-' && sql[1] == '-')) {
        // Each top-level run counts once, whether it was prepared fresh or reused.
        ++activity->m_statements;
        // SQLite counts a run once it is under way: a statement with none
        // yet was parsed for this one.
        if (sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_RUN, 0) == 0)
            ++activity->m_parsed;
    }
    return 0;
}

namespace {

// The failure of the handle's last call: SQLite's result code and text.
DbError handleError(sqlite3* db)
{
    return {sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db))};
}

// Invalid and null values bind as NULL; Int, LongLong, Short and Bool bind as 64-bit integers
// (true as 1), Double and Float as doubles, byte arrays as blobs, and every other type as the
// UTF-8 of its toString(). SQLITE_TRANSIENT makes SQLite copy the bytes, which the local arrays
// need as they die on return.
bool bindVariant(sqlite3_stmt* statement, int at, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(statement, at) == SQLITE_OK;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, at, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, at, v.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(statement, at, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT)
               == SQLITE_OK;
    }
    default: {
        const QByteArray text = v.toString().toUtf8();
        return sqlite3_bind_text64(statement, at, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8)
               == SQLITE_OK;
    }
    }
}

} // namespace

// On any failure m_error holds SQLite's message and the later steps are skipped, leaving the
// unprepared statements null; a caller checks the error before next().
SqliteRowCopy::SqliteRowCopy(const QSqlDatabase& from, const QString& select, const QVariantList& values,
                             const QSqlDatabase& to, const QString& insert)
    : m_to(sqliteHandleOf(to))
{
    sqlite3* source = sqliteHandleOf(from);
    if (!source || !m_to) {
        m_error = u"A ligação não é uma ligação SQLite aberta."_s;
        return;
    }
    const QByteArray selectText = select.toUtf8();
    // The select is prepared on the source and the insert on the destination, so the two may be
    // different files.
    if (sqlite3_prepare_v2(source, selectText.constData(), int(selectText.size()), &m_select, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(source));
        return;
    }
    for (int i = 0; i < values.size(); ++i) {
        // Parameters are numbered from 1: values[0] binds to the first "?".
        if (!bindVariant(m_select, i + 1, values[i])) {
            m_error = QString::fromUtf8(sqlite3_errmsg(source));
            return;
        }
    }
    const QByteArray insertText = insert.toUtf8();
    if (sqlite3_prepare_v2(m_to, insertText.constData(), int(insertText.size()), &m_insert, nullptr) != SQLITE_OK)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_to));
}

SqliteRowCopy::~SqliteRowCopy()
{
    forget();
    // Finalizing a null statement does nothing, so a half-built copy is released the same way.
    sqlite3_finalize(m_select);
    sqlite3_finalize(m_insert);
}

int SqliteRowCopy::sourceColumn(const QString& name) const
{
    // Names are compared without case; -1 when no column matches or the select was never prepared.
    for (int i = 0; m_select && i < sqlite3_column_count(m_select); ++i) {
        if (name.compare(QString::fromUtf8(sqlite3_column_name(m_select, i)), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// False both at the end and on failure; only a non-empty error after the loop tells them apart,
// and once set it stops every later call.
bool SqliteRowCopy::next()
{
    if (!isPrepared() || !m_error.isEmpty())
        return false;
    const int step = sqlite3_step(m_select);
    if (step == SQLITE_ROW)
        return true;
    if (step != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_select)));
    return false;
}

bool SqliteRowCopy::step()
{
    const int result = sqlite3_step(m_insert);
    // Reset after every run, success or not, so the same insert can run for the next row.
    sqlite3_reset(m_insert);
    if (result == SQLITE_DONE)
        return true;
    m_error = QString::fromUtf8(sqlite3_errmsg(m_to));
    // The extended code is kept with the text so a caller can tell, say, a constraint failure from
    // others.
    m_errorCode = sqlite3_extended_errcode(m_to);
    return false;
}

namespace {

template <class T>
void append(std::vector<char>& out, const T& value)
{
    // The value's bytes are copied in host order and layout; the kept buffer is only read back by
    // take() in this process.
    const auto* bytes = reinterpret_cast<const char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

template <class T>
T take(const char*& at)
{
    T value;
    // memcpy, as the buffer gives no alignment for the value's type.
    std::memcpy(&value, at, sizeof(T));
    at += sizeof(T);
    return value;
}

} // namespace

// Each kept value is one type byte followed by its data: 8 bytes for an integer or a double, a
// 4-byte size and the bytes for text or blob, nothing more for NULL. A row (7, "ab") keeps 1+8 +
// 1+4+2 = 16 bytes.
bool SqliteRowCopy::write(bool keep)
{
    // The source's bytes are bound in place: they stay valid until the
    // select moves on, and the insert has run by then.
    const std::size_t before = m_kept.size();
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        const int at = int(i) + 1;
        const int column = m_sources[i];
        const int type = sqlite3_column_type(m_select, column);
        if (keep)
            m_kept.push_back(char(type));
        switch (type) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(m_select, column);
            sqlite3_bind_int64(m_insert, at, v);
            if (keep)
                append(m_kept, v);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(m_select, column);
            sqlite3_bind_double(m_insert, at, v);
            if (keep)
                append(m_kept, v);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // The text pointer is taken before the byte count, so the count is that of the UTF-8
            // text just fetched.
            const void* bytes = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(m_select, column))
                                                    : sqlite3_column_blob(m_select, column);
            const int size = sqlite3_column_bytes(m_select, column);
            if (type == SQLITE_TEXT)
                sqlite3_bind_text(m_insert, at, static_cast<const char*>(bytes), size, SQLITE_STATIC);
            else
                sqlite3_bind_blob(m_insert, at, bytes, size, SQLITE_STATIC);
            if (keep) {
                append(m_kept, qint32(size));
                const auto* b = static_cast<const char*>(bytes);
                m_kept.insert(m_kept.end(), b, b + size);
            }
            break;
        }
        default:
            sqlite3_bind_null(m_insert, at);
            break;
        }
    }
    if (step())
        return true;
    // A row that failed to insert is not kept, so rewrite() never replays it.
    m_kept.resize(before);
    return false;
}

// Replays every kept row into the insert in the order they were written, reading the layout
// write() made; m_sources must give the same column count as when they were kept. Stops at the
// first failed insert, whose error step() keeps.
bool SqliteRowCopy::rewrite()
{
    const char* at = m_kept.data();
    const char* const end = at + m_kept.size();
    while (at < end) {
        for (std::size_t i = 0; i < m_sources.size(); ++i) {
            const int param = int(i) + 1;
            const int type = *at++;
            switch (type) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(m_insert, param, take<sqlite3_int64>(at));
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(m_insert, param, take<double>(at));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const auto size = take<qint32>(at);
                // Bound as static: the bytes point into m_kept, which stays unchanged while the
                // insert steps.
                if (type == SQLITE_TEXT)
                    sqlite3_bind_text(m_insert, param, at, size, SQLITE_STATIC);
                else
                    sqlite3_bind_blob(m_insert, param, at, size, SQLITE_STATIC);
                at += size;
                break;
            }
            default:
                sqlite3_bind_null(m_insert, param);
                break;
            }
        }
        if (!step())
            return false;
    }
    return true;
}

void SqliteRowCopy::forget()
{
    m_kept.clear();
}

SqliteKeyedCopies::~SqliteKeyedCopies()
{
    clear();
}

void SqliteKeyedCopies::clear()
{
    // Both statements of each entry are finalized before the map is emptied.
    for (const Entry& e : std::as_const(m_entries)) {
        sqlite3_finalize(e.shape);
        sqlite3_finalize(e.copy);
    }
    m_entries.clear();
    // m_last points into the map, so it is dropped with the entries.
    m_last = nullptr;
}

DbError SqliteKeyedCopies::lastError() const
{
    return handleError(m_db);
}

DbResult<std::optional<qint64>> SqliteKeyedCopies::copy(const QString& shape, const QString& copyName, qint64 key,
                                                        const CopyFor& copyFor)
{
    // A repeat of the last shape and copy name skips building the key and the map lookup.
    if (!m_last || shape != m_lastShape || copyName != m_lastCopyName) {
        const QString name = shape + u'\n' + copyName;
        // Once kMaxEntries is reached, a new pair clears every entry rather than one.
        if (!m_entries.contains(name) && m_entries.size() >= kMaxEntries)
            clear();
        // Taken after the insertion, which may move the other entries.
        m_last = &m_entries[name];
        m_lastShape = shape;
        m_lastCopyName = copyName;
    }
    Entry& e = *m_last;
    if (!e.shape) {
        const QByteArray text = shape.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &e.shape, nullptr) != SQLITE_OK)
            return lastError();
    }
    // The shape is stepped only so that SQLite reprepares it after a schema change; its rows are
    // not read.
    const int checked = sqlite3_step(e.shape);
    const DbError checkError = checked == SQLITE_DONE || checked == SQLITE_ROW ? DbError{} : lastError();
    sqlite3_reset(e.shape);
    if (checkError.isError())
        return checkError;
    // Built again after a schema change: a copy built before it would leave
    // out a column added since, or name one that is gone.
    const int prepared = sqlite3_stmt_status(e.shape, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (!e.copy || prepared != e.shapePrepared) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(e.shape); ++i)
            columns << QString::fromUtf8(sqlite3_column_name(e.shape, i));
        sqlite3_finalize(e.copy);
        e.copy = nullptr;
        // copyFor builds the copy's text from the shape's column names; its failure is returned as
        // it is, with no copy kept.
        const DbResult<QString> built = copyFor(columns);
        if (!built.ok())
            return built.error();
        const QByteArray text = built->toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &e.copy, nullptr) != SQLITE_OK)
            return lastError();
        e.shapePrepared = prepared;
    }
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(m_db);
    // The copy's first parameter is the key; a copy text that takes others leaves them unbound.
    sqlite3_bind_int64(e.copy, 1, key);
    const bool copied = sqlite3_step(e.copy) == SQLITE_DONE;
    const DbError error = copied ? DbError{} : lastError();
    sqlite3_reset(e.copy);
    if (!copied)
        return error;
    // Nothing written, by the copy or by its triggers (a view's rows are its
    // trigger's): the copy's select found no row with the key.
    if (sqlite3_total_changes64(m_db) == changesBefore)
        return std::optional<qint64>();
    // The row id of the connection's last insert, which with triggers may be a row a trigger
    // wrote.
    return std::optional<qint64>(sqlite3_last_insert_rowid(m_db));
}

SqliteKeptStatements::~SqliteKeptStatements() = default;

void SqliteKeptStatements::Finalize::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

DbError SqliteKeptStatements::run(const QString& text)
{
    // Statements are kept per exact text: a new text is prepared once with the persistent flag,
    // and later runs reuse it.
    Prepared* kept = m_statements.find(text);
    if (!kept) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr)
            != SQLITE_OK)
            return handleError(m_db);
        kept = &m_statements.keep(text, Prepared(statement));
    }
    sqlite3_stmt* statement = kept->get();
    const int result = sqlite3_step(statement);
    // A statement that returns a row counts as success; its rows are not read.
    const DbError error = result == SQLITE_DONE || result == SQLITE_ROW ? DbError{} : handleError(m_db);
    // Reset after each run, so the kept statement holds no read position between runs.
    sqlite3_reset(statement);
    return error;
}

SqliteBlob::SqliteBlob(const QSqlDatabase& db, const QString& schema, const QString& table, const QString& column,
                       qint64 rowid, bool writable)
    : m_db(sqliteHandleOf(db))
{
    // On any failure m_blob stays null, and write, read and size then do nothing.
    if (!m_db) {
        keepError(-1, u"A ligação não é do servidor embutido."_s);
        return;
    }
    // The UTF-8 temporaries live until the call ends, so the pointers stay valid through it.
    if (sqlite3_blob_open(m_db, schema.toUtf8().constData(), table.toUtf8().constData(), column.toUtf8().constData(),
                          rowid, writable ? 1 : 0, &m_blob)
        != SQLITE_OK) {
        keepError(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
        m_blob = nullptr;
    }
}

void SqliteBlob::keepError(int code, QString text)
{
    m_errorCode = code;
    m_error = std::move(text);
}

DbError SqliteBlob::failure() const
{
    return m_error.isEmpty() ? DbError{} : DbError{m_errorCode, m_error};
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
    // A blob cannot grow: for a 10-byte value, writing 4 bytes at offset 8 reaches 12 and fails
    // with the too-short message.
    if (offset < 0 || offset + bytes.size() > sqlite3_blob_bytes(m_blob)
        || sqlite3_blob_write(m_blob, bytes.constData(), static_cast<int>(bytes.size()), static_cast<int>(offset))
               != SQLITE_OK) {
        if (offset + bytes.size() > sqlite3_blob_bytes(m_blob))
            keepError(-1, u"O valor binário é mais curto do que o que se quer escrever."_s);
        else
            keepError(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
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
    // An offset at or past the end gives empty bytes with no error kept.
    if (!m_blob || offset < 0 || offset >= size())
        return {};
    // The count is cut to what remains: size 10, offset 6, count 100 reads 4 bytes.
    QByteArray bytes(std::min(count, size() - offset), Qt::Uninitialized);
    if (sqlite3_blob_read(m_blob, bytes.data(), static_cast<int>(bytes.size()), static_cast<int>(offset))
        != SQLITE_OK) {
        keepError(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)));
        return {};
    }
    return bytes;
}

SqliteCommandTimeout::SqliteCommandTimeout(const QSqlDatabase& db, int seconds)
    : m_db(seconds > 0 ? sqliteHandleOf(db) : nullptr), m_limit(std::chrono::seconds(seconds))
{
    // Asked every few thousand steps of SQLite's machine: cheap next to them.
    if (m_db)
        sqlite3_progress_handler(m_db, 4096, &SqliteCommandTimeout::onProgress, this);
}

SqliteCommandTimeout::~SqliteCommandTimeout()
{
    if (m_db)
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
}

// Read at every fetch: the coarse clock is read without asking the hardware
// (a fifth of the cost of the precise one, more where the virtual machine's
// clock is slow); its ticks of a few milliseconds are nothing to a time-out
// of seconds.
std::chrono::steady_clock::time_point SqliteCommandTimeout::now()
{
#if defined(CLOCK_MONOTONIC_COARSE)
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) == 0)
        return std::chrono::steady_clock::time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
#endif
    return std::chrono::steady_clock::now();
}

void SqliteCommandTimeout::start()
{
    // The limit counts from each start(), so each command gets the whole time-out.
    m_deadline = now() + m_limit;
    m_running = true;
    m_expired = false;
}

void SqliteCommandTimeout::stop()
{
    m_running = false;
    m_expired = false;
}

int SqliteCommandTimeout::onProgress(void* self)
{
    auto* timeout = static_cast<SqliteCommandTimeout*>(self);
    // Once past the deadline m_expired stays set, so every later callback keeps interrupting until
    // start() or stop() clears it.
    if (timeout->m_running && now() > timeout->m_deadline)
        timeout->m_expired = true;
    // A non-zero return makes SQLite interrupt the running statement.
    return timeout->m_expired ? 1 : 0;
}

QString sqliteOptions(int busyTimeoutMs)
{
    // The URI option lets sqliteUri's mode parameter take effect; 5000 gives
    // "QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000".
    return u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1"_s.arg(busyTimeoutMs);
}

SqliteFile::SqliteFile(const QString& path, bool mustExist, int busyTimeoutMs)
    : m_name(uniqueConnectionName("lv-admin"))
{
    // Added under its own unique name, so it shares no connection with the program's others; a
    // failed open is read through errorText().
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
    // This copy of the handle is dropped before removeDatabase, which would otherwise find the
    // connection still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QString SqliteFile::errorText() const
{
    return m_db.lastError().text();
}

} // namespace lv::db
