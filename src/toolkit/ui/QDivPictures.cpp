// The picture members of QDiv: they fill an image control, so they live in
// the window library.
#include "toolkit/QDiv.h"

#include "platform/FileErrors.h"
#include "platform/MessageSink.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

// Both names are written into the select text, so each must pass the dialect's plain-identifier
// check; on failure the members below stop before touching the database.
bool plainNames(const QString& table, const QString& field)
{
    return lv::db::dialect::isPlainIdentifier(table) && lv::db::dialect::isPlainIdentifier(field);
}

// A blank or whitespace-only condition gives no where clause; otherwise, for example, "id = ?"
// becomes " where id = ?".
QString whereText(const QString& sqlWHERE)
{
    return sqlWHERE.trimmed().isEmpty() ? QString() : u" where "_s + sqlWHERE;
}

// The box shows the description, a carriage return and then the number, with only an OK button.
void showFailure(const QString& description, int number)
{
    lv::msgBox(description + u"\r"_s + QString::number(number), lv::MsgIcon::None, lv::MsgButtons::Ok);
}

} // namespace

// Returns an empty QVariant on every path; the picture goes into the label. firstRowOf first pins
// the row for the condition, then the select reads the field with the pinned condition and
// parameters.
QVariant QDiv::GetImagemFromTable(QLabel& ctrlPicture, lv::db::Connection& ConnDB, const QString& strTable,
                                  const QString& strField, const QString& sqlWHERE,
                                  const QVariantList& whereParams) const
{
    if (!plainNames(strTable, strField))
        return {};
    const lv::HourglassGuard hourglass;
    // The row AddImagemToTable stores to for the same condition.
    const lv::db::DbResult<std::optional<lv::db::RowColumn>> row =
        ConnDB.firstRowOf({strTable, strField, sqlWHERE.trimmed().isEmpty() ? QString() : sqlWHERE, whereParams});
    // A database error returns early and leaves the label's picture as it was.
    if (!row.ok())
        return {};
    // No matching row clears the label.
    if (!*row) {
        ctrlPicture.clear();
        return {};
    }
    const lv::db::RowColumn& pinned = **row;
    const lv::db::Sql select = lv::db::Sql(u"select "_s, u"select "_s) + lv::db::dialect::quoteName(strField)
                               + lv::db::Sql(u" from "_s, u" from "_s) + lv::db::dialect::quoteName(strTable)
                               + lv::db::Sql(whereText(pinned.condition), whereText(pinned.condition));
    lv::db::Recordset rs = ConnDB.select(select, pinned.conditionParams);
    if (!rs.isOpen() || rs.failed())
        return {};
    if (rs.eof()) {
        ctrlPicture.clear();
        return {};
    }
    // Bytes that do not load as a picture also leave the label's previous picture in place.
    const QByteArray bytes = rs.value(0).toByteArray();
    rs.close();
    QPixmap picture;
    if (picture.loadFromData(bytes))
        ctrlPicture.setPixmap(picture);
    return {};
}

// Returns false on every path; each failure is reported in a message box, not through the result.
bool QDiv::AddImagemToTable(const QString& strImgFilePath, QLabel& ctrlPicture, lv::db::Connection& ConnDB,
                            const QString& strTable, const QString& strField, const QString& sqlWHERE,
                            const QVariantList& whereParams) const
{
    if (!plainNames(strTable, strField)) {
        showFailure(u"Um nome de tabela ou de coluna não é um identificador simples."_s, -1);
        return false;
    }
    // With an empty path, these two zero bytes are stored and the label keeps its picture.
    QByteArray bytes(2, '\0');
    if (!strImgFilePath.isEmpty()) {
        QFile file(strImgFilePath);
        // The number shown depends on whether the file exists: an access error if it does,
        // not-found otherwise.
        if (!file.open(QIODevice::ReadOnly)) {
            showFailure(file.errorString(),
                        QFile::exists(strImgFilePath) ? lv::fileerrors::kFileAccess : lv::fileerrors::kFileNotFound);
            return false;
        }
        bytes = file.readAll();
        // An empty read is replaced by an empty but non-null array.
        if (bytes.isNull())
            bytes = QByteArray("");
        QPixmap picture;
        // The file must load as a picture before anything is stored.
        if (!picture.loadFromData(bytes)) {
            showFailure(u"Imagem inválida: "_s + strImgFilePath, 481);
            return false;
        }
        // The label is updated before the store, so a store that fails still leaves the new
        // picture shown.
        ctrlPicture.setPixmap(picture);
    }
    // The first row the condition gives, as GetImagemFromTable reads it.
    const lv::db::RowColumn field{strTable, strField, sqlWHERE.trimmed().isEmpty() ? QString() : sqlWHERE,
                                  whereParams};
    if (const lv::db::DbResult<void> stored = ConnDB.storeInFirstRow(field, bytes); !stored.ok())
        showFailure(stored.error().description, stored.error().number);
    return false;
}
