#include "erp_rules/PelkErp.h"

#include "erp_rules/Catalogue.h"
#include "erp_rules/MenuProgress.h"
#include "erp_rules/RowNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "toolkit/RaisedError.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace lv {

namespace {

enum class Blank { Text, Zero, Leave };

// What a Null of a column type becomes: the empty text, 0, or (dates,
// binary data and anything else) Null still, so no value is invented.
Blank blankOf(const QString& typeName)
{
    const QString t = typeName.toLower().section(u' ', 0, 0).section(u'(', 0, 0);
    static const QSet<QString> text = {u"char"_s, u"varchar"_s, u"nchar"_s, u"nvarchar"_s, u"text"_s,
                                       u"ntext"_s, u"sysname"_s, u"clob"_s};
    static const QSet<QString> numbers = {u"int"_s,     u"integer"_s, u"smallint"_s,   u"tinyint"_s,
                                          u"bigint"_s,  u"numeric"_s, u"decimal"_s,    u"money"_s,
                                          u"smallmoney"_s, u"float"_s, u"real"_s, u"double"_s, u"bit"_s};
    if (text.contains(t))
        return Blank::Text;
    if (numbers.contains(t))
        return Blank::Zero;
    return Blank::Leave;
}

// An empty text that binds as '' (a null QString binds as Null).
QString emptyText()
{
    return QStringLiteral("");
}

struct Cleaning {
    QVariant key;
    db::ColumnValues values;
};

} // namespace

QVariant PelkErp::LimpaCamposNulos(db::Connection& Coneccao, const QString& strTabela, qint32 lngNumRegisto,
                                   const db::SqlFragment& strSQL_AND) const
{
    db::Sql condition{QString(), QString()};
    QVariantList values;
    if (lngNumRegisto != 0) {
        condition = db::Sql(u" where Numregisto=?"_s, u" where Numregisto=?"_s);
        values << lngNumRegisto;
    } else if (!strSQL_AND.isBlank()) {
        condition = db::Sql(u" where Numregisto>0 "_s, u" where Numregisto>0 "_s) + strSQL_AND.sql;
        values = strSQL_AND.values;
    }
    if (!Coneccao.isOpen())
        return {};

    QString counted;
    const qint32 total = ContaRegistos_lng(strTabela, counted, strSQL_AND, &Coneccao);
    const MenuProgress& bar = menuProgress();
    if (bar.prgMenu)
        bar.prgMenu(true, total);

    // Every step that fails is passed over; the bar is hidden at the end.
    QList<Cleaning> rows;
    QString keyColumn;
    if (db::dialect::isPlainIdentifier(strTabela)) {
        QHash<QString, Blank> blanks;
        try {
            for (const catalogue::Column& c : catalogue::columnsOf(Coneccao, strTabela)) {
                const QString upper = c.name.toUpper();
                if (rownumbers::isRowNumberName(upper)) {
                    if (keyColumn.isEmpty() || upper == u"NUMREGISTO"_s)
                        keyColumn = c.name;
                } else if (upper != u"CONFPASSA"_s && db::dialect::isPlainIdentifier(c.name)) {
                    blanks.insert(upper, blankOf(c.typeName));
                }
            }
        } catch (const RaisedError&) {
            blanks.clear();
        }
        // Read first, write after: a server connection holds one open result.
        db::Recordset rs = Coneccao.select(db::Sql(u"Select * from "_s, u"Select * from "_s)
                                               + db::dialect::quoteName(strTabela) + condition,
                                           values);
        for (; !keyColumn.isEmpty() && rs.isOpen() && !rs.eof(); rs.moveNext()) {
            Cleaning row{rs.value(keyColumn), {}};
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const Blank blank = blanks.value(rs.fieldName(i).toUpper(), Blank::Leave);
                if (blank != Blank::Leave && rs.value(i).isNull())
                    row.values.append({rs.fieldName(i), blank == Blank::Text ? QVariant(emptyText()) : QVariant(0)});
            }
            rows << row;
        }
    }
    for (const Cleaning& row : rows) {
        if (bar.prgMenu_Value)
            bar.prgMenu_Value();
        if (!row.values.isEmpty())
            Coneccao.updateRows(strTabela, row.values, keyColumn + u"=?"_s, {row.key});
    }
    if (bar.prgMenu)
        bar.prgMenu(false, 0);
    return {};
}

namespace {
MenuProgress& installedMenuProgress()
{
    static MenuProgress progress;
    return progress;
}
} // namespace

void setMenuProgress(MenuProgress progress)
{
    installedMenuProgress() = std::move(progress);
}

const MenuProgress& menuProgress()
{
    return installedMenuProgress();
}

} // namespace lv
