// Long text and binary columns to and from files, on both backends.
#include "platform/db/Connection.h"

#include "platform/CodePage.h"
#include "platform/FileErrors.h"
#include "platform/FreshMemory.h"
#include "platform/db/JobTransaction.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace lv::db {

namespace {

// The numbers these failures have always been reported with.
constexpr int kErrNoCurrentRow = 3021;
using fileerrors::kFileNotFound;
using fileerrors::kPastEndOfFile;
constexpr int kErrWrongKind = 3421;

DbError noRow()
{
    return {kErrNoCurrentRow, u"Either BOF or EOF is True, or the current record has been deleted."_s};
}

// The row firstRowOf pinned, or no current row.
DbResult<RowColumn> pinnedRow(const DbResult<std::optional<RowColumn>>& row)
{
    if (!row.ok())
        return row.error();
    if (!*row)
        return noRow();
    return **row;
}

DbError wrongKind(const RowColumn& field)
{
    return {kErrWrongKind, u"A coluna %1.%2 não é de texto longo nem binária."_s.arg(field.table, field.column)};
}

// A failed write, read or open by its cause, as every file of the program
// reports it.
DbError fileError(const QFileDevice& file, int savedErrno)
{
    const fileerrors::FileFailure why = fileerrors::writeFailure(file, savedErrno);
    return {why.number, file.fileName() + u": "_s + why.cause + u"."_s};
}

DbError openError(const QFile& file, int savedErrno)
{
    if (!QFile::exists(file.fileName()))
        return {kFileNotFound, file.fileName() + u": "_s + file.errorString()};
    return fileError(file, savedErrno);
}

// Exactly so many bytes of the file, or why not: a file that comes to its
// end early was cut short while it was read.
DbResult<QByteArray> readPiece(QFile& file, qint64 wanted)
{
    errno = 0;
    QByteArray bytes = file.read(wanted);
    const int savedErrno = errno;
    if (bytes.size() == wanted)
        return bytes.isNull() ? QByteArray("") : bytes;
    if (file.error() != QFileDevice::NoError)
        return fileError(file, savedErrno);
    return DbError{kPastEndOfFile,
                   u"%1: o ficheiro terminou antes do esperado (lidos %2 de %3 bytes)."_s.arg(file.fileName())
                       .arg(bytes.size())
                       .arg(wanted)};
}

// The file a value goes to. It replaces the old file only once it is whole:
// written beside it (beside a link's target) and renamed over it. A path that
// names something other than a regular file (a device) cannot be replaced,
// and is written in place.
class FileOut {
public:
    explicit FileOut(const QString& name)
    {
        const QFileInfo info(name);
        if (info.exists() && !info.isFile() && !info.isDir())
            m_file = std::make_unique<QFile>(name);
        else
            m_file = std::make_unique<QSaveFile>(name);
    }

    // Unbuffered, so that a write fails with its cause at once.
    bool open() { return attempt([&] { return m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered); }); }
    bool write(const QByteArray& bytes)
    {
        m_written += bytes.size();
        return attempt([&] { return m_file->write(bytes) == bytes.size(); });
    }
    bool commit()
    {
        if (auto* save = qobject_cast<QSaveFile*>(m_file.get()))
            return attempt([&] { return save->commit(); });
        return attempt([&] {
            m_file->close();
            return m_file->error() == QFileDevice::NoError;
        });
    }
    qint64 written() const { return m_written; }
    const DbError& error() const { return m_error; }

private:
    template <class F>
    bool attempt(F step)
    {
        errno = 0;
        if (step())
            return true;
        m_error = fileError(*m_file, errno);
        return false;
    }

    std::unique_ptr<QFileDevice> m_file;
    qint64 m_written = 0;
    DbError m_error;
};

// The kind of a column, and whether it is one of SQL Server's max types,
// which take appends in place.
struct LongType {
    LongKind kind = LongKind::Other;
    bool max = false;
};

// The kind a declared type names. The embedded server keeps the declared
// text as written; SQL Server gives its type name and -1 as length for max.
LongType typeOf(QString type, int maxLength)
{
    type = type.trimmed().toLower();
    const bool isMax = maxLength == -1 || type.endsWith(u"(max)"_s);
    if (type == u"text"_s || type == u"longtext"_s || type == u"clob"_s)
        return {LongKind::Text, false};
    if (type.startsWith(u"varchar"_s) && isMax)
        return {LongKind::Text, true};
    if (type == u"ntext"_s)
        return {LongKind::UnicodeText, false};
    if (type.startsWith(u"nvarchar"_s) && isMax)
        return {LongKind::UnicodeText, true};
    if (type == u"image"_s || type == u"blob"_s)
        return {LongKind::Binary, false};
    if (type.startsWith(u"varbinary"_s) && isMax)
        return {LongKind::Binary, true};
    return {};
}

DbResult<LongType> describe(Connection& connection, const QString& table, const QString& column)
{
    if (!dialect::isPlainIdentifier(table) || !dialect::isPlainIdentifier(column))
        return DbError{-1, u"Um nome de tabela ou de coluna não é um identificador simples."_s};
    const Sql catalogue(u"select DATA_TYPE, CHARACTER_MAXIMUM_LENGTH from INFORMATION_SCHEMA.COLUMNS "
                        u"where TABLE_NAME=? and COLUMN_NAME=?"_s,
                        u"select type, 0 from pragma_table_info(?) where name=? collate nocase"_s);
    Recordset rs = connection.select(catalogue, {table, column});
    if (rs.failed() || !rs.isOpen())
        return rs.error().isError() ? rs.error() : connection.lastError();
    if (rs.eof())
        return DbError{-1, u"A coluna %1.%2 não existe."_s.arg(table, column)};
    const LongType type = typeOf(rs.value(0).toString(), rs.value(1).isNull() ? 0 : rs.value(1).toInt());
    rs.close();
    return type;
}

// The columns that pin a row, and whether their values may repeat.
struct RowKey {
    QStringList columns;
    bool mayRepeat = false;
};

constexpr int kIdentityKey = 2;  // the kind rowKeyCandidates gives an identity column

// The columns that pin a row of a SQL Server table: its primary key, else
// its first unique index, else its identity column, which may repeat (a
// reseed, an explicit insert). An index with a column that may be Null does
// not pin the row whose key is Null. Empty when the table has none.
DbResult<RowKey> rowKey(Connection& connection, const QString& table)
{
    Recordset rs = connection.select(dialect::rowKeyCandidates(), {table, table});
    if (rs.failed() || !rs.isOpen())
        return rs.error().isError() ? rs.error() : connection.lastError();
    RowKey chosen;
    std::optional<std::pair<int, int>> candidate;  // kind and index of the columns read
    bool usable = false;
    for (; !rs.eof(); rs.moveNext()) {
        const std::pair<int, int> index{rs.value(1).toInt(), rs.value(2).toInt()};
        if (index != candidate) {
            if (usable)
                break;
            candidate = index;
            chosen = {{}, index.first == kIdentityKey};
            usable = true;
        }
        chosen.columns << rs.value(0).toString();
        usable = usable && dialect::isPlainIdentifier(chosen.columns.last()) && !rs.value(3).toBool();
    }
    if (rs.failed())
        return rs.error();
    rs.close();
    if (!usable)
        chosen = {};
    return chosen;
}

// The name SQLite's row id answers to in a table: the one preferred (one of
// its names) when the table's own columns leave it free, else the first of its
// names that they leave free. A WITHOUT ROWID table has none, and neither has
// a table whose columns take all three.
DbResult<QString> rowIdName(Connection& connection, const QString& table, const QString& preferred = {})
{
    Recordset rs = connection.select(dialect::rowIdTakers(), {table, table, table});
    if (rs.failed() || !rs.isOpen())
        return rs.error().isError() ? rs.error() : connection.lastError();
    if (rs.eof())
        return DbError{-1, u"A tabela %1 não existe."_s.arg(table)};
    const bool withoutRowId = rs.value(0).toInt() != 0;
    QStringList taken;
    for (; !rs.eof(); rs.moveNext()) {
        if (!rs.value(1).isNull())
            taken << rs.value(1).toString();
    }
    if (rs.failed())
        return rs.error();
    rs.close();
    if (withoutRowId)
        return DbError{-1, u"A tabela %1 não tem número de registo (WITHOUT ROWID): nenhum registo se pode "
                           u"fixar."_s.arg(table)};
    if (!preferred.isEmpty() && !taken.contains(preferred, Qt::CaseInsensitive))
        return preferred;
    if (const QString name = dialect::freeRowIdName(taken); !name.isEmpty())
        return name;
    return DbError{-1, u"A tabela %1 tem colunas chamadas rowid, oid e _rowid_, que escondem o número de registo: "
                       u"nenhum registo se pode fixar."_s.arg(table)};
}

// The columns that pin a row of the table: on SQL Server its key (none for a
// table without one), on the embedded server SQLite's row id under its free name.
DbResult<RowKey> pinningKey(Connection& connection, const QString& table)
{
    if (connection.backend() == Backend::SqlServer)
        return rowKey(connection, table);
    const DbResult<QString> rowId = rowIdName(connection, table);
    if (!rowId.ok())
        return rowId.error();
    return RowKey{{*rowId}, false};
}

// The caller's condition and the key's together: a key that other rows
// share names the caller's row only.
QString pinnedCondition(const QString& condition, const QString& keyCondition)
{
    if (condition.trimmed().isEmpty())
        return keyCondition;
    return u"("_s + condition + u") and "_s + keyCondition;
}

bool isText(LongKind kind)
{
    return kind == LongKind::Text || kind == LongKind::UnicodeText;
}

// A SQL Server column's value as the max kind of its long kind.
QString asMaxKind(const QString& quotedColumn, LongKind kind)
{
    switch (kind) {
    case LongKind::Text:
        return u"cast("_s + quotedColumn + u" as varchar(max))"_s;
    case LongKind::UnicodeText:
        return u"cast("_s + quotedColumn + u" as nvarchar(max))"_s;
    case LongKind::Binary:
        return u"cast("_s + quotedColumn + u" as varbinary(max))"_s;
    case LongKind::Other:
        break;
    }
    return quotedColumn;
}

Sql whereClause(const RowColumn& field)
{
    if (field.condition.trimmed().isEmpty())
        return Sql(QString(), QString());
    const QString text = u" where "_s + field.condition;
    return Sql(text, text);
}

// The chunk of the value starting at a 1-based unit: substring on SQL Server,
// substr on the embedded server (bytes of a blob, characters of a text). SQL
// Server sends it as bytes: the ODBC driver reads a long text over 255 bytes
// as Null, but long binary data whole. Its substring of a text, ntext or
// image value is of a kind that holds 8,000 bytes at most: the value is taken
// as its max kind first.
Sql chunkSelect(const RowColumn& field, LongKind kind)
{
    const Sql name = dialect::quoteName(field.column);
    return Sql(u"select cast(substring("_s + asMaxKind(name.sqlServer, kind) + u",?,?) as varbinary(max)) from "_s,
               u"select substr("_s + name.embedded + u",?,?) from "_s)
           + dialect::quoteName(field.table) + whereClause(field);
}

// The stored length in bytes (SQL Server) or in bytes of a blob and
// characters of a text (the embedded server); Null for Null.
Sql lengthSelect(const RowColumn& field)
{
    const Sql name = dialect::quoteName(field.column);
    return Sql(u"select datalength("_s + name.sqlServer + u") from "_s,
               u"select length("_s + name.embedded + u") from "_s)
           + dialect::quoteName(field.table) + whereClause(field);
}

// An update of a row pinned by firstRowOf. The assignment's values come
// before the condition's.
Sql updateRow(const RowColumn& pinned, const Sql& assignment)
{
    return Sql(u"update "_s, u"update "_s) + dialect::quoteName(pinned.table) + Sql(u" set "_s, u" set "_s)
           + assignment + whereClause(pinned);
}

// How many rows a condition gives, counted up to two.
DbResult<qint64> rowsUpToTwo(Connection& connection, const RowColumn& field, bool held)
{
    Recordset rows = connection.select(dialect::rowsUpToTwo(field.table, whereClause(field).sqlServer, held),
                                       field.conditionParams);
    if (rows.failed() || !rows.isOpen())
        return rows.error().isError() ? rows.error() : connection.lastError();
    if (rows.eof() || !rows.value(0).isValid())
        return DbError{-1, u"Não foi possível contar os registos de %1."_s.arg(field.table)};
    const qint64 count = rows.value(0).toLongLong();
    rows.close();
    return count;
}

// The row a condition gives when it gives one only; none when it gives none,
// and many when it gives more; held as for dialect::firstRowKey.
DbResult<std::optional<RowColumn>> onlyRow(Connection& connection, const RowColumn& field, const DbError& many,
                                           bool held)
{
    const DbResult<qint64> count = rowsUpToTwo(connection, field, held);
    if (!count.ok())
        return count.error();
    if (*count > 1)
        return many;
    return *count == 0 ? std::optional<RowColumn>() : std::optional<RowColumn>(field);
}

// On the embedded server the pin's last value is the row's row id.
qint64 pinnedRowId(const RowColumn& pinned)
{
    return pinned.conditionParams.last().toLongLong();
}

// A value as the bytes of its file.
QByteArray fileBytes(const QVariant& value, LongKind kind)
{
    if (value.isNull())
        return {};
    return isText(kind) ? codepage::toBytes(value.toString()) : value.toByteArray();
}

// A piece of a file as the value bound for the column. Never a Qt null, which
// would store Null in place of an empty value.
QVariant columnValue(const QByteArray& bytes, LongKind kind)
{
    if (isText(kind)) {
        QString text = codepage::toText(bytes);
        return text.isNull() ? QVariant(QString(u""_s)) : QVariant(text);
    }
    return bytes.isNull() ? QVariant(QByteArray("")) : QVariant(bytes);
}

qsizetype unitCount(const QVariant& chunk, LongKind kind)
{
    return isText(kind) ? chunk.toString().size() : chunk.toByteArray().size();
}

DbError unreadable(const RowColumn& field)
{
    return {-1, u"O valor da coluna %1.%2 não pôde ser lido."_s.arg(field.table, field.column)};
}

DbError notBytes(const RowColumn& field)
{
    return {-1, u"A coluna %1.%2 não foi lida como bytes."_s.arg(field.table, field.column)};
}

// UTF-16 holds two bytes a character: an odd count is no text of the kind,
// and decoded it would shift every character after it.
DbError oddBytes(const RowColumn& field, qint64 bytes)
{
    return {-1, u"A coluna %1.%2 de texto Unicode deu um número ímpar de bytes (%3)."_s.arg(field.table, field.column)
                    .arg(bytes)};
}

DbError changedWhileStored(const QFile& file)
{
    return {-1, u"%1: o ficheiro mudou enquanto era gravado."_s.arg(file.fileName())};
}

DbError lengthMismatch(const RowColumn& field, qint64 written, qint64 stored)
{
    return {-1, u"A coluna %1.%2 tem %3 unidades e foram lidas %4."_s.arg(field.table, field.column)
                    .arg(stored)
                    .arg(written)};
}

// What a value stored in pieces may hold of SQLite's page cache. Below it
// SQLite keeps the value's dirty pages in memory until the commit: spilled to
// the log part way, they would be written there, read back and written again.
// Above it they spill, so a value of hundreds of MiB does not sit in memory
// whole.
constexpr qint64 kStoreCacheBytes = qint64{32} << 20;

} // namespace

// Bounds the dirty pages at which SQLite spills them to the log for one job,
// then sets the program's own value again. That value is SQLite's default,
// which the program never changes: spill once the cache is full (a spill size
// of one page defers to the cache size). What was set cannot be read back:
// SQLite answers the larger of the cache and spill sizes, and reads a number
// as on or off by its lowest byte. The bound is given in KiB, as a negative
// number.
class BoundedCacheSpill {
public:
    BoundedCacheSpill(Connection& connection, qint64 bytes) : m_connection(connection)
    {
        const QString bound = u"PRAGMA cache_spill=-%1"_s.arg(std::max<qint64>(1, bytes >> 10));
        m_bounded = m_connection.execute(Sql(bound, bound));
    }
    // A setting of the connection, not part of the transaction: set back on
    // the handle itself, also after SQLite ended the job's transaction and the
    // connection takes no statement until its caller ends it.
    ~BoundedCacheSpill()
    {
        if (!m_bounded)
            return;
        QSqlQuery programValue(m_connection.database());
        (void)programValue.exec(u"PRAGMA cache_spill=1"_s);
    }
    BoundedCacheSpill(const BoundedCacheSpill&) = delete;
    BoundedCacheSpill& operator=(const BoundedCacheSpill&) = delete;

private:
    Connection& m_connection;
    bool m_bounded = false;
};

DbResult<LongKind> Connection::longKind(const QString& table, const QString& column)
{
    const DbResult<LongType> type = describe(*this, table, column);
    if (!type.ok())
        return type.error();
    return type->kind;
}

Recordset Connection::selectTable(const QString& table, const Sql& rest, const QVariantList& params)
{
    if (!dialect::isPlainIdentifier(table))
        return Recordset(DbError{-1, u"Um nome de tabela ou de coluna não é um identificador simples."_s});
    return select(Sql(u"select * from "_s, u"select * from "_s) + dialect::quoteName(table) + rest, params);
}

DbResult<QStringList> Connection::rowKeyColumns(const QString& table)
{
    DbResult<RowKey> key = pinningKey(*this, table);
    if (!key.ok())
        return key.error();
    return key->columns;
}

DbResult<std::optional<RowColumn>> Connection::firstRowOf(const RowColumn& field)
{
    bool byCondition = false;
    return pinFirstRow(field, byCondition, false);
}

DbResult<std::optional<RowColumn>> Connection::pinFirstRow(const RowColumn& field, bool& byCondition, bool held)
{
    if (!dialect::isPlainIdentifier(field.table) || !dialect::isPlainIdentifier(field.column))
        return DbError{-1, u"Um nome de tabela ou de coluna não é um identificador simples."_s};
    const QString where = whereClause(field).sqlServer;
    DbResult<RowKey> chosen = pinningKey(*this, field.table);
    if (!chosen.ok())
        return chosen.error();
    const RowKey key = *std::move(chosen);
    // No key (on SQL Server): the condition itself, when it picks one row only.
    if (key.columns.isEmpty())
        return onlyRow(*this, field,
                       {-1, u"A tabela %1 não tem chave primária, índice único nem coluna de identidade, e a "
                            u"condição dá mais de um registo."_s.arg(field.table)},
                       held);
    Recordset rs = select(dialect::firstRowKey(field.table, key.columns, where, held), field.conditionParams);
    if (rs.failed() || !rs.isOpen())
        return rs.error().isError() ? rs.error() : m_lastError;
    if (rs.eof())
        return std::optional<RowColumn>();
    QVariantList values;
    for (qsizetype i = 0; i < key.columns.size(); ++i) {
        values << rs.value(int(i));
        if (!values.last().isValid() || values.last().isNull())
            return unreadable({field.table, key.columns.at(i), {}, {}});
    }
    rs.close();
    const Sql keyText = dialect::rowKeyCondition(key.columns);
    const QString keyCondition = m_backend == Backend::SqlServer ? keyText.sqlServer : keyText.embedded;
    const RowColumn byKey{field.table, field.column, keyCondition, values};
    if (!key.mayRepeat)
        return std::optional<RowColumn>(byKey);
    // An identity value that other rows share: the caller's condition tells
    // its row from theirs, or none when its rows share it too.
    const DbResult<qint64> sharing = rowsUpToTwo(*this, byKey, held);
    if (!sharing.ok())
        return sharing.error();
    if (*sharing <= 1)
        return std::optional<RowColumn>(byKey);
    byCondition = true;
    return onlyRow(*this,
                   {field.table, field.column, pinnedCondition(field.condition, keyCondition),
                    field.conditionParams + values},
                   {-1, u"A coluna de identidade %1 da tabela %2 repete-se nos registos que a condição dá: nenhum "
                        u"deles foi lido nem alterado."_s.arg(key.columns.first(), field.table)},
                   held);
}

DbResult<void> Connection::storeInFirstRow(const RowColumn& field, const QVariant& value)
{
    if (m_backend == Backend::Embedded)
        return storeByRowId(field, value);
    // Pinned inside the store's transaction, so the row counted is the row
    // written; the driver's row count of the update may be a trigger's.
    JobTransaction one(*this);
    if (!one.begun())
        return m_lastError;
    const auto undo = [&](DbError error) -> DbResult<void> {
        one.rollback();
        return error;
    };
    // Held, so that no other session deletes or changes the row before it is written.
    bool byCondition = false;
    const DbResult<RowColumn> row = pinnedRow(pinFirstRow(field, byCondition, true));
    if (!row.ok())
        return undo(row.error());
    if (DbResult<void> set = storeInRow(*row, value); !set.ok())
        return undo(set.error());
    if (!one.commit())
        return m_lastError;
    return {};
}

DbResult<void> Connection::storeByRowId(const RowColumn& field, const QVariant& value)
{
    if (!dialect::isPlainIdentifier(field.table) || !dialect::isPlainIdentifier(field.column))
        return DbError{-1, u"Um nome de tabela ou de coluna não é um identificador simples."_s};
    const QString where = whereClause(field).embedded;
    int changed = 0;
    const auto update = [&](const QString& rowId) {
        QVariantList params{value, field.table, rowId};
        params += field.conditionParams;
        return execute(dialect::firstRowUpdate(field.table, field.column, rowId, where), params, &changed);
    };
    // Almost no table has a column of its own named _rowid_, and the update
    // writes nothing in one that has: the catalogue is asked only when it
    // wrote nothing, for a name the table leaves free, and that is tried once.
    const QString likely = u"_rowid_"_s;
    bool ran = update(likely);
    if (ran && changed > 0)
        return {};
    if (!takesStatements())
        return m_lastError;
    DbResult<QString> rowId = DbError{};
    keepingError([&] { rowId = rowIdName(*this, field.table, likely); });
    if (!rowId.ok()) {
        fail(rowId.error());
        return m_lastError;
    }
    if (*rowId != likely) {
        ran = update(*rowId);
        if (ran && changed > 0)
            return {};
    }
    // The name was the row id's: no row gave it, or the update failed itself.
    if (!ran)
        return m_lastError;
    return noRow();
}

DbResult<void> Connection::storeInRow(const RowColumn& pinned, const QVariant& value)
{
    QVariantList params{value};
    params += pinned.conditionParams;
    if (!execute(updateRow(pinned, dialect::quoteName(pinned.column) + Sql(u"=?"_s, u"=?"_s)), params))
        return m_lastError;
    return {};
}

DbResult<void> Connection::blobToFile(const RowColumn& field, const QString& fileName, qint32 fieldSize,
                                      qint32 threshold)
{
    const DbResult<LongKind> kind = longKind(field.table, field.column);
    if (!kind.ok())
        return kind.error();
    if (*kind == LongKind::Other)
        return wrongKind(field);
    const DbResult<RowColumn> row = pinnedRow(firstRowOf(field));
    if (!row.ok())
        return row.error();
    const RowColumn& pinned = *row;

    if (m_backend == Backend::Embedded && (fieldSize == -1 || fieldSize > threshold))
        return readEmbeddedInChunks(pinned, *kind, fieldSize, fileName);

    // SQL Server sends every kind as bytes; the embedded server a text as text.
    const bool asBytes = m_backend == Backend::SqlServer || *kind == LongKind::Binary;
    const bool wide = m_backend == Backend::SqlServer && *kind == LongKind::UnicodeText;
    QStringDecoder utf16(QStringConverter::Utf16LE);  // a character may be split between two pieces
    const auto units = [&](const QVariant& piece) -> qsizetype {
        if (m_backend == Backend::SqlServer)
            return piece.toByteArray().size() / (wide ? 2 : 1);
        return unitCount(piece, *kind);
    };

    // Reads one value of the pinned row. A value the driver could not read is
    // not Null and not the end of the data, and a value sent as bytes is bytes.
    const auto read = [&](const Sql& text, QVariantList params, bool value) -> DbResult<QVariant> {
        params += pinned.conditionParams;
        Recordset rs = select(text, params);
        if (rs.failed() || !rs.isOpen())
            return rs.error().isError() ? rs.error() : m_lastError;
        if (rs.eof())
            return noRow();
        QVariant v = rs.value(0);
        rs.close();
        if (!v.isValid())
            return unreadable(field);
        if (value && asBytes && !v.isNull() && v.typeId() != QMetaType::QByteArray)
            return notBytes(field);
        if (value && wide && v.toByteArray().size() % 2 != 0)
            return oddBytes(field, v.toByteArray().size());
        return v;
    };

    // The stored length, which the file must match; it also makes sure the
    // row is there before anything is written.
    const DbResult<QVariant> length = read(lengthSelect(pinned), {}, false);
    if (!length.ok())
        return length.error();
    qint64 expected = length->isNull() ? 0 : length->toLongLong();
    if (wide && expected % 2 != 0)
        return oddBytes(field, expected);
    if (wide)
        expected /= 2;  // two bytes a character

    const Sql chunk = chunkSelect(pinned, *kind);
    const bool inChunks = fieldSize == -1 || fieldSize > threshold;
    // Whole: the value itself, or on SQL Server one chunk of the stored length.
    Sql first = chunk;
    QVariantList firstParams;
    if (inChunks)
        firstParams = {1, fieldSize == -1 ? kBlobChunk : std::min(kBlobChunk, fieldSize)};
    else if (m_backend == Backend::SqlServer)
        firstParams = {1, expected};
    else
        first = Sql(u"select "_s, u"select "_s) + dialect::quoteName(pinned.column) + Sql(u" from "_s, u" from "_s)
                + dialect::quoteName(pinned.table) + whereClause(pinned);
    DbResult<QVariant> firstPiece = read(first, firstParams, true);
    if (!firstPiece.ok())
        return firstPiece.error();

    FileOut file(fileName);
    if (!file.open())
        return file.error();
    const auto write = [&](const QVariant& value) {
        if (m_backend == Backend::Embedded)
            return file.write(fileBytes(value, *kind));
        if (value.isNull())
            return true;
        return file.write(wide ? codepage::toBytes(utf16.decode(value.toByteArray())) : value.toByteArray());
    };

    if (!inChunks) {
        if (!write(*firstPiece))
            return file.error();
    } else if (fieldSize == -1) {
        // Unknown size: until a chunk comes back Null, empty or short.
        QVariant piece = *firstPiece;
        for (qint64 offset = 1;; offset += kBlobChunk) {
            if (piece.isNull() || units(piece) == 0)
                break;
            if (!write(piece))
                return file.error();
            if (units(piece) != kBlobChunk)
                break;
            DbResult<QVariant> next = read(chunk, {offset + kBlobChunk, kBlobChunk}, true);
            if (!next.ok())
                return next.error();
            piece = *next;
        }
    } else {
        // Known size: exactly that many units; a shorter value is an error.
        QVariant piece = *firstPiece;
        for (qint64 offset = 0; offset != fieldSize;) {
            const qint64 wanted = std::min<qint64>(kBlobChunk, fieldSize - offset);
            if (offset > 0) {
                DbResult<QVariant> next = read(chunk, {offset + 1, wanted}, true);
                if (!next.ok())
                    return next.error();
                piece = *next;
            }
            if (piece.isNull() || units(piece) != wanted)
                return DbError{-1, u"A coluna %1.%2 tem menos de %3 unidades."_s.arg(field.table, field.column)
                                       .arg(fieldSize)};
            if (!write(piece))
                return file.error();
            offset += wanted;
        }
    }
    // The old file stays unless the new one holds exactly the stored value.
    if (file.written() != expected)
        return lengthMismatch(field, file.written(), expected);
    if (!file.commit())
        return file.error();
    return {};
}

DbResult<void> Connection::fileToBlob(const QString& fileName, const RowColumn& field, qint32 threshold)
{
    const DbResult<LongType> type = describe(*this, field.table, field.column);
    if (!type.ok())
        return type.error();
    const LongKind kind = type->kind;
    if (kind == LongKind::Other)
        return wrongKind(field);

    QFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return openError(file, errno);
    const qint64 length = file.size();

    // Whole, in one bound statement: up to the threshold, and on SQL Server
    // for the old long types, which take no appends in place.
    if (length <= threshold || (m_backend == Backend::SqlServer && !type->max)) {
        const DbResult<QByteArray> bytes = readPiece(file, length);
        if (!bytes.ok())
            return bytes.error();
        return storeInFirstRow(field, columnValue(*bytes, kind));
    }

    // In chunks, in one transaction, so a failure part way leaves the stored
    // value as it was.
    if (m_backend == Backend::Embedded)
        return storeEmbeddedInChunks(file, field, kind);
    // The first chunk replaces the value; the next ones are written at its end
    // in place, so no chunk rewrites what is already stored.
    JobTransaction pieces(*this);
    if (!pieces.begun())
        return m_lastError;
    const auto undo = [&](DbError error) -> DbResult<void> {
        pieces.rollback();
        return error;
    };
    // Every piece goes to the one row pinned and held here.
    bool byCondition = false;
    const DbResult<RowColumn> row = pinnedRow(pinFirstRow(field, byCondition, true));
    if (!row.ok())
        return undo(row.error());
    const RowColumn& pinned = *row;
    const Sql append = updateRow(pinned, dialect::quoteName(pinned.column) + Sql(u".WRITE(?,NULL,NULL)"_s, QString()));
    for (qint64 offset = 0; offset < length;) {
        const DbResult<QByteArray> bytes = readPiece(file, std::min<qint64>(kBlobChunk, length - offset));
        if (!bytes.ok())
            return undo(bytes.error());
        if (offset == 0) {
            if (DbResult<void> set = storeInRow(pinned, columnValue(*bytes, kind)); !set.ok())
                return undo(set.error());
        } else {
            QVariantList params{columnValue(*bytes, kind)};
            params += pinned.conditionParams;
            if (!execute(append, params))
                return undo(m_lastError);
        }
        offset += bytes->size();
    }
    // A file grown since its size was taken would be stored in part.
    if (!file.read(1).isEmpty())
        return undo(changedWhileStored(file));
    // A pin that holds the caller's condition names no row once a piece made
    // the condition false: the pieces after it were written nowhere.
    if (byCondition) {
        const DbError lostRow{-1, u"O registo de %1 deixou de satisfazer a condição durante a gravação de %2; nada "
                                  u"foi gravado."_s.arg(pinned.table, pinned.column)};
        const DbResult<std::optional<RowColumn>> still = onlyRow(*this, pinned, lostRow, false);
        if (!still.ok())
            return undo(still.error());
        if (!*still)
            return undo(lostRow);
    }
    if (!pieces.commit())
        return m_lastError;
    return {};
}

DbResult<void> Connection::readEmbeddedInChunks(const RowColumn& field, LongKind kind, qint32 fieldSize,
                                                const QString& fileName)
{
    // SQLite would load the whole value for every chunk taken from it: the
    // bytes are read in place instead. Text is held as UTF-8 and decoded as it
    // comes, a character split between two pieces included.
    const qint64 rowid = pinnedRowId(field);
    bool null = false;
    qint64 storedLength = 0;  // bytes of a blob, characters of a text
    {
        Recordset rs = select(Sql(u"select typeof("_s, u"select typeof("_s) + dialect::quoteName(field.column)
                                  + Sql(u"), length("_s, u"), length("_s) + dialect::quoteName(field.column)
                                  + Sql(u") from "_s, u") from "_s) + dialect::quoteName(field.table)
                                  + whereClause(field),
                              field.conditionParams);
        if (rs.failed() || !rs.isOpen())
            return rs.error().isError() ? rs.error() : m_lastError;
        if (rs.eof())
            return noRow();
        null = rs.value(0).toString() == u"null"_s;
        storedLength = rs.value(1).toLongLong();
    }
    const DbError tooShort{-1, u"A coluna %1.%2 tem menos de %3 unidades."_s.arg(field.table, field.column)
                                   .arg(fieldSize)};
    if (null && fieldSize > 0)
        return tooShort;

    FileOut file(fileName);
    if (!file.open())
        return file.error();
    QStringDecoder utf8(QStringConverter::Utf8);
    qint64 units = 0;  // written so far: bytes, or characters of a text
    // The reads are a statement of this connection. SQLite ends the
    // transaction at hand for a read error when the value is closed: it is
    // closed inside the call, before the connection asks whether the
    // transaction is still there.
    const DbError read = null ? DbError{} : callOnHandle([&] {
        SqliteBlob blob(database(), field.table, field.column, rowid, false);
        for (qint64 offset = 0;
             blob.error().isEmpty() && offset < blob.size() && (fieldSize == -1 || units < fieldSize);) {
            const QByteArray piece = blob.read(offset, kBlobChunk);
            if (piece.isEmpty())
                break;
            offset += piece.size();
            QByteArray bytes = isText(kind) ? codepage::toBytes(utf8.decode(piece)) : piece;
            if (fieldSize != -1)
                bytes.truncate(std::min<qint64>(bytes.size(), fieldSize - units));
            units += bytes.size();
            if (!file.write(bytes))
                break;
        }
        return blob.failure();
    });
    if (read.isError())
        return read;
    if (file.error().isError())
        return file.error();
    if (fieldSize != -1 && units < fieldSize)
        return tooShort;
    if (units != storedLength)
        return lengthMismatch(field, units, storedLength);
    if (!file.commit())
        return file.error();
    return {};
}

DbResult<void> Connection::storeEmbeddedInChunks(QFile& file, const RowColumn& field, LongKind kind)
{
    // SQLite would copy the whole value for every chunk added to it: the value
    // is made at its full size instead and its bytes written in place. Text
    // is stored as UTF-8, so its size is counted first.
    const qint64 length = file.size();
    qint64 total = length;
    if (isText(kind)) {
        total = 0;
        for (qint64 offset = 0; offset < length;) {
            const DbResult<QByteArray> bytes = readPiece(file, std::min<qint64>(kBlobChunk, length - offset));
            if (!bytes.ok())
                return bytes.error();
            total += codepage::toText(*bytes).toUtf8().size();
            offset += bytes->size();
        }
    }

    const Sql column = dialect::quoteName(field.column);
    // Declared first, so that the memory goes back once the pages are freed.
    const memory::LargeJob job(static_cast<std::size_t>(total));
    const BoundedCacheSpill cacheBound(*this, kStoreCacheBytes);
    // The row is pinned under the write lock: the value made and written in
    // place is the pinned row's.
    JobTransaction pieces(*this, true);
    if (!pieces.begun())
        return m_lastError;
    const auto undo = [&](DbError error) -> DbResult<void> {
        pieces.rollback();
        return error;
    };
    const DbResult<RowColumn> row = pinnedRow(firstRowOf(field));
    if (!row.ok())
        return undo(row.error());
    const RowColumn& pinned = *row;
    const qint64 rowid = pinnedRowId(pinned);
    if (!execute(updateRow(pinned, column + Sql(u"=zeroblob(?)"_s, u"=zeroblob(?)"_s)),
                 QVariantList{total} + pinned.conditionParams))
        return undo(m_lastError);
    {
        SqliteBlob blob(database(), field.table, field.column, rowid, true);
        if (!blob.error().isEmpty())
            return undo({-1, blob.error()});
        if (!file.seek(0))
            return undo(fileError(file, errno));
        // A file rewritten or grown since it was counted would leave the
        // value's end unwritten, not fit in it, or be stored in part.
        qint64 written = 0;
        for (qint64 offset = 0; offset < length;) {
            const DbResult<QByteArray> bytes = readPiece(file, std::min<qint64>(kBlobChunk, length - offset));
            if (!bytes.ok())
                return undo(bytes.error());
            const QByteArray stored = isText(kind) ? codepage::toText(*bytes).toUtf8() : *bytes;
            if (written + stored.size() > total)
                return undo(changedWhileStored(file));
            if (!blob.write(written, stored))
                return undo({-1, blob.error()});
            offset += bytes->size();
            written += stored.size();
        }
        if (written != total || !file.read(1).isEmpty())
            return undo(changedWhileStored(file));
    }
    if (isText(kind)
        && !execute(
            updateRow(pinned, column + Sql(u"=CAST("_s, u"=CAST("_s) + column + Sql(u" AS TEXT)"_s, u" AS TEXT)"_s)),
            pinned.conditionParams))
        return undo(m_lastError);
    if (!pieces.commit())
        return m_lastError;
    return {};
}

} // namespace lv::db
