// Long text and binary columns to and from files, on both backends.
#include "platform/db/Connection.h"

#include "platform/CodePage.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace lv::db {

namespace {

// The numbers these failures have always been reported with.
constexpr int kErrNoCurrentRow = 3021;
constexpr int kErrFileNotFound = 53;
constexpr int kErrFileAccess = 75;
constexpr int kErrWrongKind = 3421;

DbError noRow()
{
    return {kErrNoCurrentRow, u"Either BOF or EOF is True, or the current record has been deleted."_s};
}

DbError wrongKind(const RowColumn& field)
{
    return {kErrWrongKind, u"A coluna %1.%2 não é de texto longo nem binária."_s.arg(field.table, field.column)};
}

DbError fileError(const QFileDevice& file)
{
    const int number = file.error() == QFileDevice::OpenError && !QFile::exists(file.fileName()) ? kErrFileNotFound
                                                                                                   : kErrFileAccess;
    return {number, file.fileName() + u": "_s + file.errorString()};
}

// The kind a declared type names. The embedded server keeps the declared
// text as written; SQL Server gives its type name and -1 as length for max.
LongKind kindOfType(QString type, int maxLength)
{
    type = type.trimmed().toLower();
    const bool isMax = maxLength == -1 || type.endsWith(u"(max)"_s);
    if (type == u"text"_s || type == u"longtext"_s || type == u"clob"_s || (type.startsWith(u"varchar"_s) && isMax))
        return LongKind::Text;
    if (type == u"ntext"_s || (type.startsWith(u"nvarchar"_s) && isMax))
        return LongKind::UnicodeText;
    if (type == u"image"_s || type == u"blob"_s || (type.startsWith(u"varbinary"_s) && isMax))
        return LongKind::Binary;
    return LongKind::Other;
}

bool isText(LongKind kind)
{
    return kind == LongKind::Text || kind == LongKind::UnicodeText;
}

Sql whereClause(const RowColumn& field)
{
    if (field.condition.trimmed().isEmpty())
        return Sql(QString(), QString());
    const QString text = u" where "_s + field.condition;
    return Sql(text, text);
}

// The chunk of the value starting at a 1-based unit: substring on SQL Server,
// substr on the embedded server (bytes of a blob, characters of a text).
Sql chunkSelect(const RowColumn& field)
{
    const Sql name = dialect::quoteName(field.column);
    return Sql(u"select substring("_s + name.sqlServer + u",?,?) from "_s,
               u"select substr("_s + name.embedded + u",?,?) from "_s)
           + dialect::quoteName(field.table) + whereClause(field);
}

// Appending to the value. SQL Server adds only to the max types, so the old
// long types are cast to them first; SQLite's || gives text, cast back to a blob.
Sql appendUpdate(const RowColumn& field, LongKind kind)
{
    const Sql name = dialect::quoteName(field.column);
    const QString maxType = kind == LongKind::Binary ? u"varbinary(max)"_s
                            : kind == LongKind::Text ? u"varchar(max)"_s
                                                     : u"nvarchar(max)"_s;
    const QString embeddedValue = kind == LongKind::Binary ? u"CAST("_s + name.embedded + u" || ? AS BLOB)"_s
                                                           : name.embedded + u" || ?"_s;
    return Sql(u"update "_s, u"update "_s) + dialect::quoteName(field.table)
           + Sql(u" set "_s + name.sqlServer + u"=CAST("_s + name.sqlServer + u" AS "_s + maxType + u")+?"_s,
                 u" set "_s + name.embedded + u"="_s + embeddedValue)
           + whereClause(field);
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

} // namespace

DbResult<LongKind> Connection::longKind(const QString& table, const QString& column)
{
    if (!dialect::isPlainIdentifier(table) || !dialect::isPlainIdentifier(column))
        return DbError{-1, u"A table or column name is not a plain identifier."_s};
    const Sql catalogue(u"select DATA_TYPE, CHARACTER_MAXIMUM_LENGTH from INFORMATION_SCHEMA.COLUMNS "
                        u"where TABLE_NAME=? and COLUMN_NAME=?"_s,
                        u"select type, 0 from pragma_table_info(?) where name=? collate nocase"_s);
    Recordset rs = select(catalogue, {table, column});
    if (rs.failed() || !rs.isOpen())
        return rs.error().isError() ? rs.error() : m_lastError;
    if (rs.eof())
        return DbError{-1, u"A coluna %1.%2 não existe."_s.arg(table, column)};
    const LongKind kind = kindOfType(rs.value(0).toString(), rs.value(1).isNull() ? 0 : rs.value(1).toInt());
    rs.close();
    return kind;
}

DbResult<void> Connection::blobToFile(const RowColumn& field, const QString& fileName, qint32 fieldSize,
                                      qint32 threshold)
{
    const DbResult<LongKind> kind = longKind(field.table, field.column);
    if (!kind.ok())
        return kind.error();
    if (*kind == LongKind::Other)
        return wrongKind(field);

    // Reads the value, or a chunk of units from a 1-based start, of the first row.
    const auto read = [&](const Sql& text, QVariantList params) -> DbResult<QVariant> {
        params += field.conditionParams;
        Recordset rs = select(text, params);
        if (rs.failed() || !rs.isOpen())
            return rs.error().isError() ? rs.error() : m_lastError;
        if (rs.eof())
            return noRow();
        QVariant value = rs.value(0);
        rs.close();
        return value;
    };

    if (m_backend == Backend::Embedded && (fieldSize == -1 || fieldSize > threshold))
        return readEmbeddedInChunks(field, *kind, fieldSize, fileName);

    // Before anything is written: the row must be there.
    const Sql whole = Sql(u"select "_s, u"select "_s) + dialect::quoteName(field.column) + Sql(u" from "_s, u" from "_s)
                      + dialect::quoteName(field.table) + whereClause(field);
    const Sql chunk = chunkSelect(field);
    const bool inChunks = fieldSize == -1 || fieldSize > threshold;
    DbResult<QVariant> first = read(inChunks ? chunk : whole,
                                    inChunks ? QVariantList{1, fieldSize == -1 ? kBlobChunk
                                                                               : std::min(kBlobChunk, fieldSize)}
                                             : QVariantList{});
    if (!first.ok())
        return first.error();

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fileError(file);
    const auto write = [&](const QVariant& value) {
        const QByteArray bytes = fileBytes(value, *kind);
        return file.write(bytes) == bytes.size();
    };

    if (!inChunks) {
        if (!write(*first))
            return fileError(file);
    } else if (fieldSize == -1) {
        // Unknown size: until a chunk comes back Null, empty or short.
        QVariant piece = *first;
        for (qint64 offset = 1;; offset += kBlobChunk) {
            if (piece.isNull() || unitCount(piece, *kind) == 0)
                break;
            if (!write(piece))
                return fileError(file);
            if (unitCount(piece, *kind) != kBlobChunk)
                break;
            DbResult<QVariant> next = read(chunk, {offset + kBlobChunk, kBlobChunk});
            if (!next.ok())
                return next.error();
            piece = *next;
        }
    } else {
        // Known size: exactly that many units; a shorter value is an error.
        QVariant piece = *first;
        for (qint64 offset = 0; offset != fieldSize;) {
            const qint64 wanted = std::min<qint64>(kBlobChunk, fieldSize - offset);
            if (offset > 0) {
                DbResult<QVariant> next = read(chunk, {offset + 1, wanted});
                if (!next.ok())
                    return next.error();
                piece = *next;
            }
            if (piece.isNull() || unitCount(piece, *kind) != wanted)
                return DbError{-1, u"A coluna %1.%2 tem menos de %3 unidades."_s.arg(field.table, field.column)
                                       .arg(fieldSize)};
            if (!write(piece))
                return fileError(file);
            offset += wanted;
        }
    }
    if (!file.commit())
        return fileError(file);
    return {};
}

DbResult<void> Connection::fileToBlob(const QString& fileName, const RowColumn& field, qint32 threshold)
{
    const DbResult<LongKind> kind = longKind(field.table, field.column);
    if (!kind.ok())
        return kind.error();
    if (*kind == LongKind::Other)
        return wrongKind(field);

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fileError(file);
    const qint64 length = file.size();

    const auto store = [&](const QVariant& value) -> DbResult<void> {
        int rows = 0;
        if (!updateRows(field.table, {{field.column, value}}, field.condition, field.conditionParams, &rows))
            return m_lastError;
        if (rows == 0)
            return noRow();
        return {};
    };

    if (length <= threshold) {
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return fileError(file);
        return store(columnValue(bytes, *kind));
    }

    // In chunks, in one transaction, so a failure part way leaves the stored
    // value as it was.
    if (m_backend == Backend::Embedded)
        return storeEmbeddedInChunks(file, field, *kind);
    // The first chunk replaces the value, the next ones add to it.
    if (!beginTransaction())
        return m_lastError;
    const Sql append = appendUpdate(field, *kind);
    const auto undo = [&](DbError error) -> DbResult<void> {
        rollback();
        return error;
    };
    for (qint64 offset = 0; offset < length;) {
        const QByteArray bytes = file.read(std::min<qint64>(kBlobChunk, length - offset));
        if (bytes.isEmpty())
            return undo(fileError(file));
        if (offset == 0) {
            if (DbResult<void> set = store(columnValue(bytes, *kind)); !set.ok())
                return undo(set.error());
        } else {
            QVariantList params{columnValue(bytes, *kind)};
            params += field.conditionParams;
            if (!execute(append, params))
                return undo(m_lastError);
        }
        offset += bytes.size();
    }
    if (!commit())
        return m_lastError;
    return {};
}

DbResult<void> Connection::readEmbeddedInChunks(const RowColumn& field, LongKind kind, qint32 fieldSize,
                                                const QString& fileName)
{
    // SQLite would load the whole value for every chunk taken from it: the
    // bytes are read in place instead. Text is held as UTF-8 and decoded as it
    // comes, a character split between two pieces included.
    qint64 rowid = 0;
    bool null = false;
    {
        Recordset rs = select(Sql(u"select rowid, typeof("_s, u"select rowid, typeof("_s)
                                  + dialect::quoteName(field.column) + Sql(u") from "_s, u") from "_s)
                                  + dialect::quoteName(field.table) + whereClause(field),
                              field.conditionParams);
        if (rs.failed() || !rs.isOpen())
            return rs.error().isError() ? rs.error() : m_lastError;
        if (rs.eof())
            return noRow();
        rowid = rs.value(0).toLongLong();
        null = rs.value(1).toString() == u"null"_s;
    }
    const DbError tooShort{-1, u"A coluna %1.%2 tem menos de %3 unidades."_s.arg(field.table, field.column)
                                   .arg(fieldSize)};
    if (null && fieldSize > 0)
        return tooShort;

    std::optional<SqliteBlob> blob;
    if (!null) {
        blob.emplace(database(), field.table, field.column, rowid, false);
        if (!blob->error().isEmpty())
            return DbError{-1, blob->error()};
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fileError(file);
    QStringDecoder utf8(QStringConverter::Utf8);
    qint64 units = 0;  // written so far: bytes, or characters of a text
    for (qint64 offset = 0; blob && offset < blob->size() && (fieldSize == -1 || units < fieldSize);) {
        const QByteArray piece = blob->read(offset, kBlobChunk);
        if (piece.isEmpty())
            return DbError{-1, blob->error()};
        offset += piece.size();
        QByteArray bytes = isText(kind) ? codepage::toBytes(utf8.decode(piece)) : piece;
        if (fieldSize != -1)
            bytes.truncate(std::min<qint64>(bytes.size(), fieldSize - units));
        units += bytes.size();
        if (file.write(bytes) != bytes.size())
            return fileError(file);
    }
    if (fieldSize != -1 && units < fieldSize)
        return tooShort;
    if (!file.commit())
        return fileError(file);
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
            const QByteArray bytes = file.read(std::min<qint64>(kBlobChunk, length - offset));
            if (bytes.isEmpty())
                return fileError(file);
            total += codepage::toText(bytes).toUtf8().size();
            offset += bytes.size();
        }
    }

    const Sql table = dialect::quoteName(field.table);
    const Sql column = dialect::quoteName(field.column);
    QList<qint64> rowids;
    {
        Recordset rs = select(Sql(u"select rowid from "_s, u"select rowid from "_s) + table + whereClause(field),
                              field.conditionParams);
        if (rs.failed() || !rs.isOpen())
            return rs.error().isError() ? rs.error() : m_lastError;
        for (; !rs.eof(); rs.moveNext())
            rowids << rs.value(0).toLongLong();
    }
    if (rowids.isEmpty())
        return noRow();

    if (!beginTransaction())
        return m_lastError;
    const auto undo = [&](DbError error) -> DbResult<void> {
        rollback();
        return error;
    };
    const Sql update = Sql(u"update "_s, u"update "_s) + table + Sql(u" set "_s, u" set "_s) + column;
    const Sql byRowid(u" where rowid=?"_s, u" where rowid=?"_s);
    for (const qint64 rowid : rowids) {
        if (!execute(update + Sql(u"=zeroblob(?)"_s, u"=zeroblob(?)"_s) + byRowid, {total, rowid}))
            return undo(m_lastError);
        {
            SqliteBlob blob(database(), field.table, field.column, rowid, true);
            if (!blob.error().isEmpty())
                return undo({-1, blob.error()});
            if (!file.seek(0))
                return undo(fileError(file));
            for (qint64 offset = 0, written = 0; offset < length;) {
                const QByteArray bytes = file.read(std::min<qint64>(kBlobChunk, length - offset));
                if (bytes.isEmpty())
                    return undo(fileError(file));
                const QByteArray stored = isText(kind) ? codepage::toText(bytes).toUtf8() : bytes;
                if (!blob.write(written, stored))
                    return undo({-1, blob.error()});
                offset += bytes.size();
                written += stored.size();
            }
        }
        if (isText(kind)
            && !execute(update + Sql(u"=CAST("_s, u"=CAST("_s) + column + Sql(u" AS TEXT)"_s, u" AS TEXT)"_s)
                            + byRowid,
                        {rowid}))
            return undo(m_lastError);
    }
    if (!commit())
        return m_lastError;
    return {};
}

} // namespace lv::db
