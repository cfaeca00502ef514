// Long text and binary columns to and from files, on both backends: read
// and stored whole or in chunks, the stored bytes decoded to a file's and
// back, and the bound on what a store in pieces holds of SQLite's cache. The
// row they take is pinned in RowPin.cpp, their kinds read in TableCatalogue.cpp.
#include "platform/db/Connection.h"

#include "platform/CodePage.h"
#include "platform/FileErrors.h"
#include "platform/FreshMemory.h"
#include "platform/db/JobTransaction.h"
#include "platform/db/LongColumnInternals.h"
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
using fileerrors::kFileNotFound;
using fileerrors::kPastEndOfFile;
constexpr int kErrWrongKind = 3421;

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
           + dialect::quoteName(field.table) + detail::whereClause(field);
}

// The stored length in bytes (SQL Server) or in bytes of a blob and
// characters of a text (the embedded server); Null for Null.
Sql lengthSelect(const RowColumn& field)
{
    const Sql name = dialect::quoteName(field.column);
    return Sql(u"select datalength("_s + name.sqlServer + u") from "_s,
               u"select length("_s + name.embedded + u") from "_s)
           + dialect::quoteName(field.table) + detail::whereClause(field);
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

Recordset Connection::selectTable(const QString& table, const Sql& rest, const QVariantList& params)
{
    if (!dialect::isPlainIdentifier(table))
        return Recordset(DbError{-1, u"Um nome de tabela ou de coluna não é um identificador simples."_s});
    return select(Sql(u"select * from "_s, u"select * from "_s) + dialect::quoteName(table) + rest, params);
}

DbResult<void> Connection::blobToFile(const RowColumn& field, const QString& fileName, qint32 fieldSize,
                                      qint32 threshold)
{
    const DbResult<LongKind> kind = longKind(field.table, field.column);
    if (!kind.ok())
        return kind.error();
    if (*kind == LongKind::Other)
        return wrongKind(field);
    // Read in place, its row pinned by the read itself.
    if (m_backend == Backend::Embedded && (fieldSize == -1 || fieldSize > threshold))
        return readEmbeddedInChunks(field, *kind, fieldSize, fileName);
    const DbResult<RowColumn> row = detail::pinnedRow(firstRowOf(field));
    if (!row.ok())
        return row.error();
    const RowColumn& pinned = *row;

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
            return detail::noRow();
        QVariant v = rs.value(0);
        rs.close();
        if (!v.isValid())
            return detail::unreadable(field);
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
                + dialect::quoteName(pinned.table) + detail::whereClause(pinned);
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
    const DbResult<detail::LongType> type = detail::describe(*this, field.table, field.column);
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
    const DbResult<RowColumn> row = detail::pinnedRow(pinFirstRow(field, byCondition, true));
    if (!row.ok())
        return undo(row.error());
    const RowColumn& pinned = *row;
    const Sql append =
        detail::updateRow(pinned, dialect::quoteName(pinned.column) + Sql(u".WRITE(?,NULL,NULL)"_s, QString()));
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
        const DbResult<std::optional<RowColumn>> still = detail::onlyRow(*this, pinned, lostRow, false);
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
    const DbResult<detail::InPlaceRow> row = pinInPlace(field);
    if (!row.ok())
        return row.error();
    const bool null = row->null;
    const qint64 storedLength = row->length;  // bytes of a blob, characters of a text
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
        SqliteBlob blob(database(), row->schema, field.table, field.column, row->rowId, false);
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
    const DbResult<RowColumn> row = detail::pinnedRow(firstRowOf(field));
    if (!row.ok())
        return undo(row.error());
    const RowColumn& pinned = *row;
    const qint64 rowid = detail::pinnedRowId(pinned);
    const DbResult<QString> schema = detail::schemaOf(*this, field.table);
    if (!schema.ok())
        return undo(schema.error());
    if (!execute(detail::updateRow(pinned, column + Sql(u"=zeroblob(?)"_s, u"=zeroblob(?)"_s)),
                 QVariantList{total} + pinned.conditionParams))
        return undo(m_lastError);
    {
        SqliteBlob blob(database(), *schema, field.table, field.column, rowid, true);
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
        && !execute(detail::updateRow(pinned, column + Sql(u"=CAST("_s, u"=CAST("_s) + column
                                                  + Sql(u" AS TEXT)"_s, u" AS TEXT)"_s)),
                    pinned.conditionParams))
        return undo(m_lastError);
    if (!pieces.commit())
        return m_lastError;
    return {};
}

} // namespace lv::db
