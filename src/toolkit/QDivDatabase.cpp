// The database services of QDiv: statement texts, one-field reads, long
// columns to and from files.
#include "toolkit/QDiv.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "toolkit/Money.h"
#include "toolkit/RaisedError.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// Truth values as the 16-bit -1 / 0 the tables hold; money as exact decimal
// text, which both backends convert into their money columns.
void toBindable(QVariantList& values)
{
    for (QVariant& v : values) {
        if (v.typeId() == QMetaType::Bool)
            v = QVariant::fromValue<qint16>(v.toBool() ? -1 : 0);
        else if (v.metaType() == QMetaType::fromType<lv::Money>())
            v = v.value<lv::Money>().toString();
    }
}

bool plainNames(const QString& table, const QStringList& fields)
{
    return lv::db::dialect::isPlainIdentifier(table) && !fields.isEmpty()
           && std::all_of(fields.begin(), fields.end(),
                          [](const QString& f) { return lv::db::dialect::isPlainIdentifier(f); });
}

lv::db::Sql text(const QString& same)
{
    return {same, same};
}

[[noreturn]] void raise(const lv::db::DbError& error)
{
    throw lv::RaisedError(error.number, error.description);
}

} // namespace

lv::db::Sql QDiv::InsertSQL(const QString& Tabela, const QStringList& ACampos, QVariantList& AValores) const
{
    toBindable(AValores);
    const QString table = Tabela.trimmed();
    if (!plainNames(table, ACampos))
        return text(QString());
    lv::db::Sql sql = text(u"INSERT INTO "_s) + lv::db::dialect::quoteName(table) + text(u" ("_s);
    for (qsizetype i = 0; i < ACampos.size(); ++i) {
        if (i > 0)
            sql += text(u","_s);
        sql += lv::db::dialect::quoteName(ACampos.at(i));
    }
    QStringList markers;
    for (qsizetype i = 0; i < AValores.size(); ++i)
        markers << u"?"_s;
    return sql + text(u") VALUES ("_s + markers.join(u',') + u")"_s);
}

lv::db::Sql QDiv::UpdateSQL(const QString& Tabela, const QStringList& ACampos, QVariantList& AValores,
                            const QString& sWhere) const
{
    toBindable(AValores);
    if (!plainNames(Tabela, ACampos))
        return text(QString());
    lv::db::Sql sql = text(u"UPDATE "_s) + lv::db::dialect::quoteName(Tabela) + text(u" SET "_s);
    for (qsizetype i = 0; i < ACampos.size(); ++i) {
        if (i > 0)
            sql += text(u","_s);
        sql += lv::db::dialect::quoteName(ACampos.at(i)) + text(u"=?"_s);
    }
    return sql + text(u" "_s + sWhere);
}

QVariant QDiv::GetFieldValue(lv::db::Connection& ConnTEMP, const lv::db::Sql& strSQL, const QString& strField,
                             const QVariantList& params) const
{
    const QVariant null(QMetaType::fromType<std::nullptr_t>());
    letEventsRun();
    lv::db::Recordset rs = ConnTEMP.select(strSQL, params);
    if (!rs.isOpen() || rs.failed())
        return null;
    if (rs.eof())
        return {};
    if (!rs.hasField(strField))
        return null;
    QVariant value = rs.value(strField);
    rs.close();
    return value;
}

void QDiv::BlobToFile(lv::db::Connection& conn, const lv::db::RowColumn& fld, const QString& FName,
                      qint32 FieldSize, qint32 Threshold) const
{
    if (const lv::db::DbResult<void> r = conn.blobToFile(fld, FName, FieldSize, Threshold); !r.ok())
        raise(r.error());
}

void QDiv::FileToBlob(const QString& FName, lv::db::Connection& conn, const lv::db::RowColumn& fld,
                      qint32 Threshold) const
{
    if (const lv::db::DbResult<void> r = conn.fileToBlob(FName, fld, Threshold); !r.ok())
        raise(r.error());
}

void QDiv::DeleteTempFile(const QString& FileName) const
{
    if (FileName.isEmpty())
        return;
    const QFileInfo info(FileName);
    // A link goes itself, even when it points nowhere; its target is not
    // touched (a mode change would follow the link).
    if (info.isSymLink()) {
        if (!info.isDir())
            QFile::remove(FileName);
        return;
    }
    if (!info.isFile())
        return;
    if (QFile::remove(FileName))
        return;
    // Read-only files go too, as they always did, where the system asks for
    // it; a file that still cannot go keeps its mode.
    // The *User flags say what this process may do, not the mode: setting
    // them back would add the owner's write for the superuser.
    const QFileDevice::Permissions mode = info.permissions()
                                          & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    if (mode & QFileDevice::WriteOwner)
        return;
    if (QFile::setPermissions(FileName, mode | QFileDevice::WriteOwner) && !QFile::remove(FileName))
        QFile::setPermissions(FileName, mode);
}
