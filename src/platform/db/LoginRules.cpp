#include "platform/db/LoginRules.h"

#include "platform/db/Dialect.h"
#include "platform/db/SqliteFile.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace lv::db {

namespace {

// A table the program keeps on master, one row per company: the row belongs
// to the database kCompanyPrefix followed by the code in companyColumn.
// keyColumn is the row number, which the server alone gives.
struct ProgramTable {
    const char* name;
    const char* companyColumn;
    const char* keyColumn;
};
constexpr ProgramTable kProgramTables[] = {{"VendedoresZQV", "CodigoEmpresa", "NumRegisto"}};
constexpr QStringView kCompanyPrefix = u"Mestrano";

// The module that shows a login the rows of its companies.
constexpr const char* kGrantedRows = "lv_granted_rows";

const ProgramTable* programTable(const char* name)
{
    if (!name)
        return nullptr;
    for (const ProgramTable& table : kProgramTables) {
        if (sqlite3_stricmp(name, table.name) == 0)
            return &table;
    }
    return nullptr;
}

bool isNamed(const char* name, std::initializer_list<const char*> names)
{
    if (!name)
        return false;
    for (const char* n : names) {
        if (sqlite3_stricmp(name, n) == 0)
            return true;
    }
    return false;
}

bool isHiddenTable(const char* table)
{
    return isNamed(table, {"logins", "access"});
}

// The server's own tables on master: logins and grants out of reach, the
// database list readable only.
bool isServerTable(const char* table)
{
    return isHiddenTable(table) || isNamed(table, {"sysdatabases"});
}

// Page and index statistics tell how many logins and grants there are.
bool isStatistics(const char* table)
{
    return isNamed(table, {"dbstat", "sqlite_stat1", "sqlite_stat4"});
}

// A table of these modules made in temp reads another schema's pages or
// index terms: over master's main, how many logins, grants and rows it holds.
bool readsAnotherSchema(const char* module)
{
    return isNamed(module, {"dbstat", "fts5vocab", "fts4aux"});
}

bool isTemp(const char* database)
{
    return database && sqlite3_stricmp(database, "temp") == 0;
}

// A refusal of the granted rows that a server answers with a number of its
// own; message is the text SQLite reports the failed statement with.
struct ServerRefusal {
    DbError error;
    QString message;
};

// SQL Server's answer to a value longer than its column.
const DbError kTruncated{8152, u"String or binary data would be truncated."_s};

struct LoginState {
    sqlite3* db = nullptr;
    bool master = false;
    QSet<QString> grantedDatabases;  // case-folded
    // Above zero while the server runs its own statements for the login.
    int privileged = 0;
    std::optional<ServerRefusal> refusal;

    bool grants(sqlite3_value* code) const
    {
        if (sqlite3_value_type(code) == SQLITE_NULL)
            return false;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(code));
        return grantedDatabases.contains((kCompanyPrefix.toString() + QString::fromUtf8(text)).toCaseFolded());
    }
};

class AsServer {
public:
    explicit AsServer(LoginState& state) : m_state(state) { ++m_state.privileged; }
    ~AsServer() { --m_state.privileged; }
    AsServer(const AsServer&) = delete;
    AsServer& operator=(const AsServer&) = delete;

private:
    LoginState& m_state;
};

// The rules of each open login connection, found by its handle. An entry
// lives as long as the handle: SQLite ends it when the connection closes.
std::mutex gStatesMutex;
std::map<sqlite3*, LoginState*> gStates;

LoginState* stateOf(sqlite3* db)
{
    const std::lock_guard lock(gStatesMutex);
    const auto it = gStates.find(db);
    return it == gStates.end() ? nullptr : it->second;
}

void endState(void* data)
{
    auto* state = static_cast<LoginState*>(data);
    {
        const std::lock_guard lock(gStatesMutex);
        const auto it = gStates.find(state->db);
        if (it != gStates.end() && it->second == state)
            gStates.erase(it);
    }
    delete state;
}

int loginAuthorizer(void* data, int action, const char* first, const char* second, const char* database,
                    const char*)
{
    const auto* state = static_cast<const LoginState*>(data);
    if (state->privileged > 0)
        return SQLITE_OK;
    const bool master = state->master;
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return SQLITE_DENY;
    // Even its one-argument form hands out a pointer into the process.
    case SQLITE_FUNCTION:
        return isNamed(second, {"fts3_tokenizer"}) ? SQLITE_DENY : SQLITE_OK;
    // Only the server makes tables of the granted-rows module; on master a
    // login's own objects live in temp only.
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_VTABLE:
        return isNamed(second, {kGrantedRows})
                       || (master && (programTable(first) || !isTemp(database) || readsAnotherSchema(second)))
                   ? SQLITE_DENY
                   : SQLITE_OK;
    // The program's tables are reached through the granted rows in temp only.
    case SQLITE_READ:
        return master && (isHiddenTable(first) || isStatistics(first) || (programTable(first) && !isTemp(database)))
                   ? SQLITE_DENY
                   : SQLITE_OK;
    // On master a login writes in temp alone: the program's rows go through
    // the granted rows, and a changed sqlite_sequence would make every
    // company's next row fail. (SQLite names the schema table of a new temp
    // virtual table as main's; it refuses a login's own writes to it.)
    case SQLITE_UPDATE:
    case SQLITE_INSERT:
    case SQLITE_DELETE:
        return master && !isTemp(database) && !isNamed(first, {"sqlite_master"}) ? SQLITE_DENY : SQLITE_OK;
    // Master's main holds the server's and the program's objects alone (a
    // login could fill it without bound and never shrink it again), and no
    // temp table, view or index may take the place of one of them.
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
        return master && (!isTemp(database) || isServerTable(first) || programTable(first)) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
        return master && (!isTemp(database) || isServerTable(second) || programTable(second)) ? SQLITE_DENY : SQLITE_OK;
    // A renamed table could take a program table's name before the program makes it.
    case SQLITE_ALTER_TABLE:
    // A trigger or a pragma could reach the server's tables behind the checks above.
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_ANALYZE:
        return master ? SQLITE_DENY : SQLITE_OK;
    // Rebuilding master's indexes writes master.
    case SQLITE_REINDEX:
        return master && !isTemp(database) ? SQLITE_DENY : SQLITE_OK;
    // Full-text tables in temp read data_version, which tells nothing of the server's tables.
    case SQLITE_PRAGMA:
        return master && !isNamed(first, {"data_version"}) ? SQLITE_DENY : SQLITE_OK;
    default:
        return SQLITE_OK;
    }
}

QByteArray quotedName(const QByteArray& name)
{
    QByteArray quoted = name;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

// One statement of the server's own, run to its end.
struct SqliteStatement {
    explicit SqliteStatement(sqlite3* db, const QByteArray& sql) : handle(db)
    {
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            stmt = nullptr;
    }
    ~SqliteStatement() { sqlite3_finalize(stmt); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool run()
    {
        if (!stmt)
            return false;
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt);
        return rc == SQLITE_DONE;
    }

    sqlite3* handle;
    sqlite3_stmt* stmt = nullptr;
};

// ---- The granted rows: a temp table of the login's connection, named as the
// program table, over the rows of the companies the login may open. ----

struct GrantedRows : sqlite3_vtab {
    sqlite3* db = nullptr;
    LoginState* state = nullptr;
    const ProgramTable* table = nullptr;
    QList<QByteArray> columns;
    // The longest value each column takes, -1 for no limit.
    QList<qint64> maxLengths;
    int companyColumn = -1;
    int keyColumn = -1;
    // Set when the table is not the program's shape: every use answers it.
    QByteArray unusable;
};

struct GrantedCursor : sqlite3_vtab_cursor {
    sqlite3_stmt* stmt = nullptr;
    bool eof = true;
};

int refuse(GrantedRows* rows, const char* what)
{
    sqlite3_free(rows->zErrMsg);
    rows->zErrMsg = sqlite3_mprintf("%s: %s", rows->table->name, what);
    return SQLITE_AUTH;
}

// Refuses as a server does, with its number and text.
int refuseAsServer(GrantedRows* rows, const DbError& error)
{
    refuse(rows, error.description.toUtf8().constData());
    rows->state->refusal = ServerRefusal{error, QString::fromUtf8(rows->zErrMsg)};
    return SQLITE_CONSTRAINT;
}

// The size a column's declared type gives it (characters, or bytes of a
// binary kind), which a server holds its values to; -1 when it gives none.
qint64 declaredLength(const char* type)
{
    static const QRegularExpression sized(
        uR"(^\s*\[?\s*(?:n?(?:var)?char|(?:var)?binary)\s*\]?\s*\(\s*(\d{1,9})\s*\)\s*$)"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = sized.match(QString::fromUtf8(type ? type : ""));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// The bytes of the UTF-8 character a byte starts; 1 for a byte that starts none.
int sequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

// The UTF-16 code units of a UTF-8 text: the bytes a varchar of the
// server's single-byte code page takes for it (a character outside the code
// page is kept as "?", one beyond U+FFFF as "??"), and the byte pairs of an
// nvarchar. A byte that starts no whole character counts as one, as the
// code page keeps one for it: a text of stray bytes is as long as it is.
qint64 utf16Length(const unsigned char* text, qint64 bytes)
{
    qint64 units = 0;
    for (qint64 i = 0; i < bytes;) {
        const int length = sequenceLength(text[i]);
        int whole = 1;
        while (whole < length && i + whole < bytes && (text[i + whole] & 0xC0) == 0x80)
            ++whole;
        if (whole == length) {
            units += length == 4 ? 2 : 1;
            i += length;
        } else {
            ++units;
            ++i;
        }
    }
    return units;
}

// A value's length as a server measures it against its column: the code
// units of a text or of a number written out, the bytes of a binary.
qint64 valueLength(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_BLOB:
        return sqlite3_value_bytes(value);
    case SQLITE_TEXT: {
        const unsigned char* text = sqlite3_value_text(value);
        return text ? utf16Length(text, sqlite3_value_bytes(value)) : 0;
    }
    default: {
        // Written out on a copy: the value itself is bound as it came.
        sqlite3_value* copy = sqlite3_value_dup(value);
        const qint64 length = copy && sqlite3_value_text(copy) ? sqlite3_value_bytes(copy) : 0;
        sqlite3_value_free(copy);
        return length;
    }
    }
}

int grantedConnect(sqlite3* db, void* aux, int argc, const char* const* argv, sqlite3_vtab** out, char** error)
{
    auto* state = static_cast<LoginState*>(aux);
    const ProgramTable* table = argc > 3 ? programTable(argv[3]) : nullptr;
    if (!table) {
        *error = sqlite3_mprintf("no program table named");
        return SQLITE_ERROR;
    }
    AsServer asServer(*state);
    auto rows = std::make_unique<GrantedRows>();
    rows->db = db;
    rows->state = state;
    rows->table = table;
    QByteArray schema = "create table x(";
    {
        SqliteStatement names(db, "select * from main." + quotedName(table->name));
        if (!names.stmt) {
            *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
            return SQLITE_ERROR;
        }
        for (int i = 0; i < sqlite3_column_count(names.stmt); ++i) {
            const QByteArray name = sqlite3_column_name(names.stmt, i);
            const char* type = nullptr;
            const char* collation = nullptr;
            sqlite3_table_column_metadata(db, "main", table->name, name.constData(), &type, &collation, nullptr,
                                          nullptr, nullptr);
            schema += (i ? "," : "") + quotedName(name);
            rows->maxLengths.append(declaredLength(type));
            if (type && *type)
                schema += ' ' + QByteArray(type);
            if (collation)
                schema += " collate " + quotedName(collation);
            if (sqlite3_stricmp(name.constData(), table->companyColumn) == 0)
                rows->companyColumn = i;
            if (sqlite3_stricmp(name.constData(), table->keyColumn) == 0)
                rows->keyColumn = i;
            rows->columns.append(name);
        }
    }
    // A table of another shape (a login could make one before logins were
    // kept out of master's main) stays out of reach: its missing columns are
    // declared so that the program's statements reach it and are told why.
    for (const char* column : {table->companyColumn, table->keyColumn}) {
        const bool missing = column == table->companyColumn ? rows->companyColumn < 0 : rows->keyColumn < 0;
        if (!missing)
            continue;
        if (rows->unusable.isEmpty())
            rows->unusable = "a tabela do master não tem a coluna " + QByteArray(column)
                             + " (não foi feita pelo programa): as suas linhas não podem ser lidas nem mudadas";
        schema += ',' + quotedName(column);
    }
    schema += ')';
    if (const int rc = sqlite3_declare_vtab(db, schema.constData()); rc != SQLITE_OK)
        return rc;
    *out = rows.release();
    return SQLITE_OK;
}

// A change through the granted rows reads the table before it writes, and
// SQLite does not wait for the write lock a reader asks for: take it first,
// while the busy time-out still applies.
int grantedBegin(sqlite3_vtab* vtab)
{
    auto* rows = static_cast<GrantedRows*>(vtab);
    AsServer asServer(*rows->state);
    SqliteStatement lock(rows->db, "delete from main." + quotedName(rows->table->name) + " where 0");
    if (lock.run())
        return SQLITE_OK;
    sqlite3_free(rows->zErrMsg);
    rows->zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(rows->db));
    return sqlite3_errcode(rows->db);
}

int grantedDisconnect(sqlite3_vtab* vtab)
{
    auto* rows = static_cast<GrantedRows*>(vtab);
    sqlite3_free(rows->zErrMsg);
    delete rows;
    return SQLITE_OK;
}

int grantedBestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    // A handful of rows: every search reads them all.
    info->estimatedCost = 100;
    info->estimatedRows = 100;
    return SQLITE_OK;
}

int grantedOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    *out = new GrantedCursor();
    return SQLITE_OK;
}

int grantedClose(sqlite3_vtab_cursor* base)
{
    auto* cursor = static_cast<GrantedCursor*>(base);
    sqlite3_finalize(cursor->stmt);
    delete cursor;
    return SQLITE_OK;
}

int grantedNext(sqlite3_vtab_cursor* base)
{
    auto* cursor = static_cast<GrantedCursor*>(base);
    auto* rows = static_cast<GrantedRows*>(cursor->pVtab);
    AsServer asServer(*rows->state);
    for (;;) {
        const int rc = sqlite3_step(cursor->stmt);
        if (rc == SQLITE_DONE) {
            cursor->eof = true;
            return SQLITE_OK;
        }
        if (rc != SQLITE_ROW) {
            sqlite3_free(rows->zErrMsg);
            rows->zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(rows->db));
            return rc;
        }
        if (rows->state->grants(sqlite3_column_value(cursor->stmt, rows->companyColumn + 1))) {
            cursor->eof = false;
            return SQLITE_OK;
        }
    }
}

int grantedFilter(sqlite3_vtab_cursor* base, int, const char*, int, sqlite3_value**)
{
    auto* cursor = static_cast<GrantedCursor*>(base);
    auto* rows = static_cast<GrantedRows*>(cursor->pVtab);
    sqlite3_finalize(cursor->stmt);
    cursor->stmt = nullptr;
    if (!rows->unusable.isEmpty())
        return refuse(rows, rows->unusable.constData());
    AsServer asServer(*rows->state);
    const QByteArray sql = "select rowid, * from main." + quotedName(rows->table->name);
    if (const int rc = sqlite3_prepare_v2(rows->db, sql.constData(), -1, &cursor->stmt, nullptr); rc != SQLITE_OK) {
        sqlite3_free(rows->zErrMsg);
        rows->zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(rows->db));
        return rc;
    }
    return grantedNext(base);
}

int grantedEof(sqlite3_vtab_cursor* base)
{
    return static_cast<GrantedCursor*>(base)->eof ? 1 : 0;
}

int grantedColumn(sqlite3_vtab_cursor* base, sqlite3_context* context, int column)
{
    sqlite3_result_value(context, sqlite3_column_value(static_cast<GrantedCursor*>(base)->stmt, column + 1));
    return SQLITE_OK;
}

int grantedRowid(sqlite3_vtab_cursor* base, sqlite3_int64* rowid)
{
    *rowid = sqlite3_column_int64(static_cast<GrantedCursor*>(base)->stmt, 0);
    return SQLITE_OK;
}

// Whether the login may change the row; nullopt when it could not be read.
std::optional<bool> rowGranted(GrantedRows* rows, sqlite3_int64 rowid)
{
    SqliteStatement row(rows->db, "select " + quotedName(rows->columns[rows->companyColumn]) + " from main."
                                + quotedName(rows->table->name) + " where rowid = ?");
    if (!row.stmt)
        return std::nullopt;
    sqlite3_bind_int64(row.stmt, 1, rowid);
    const int rc = sqlite3_step(row.stmt);
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW)
        return std::nullopt;
    return rows->state->grants(sqlite3_column_value(row.stmt, 0));
}

bool sameNumber(sqlite3_value* a, sqlite3_value* b)
{
    return sqlite3_value_type(a) == SQLITE_INTEGER && sqlite3_value_type(b) == SQLITE_INTEGER
           && sqlite3_value_int64(a) == sqlite3_value_int64(b);
}

// argc 1: delete argv[0]; argv[0] Null: insert argv[2...]; else update row argv[0].
int grantedUpdate(sqlite3_vtab* vtab, int argc, sqlite3_value** argv, sqlite3_int64* rowid)
{
    auto* rows = static_cast<GrantedRows*>(vtab);
    rows->state->refusal.reset();
    if (!rows->unusable.isEmpty())
        return refuse(rows, rows->unusable.constData());
    AsServer asServer(*rows->state);
    const bool removing = argc == 1;
    const bool inserting = !removing && sqlite3_value_type(argv[0]) == SQLITE_NULL;
    if (!inserting) {
        const std::optional<bool> granted = rowGranted(rows, sqlite3_value_int64(argv[0]));
        if (!granted)
            return refuse(rows, sqlite3_errmsg(rows->db));
        if (!*granted)
            return refuse(rows, "a linha pertence a uma empresa que o login não pode abrir");
    }
    if (!removing && !rows->state->grants(argv[2 + rows->companyColumn]))
        return refuse(rows, "o login não pode abrir a empresa da linha");
    // A number given or changed would tell which numbers other companies
    // hold, or use up the numbers of every company.
    if (inserting
        && (sqlite3_value_type(argv[1]) != SQLITE_NULL || sqlite3_value_type(argv[2 + rows->keyColumn]) != SQLITE_NULL))
        return refuse(rows, "o número do registo é dado pelo servidor: uma linha nova não o pode indicar");
    if (!removing && !inserting && (!sameNumber(argv[1], argv[0]) || !sameNumber(argv[2 + rows->keyColumn], argv[0])))
        return refuse(rows, "o número do registo não pode ser mudado");
    // Also keeps a login's rows from growing master without bound.
    for (qsizetype i = 0; !removing && i < rows->columns.size(); ++i) {
        if (rows->maxLengths[i] >= 0 && valueLength(argv[2 + i]) > rows->maxLengths[i])
            return refuseAsServer(rows, kTruncated);
    }

    const QByteArray table = "main." + quotedName(rows->table->name);
    QByteArray sql;
    if (removing) {
        sql = "delete from " + table + " where rowid = ?";
    } else if (inserting) {
        QByteArrayList names;
        for (const QByteArray& column : rows->columns)
            names << quotedName(column);
        sql = "insert into " + table + " (" + names.join(',') + ") values ("
              + QByteArrayList(rows->columns.size(), "?").join(',') + ")";
    } else {
        QByteArrayList sets;
        for (const QByteArray& column : rows->columns)
            sets << quotedName(column) + " = ?";
        sql = "update " + table + " set " + sets.join(',') + " where rowid = ?";
    }
    SqliteStatement change(rows->db, sql);
    if (!change.stmt)
        return refuse(rows, sqlite3_errmsg(rows->db));
    int n = 0;
    if (!removing) {
        for (int i = 0; i < rows->columns.size(); ++i)
            sqlite3_bind_value(change.stmt, ++n, argv[2 + i]);
    }
    if (!inserting)
        sqlite3_bind_value(change.stmt, ++n, argv[0]);
    if (!change.run()) {
        sqlite3_free(rows->zErrMsg);
        rows->zErrMsg = sqlite3_mprintf("%s", sqlite3_errmsg(rows->db));
        return sqlite3_errcode(rows->db);
    }
    if (inserting)
        *rowid = sqlite3_last_insert_rowid(rows->db);
    return SQLITE_OK;
}

const sqlite3_module& grantedRowsModule()
{
    static const sqlite3_module module = [] {
        sqlite3_module m{};
        m.xCreate = grantedConnect;
        m.xConnect = grantedConnect;
        m.xBestIndex = grantedBestIndex;
        m.xDisconnect = grantedDisconnect;
        m.xDestroy = grantedDisconnect;
        m.xOpen = grantedOpen;
        m.xClose = grantedClose;
        m.xFilter = grantedFilter;
        m.xNext = grantedNext;
        m.xEof = grantedEof;
        m.xColumn = grantedColumn;
        m.xRowid = grantedRowid;
        m.xUpdate = grantedUpdate;
        m.xBegin = grantedBegin;
        return m;
    }();
    return module;
}

// Takes the granted rows away, so that a statement on a program table's name
// reaches the table itself.
bool hideGrantedRows(LoginState& state)
{
    AsServer asServer(state);
    for (const ProgramTable& table : kProgramTables) {
        SqliteStatement drop(state.db, "drop table if exists temp." + quotedName(table.name));
        if (!drop.run())
            return false;
    }
    return true;
}

// Whether the schema ("main" or "temp") has the table; nullopt when it could not be read.
std::optional<bool> hasTable(sqlite3* db, const char* schema, const char* name)
{
    SqliteStatement exists(db, "select 1 from " + QByteArray(schema)
                                   + ".sqlite_master where type = 'table' and name = ?");
    if (!exists.stmt)
        return std::nullopt;
    sqlite3_bind_text(exists.stmt, 1, name, -1, SQLITE_STATIC);
    const int found = sqlite3_step(exists.stmt);
    if (found != SQLITE_ROW && found != SQLITE_DONE)
        return std::nullopt;
    return found == SQLITE_ROW;
}

// Puts the granted rows in temp in front of each program table that exists
// and has none: made here, or by another connection since this one opened.
bool showNewGrantedRows(LoginState& state)
{
    AsServer asServer(state);
    for (const ProgramTable& table : kProgramTables) {
        const std::optional<bool> made = hasTable(state.db, "main", table.name);
        const std::optional<bool> shown = hasTable(state.db, "temp", table.name);
        if (!made || !shown)
            return false;  // a table left unwrapped would be out of the login's reach
        if (!*made || *shown)
            continue;
        SqliteStatement create(state.db, "create virtual table temp." + quotedName(table.name) + " using "
                                             + kGrantedRows + "(" + table.name + ")");
        if (!create.run())
            return false;
    }
    return true;
}

// Shows the granted rows afresh, after a program table was made or changed.
bool showGrantedRows(LoginState& state)
{
    return hideGrantedRows(state) && showNewGrantedRows(state);
}

const QStringList& programStatements()
{
    static const QStringList texts = [] {
        QStringList t{dialect::createVendedoresZqv().embedded};
        for (const auto& [column, type] : dialect::vendedoresZqvAddedColumns())
            t << dialect::addColumn(u"VendedoresZQV"_s, column, type).embedded;
        return t;
    }();
    return texts;
}

} // namespace

bool restrictToLogin(const QSqlDatabase& db, const LoginScope& scope)
{
    sqlite3* handle = sqliteHandleOf(db);
    if (!handle)
        return false;
    // fts3_tokenizer() would let SQL call through a pointer it supplies.
    int fts3Tokenizer = 1;
    int defensive = 0;
    int trustedSchema = 1;
    if (sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, &fts3Tokenizer) != SQLITE_OK
        || sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, &defensive) != SQLITE_OK
        || sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &trustedSchema) != SQLITE_OK
        || fts3Tokenizer != 0 || defensive != 1 || trustedSchema != 0)
        return false;

    auto state = std::make_unique<LoginState>();
    state->db = handle;
    state->master = scope.master;
    for (const QString& database : scope.grantedDatabases)
        state->grantedDatabases.insert(database.toCaseFolded());
    LoginState* rules = state.release();
    // SQLite owns the rules from here: it ends them when the connection closes.
    if (sqlite3_create_module_v2(handle, kGrantedRows, &grantedRowsModule(), rules, endState) != SQLITE_OK)
        return false;
    {
        const std::lock_guard lock(gStatesMutex);
        gStates[handle] = rules;
    }
    if (rules->master && !showGrantedRows(*rules))
        return false;
    return sqlite3_set_authorizer(handle, loginAuthorizer, rules) == SQLITE_OK;
}

bool setGrantedDatabases(const QSqlDatabase& db, const QStringList& databases)
{
    LoginState* state = stateOf(sqliteHandleOf(db));
    if (!state)
        return false;
    state->grantedDatabases.clear();
    for (const QString& database : databases)
        state->grantedDatabases.insert(database.toCaseFolded());
    // master changed: another connection may have made a program table.
    return !state->master || showNewGrantedRows(*state);
}

std::optional<DbError> serverRefusal(const QSqlDatabase& db, const QSqlError& error)
{
    LoginState* state = stateOf(sqliteHandleOf(db));
    if (!state || !state->refusal)
        return std::nullopt;
    const ServerRefusal refusal = *std::exchange(state->refusal, std::nullopt);
    if (error.databaseText() != refusal.message)
        return std::nullopt;
    return refusal.error;
}

bool isProgramTableStatement(const QSqlDatabase& db, const QString& text)
{
    const LoginState* state = stateOf(sqliteHandleOf(db));
    return state && state->master && programStatements().contains(text);
}

DbError runProgramTableStatement(const QSqlDatabase& db, const QString& text)
{
    sqlite3* handle = sqliteHandleOf(db);
    LoginState* state = stateOf(handle);
    if (!state || !state->master || !programStatements().contains(text))
        return {SQLITE_AUTH, u"Só as instruções do próprio programa mudam as suas tabelas no master."_s};
    const auto lastError = [handle] {
        return DbError{sqlite3_errcode(handle), QString::fromUtf8(sqlite3_errmsg(handle))};
    };
    if (!hideGrantedRows(*state))
        return lastError();
    DbError result;
    {
        AsServer asServer(*state);
        SqliteStatement statement(handle, text.toUtf8());
        if (!statement.run())
            result = lastError();
    }
    // Shown again also after a failure (a column that exists already).
    if (!showGrantedRows(*state) && !result.isError())
        return lastError();
    return result;
}

} // namespace lv::db
