#include "erp_rules/PelkErp.h"

#include "erp_rules/Catalogue.h"
#include "erp_rules/RowNumbers.h"
#include "platform/FileErrors.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/Recordset.h"
#include "toolkit/Decimal.h"
#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace lv {

namespace {

// The namespaces of the rowset persistence format, which its readers expect.
constexpr auto kSchemaNs = u"uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
constexpr auto kDataTypeNs = u"uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
constexpr auto kRowsetNs = u"urn:schemas-microsoft-com:rowset";
constexpr auto kRowNs = u"#RowsetSchema";

enum class Kind { Text, Whole, Number, Money, Boolean, Float, DateTime, Binary };

struct FieldType {
    Kind kind = Kind::Text;
    QString dtType;       // dt:type
    QString dbType;       // rs:dbtype, when the format names one
    QString maxLength;
    QString precision;
    QString scale;
    bool fixedLength = false;
    bool isLong = false;
};

FieldType fieldTypeOf(const catalogue::Column& c)
{
    QString t = c.typeName.toLower();
    t = t.section(u' ', 0, 0).section(u'(', 0, 0);  // "numeric() identity" -> "numeric"
    FieldType f;
    if (t == u"char"_s || t == u"varchar"_s)
        f = {Kind::Text, u"string"_s, u"str"_s, c.precision, {}, {}, t == u"char"_s, false};
    else if (t == u"nchar"_s || t == u"nvarchar"_s)
        f = {Kind::Text, u"string"_s, {}, c.precision, {}, {}, t == u"nchar"_s, false};
    else if (t == u"text"_s)
        f = {Kind::Text, u"string"_s, u"str"_s, u"2147483647"_s, {}, {}, false, true};
    else if (t == u"ntext"_s)
        f = {Kind::Text, u"string"_s, {}, u"1073741823"_s, {}, {}, false, true};
    else if (t == u"int"_s || t == u"integer"_s)
        f = {Kind::Whole, u"int"_s, {}, u"4"_s, u"10"_s, {}, true, false};
    else if (t == u"smallint"_s)
        f = {Kind::Whole, u"i2"_s, {}, u"2"_s, u"5"_s, {}, true, false};
    else if (t == u"tinyint"_s)
        f = {Kind::Whole, u"ui1"_s, {}, u"1"_s, u"3"_s, {}, true, false};
    else if (t == u"bigint"_s)
        f = {Kind::Whole, u"i8"_s, {}, u"8"_s, u"19"_s, {}, true, false};
    else if (t == u"bit"_s)
        f = {Kind::Boolean, u"boolean"_s, {}, u"2"_s, {}, {}, true, false};
    else if (t == u"numeric"_s || t == u"decimal"_s)
        f = {Kind::Number, u"number"_s, u"numeric"_s, u"19"_s, c.precision, c.scaleKnown ? c.scale : u"0"_s, true, false};
    else if (t == u"money"_s || t == u"smallmoney"_s)
        f = {Kind::Money, u"i8"_s, u"currency"_s, u"8"_s, u"19"_s, {}, true, false};
    else if (t == u"float"_s || t == u"real"_s || t == u"double"_s)
        f = {Kind::Float, u"float"_s, {}, u"8"_s, u"15"_s, {}, true, false};
    else if (t == u"datetime"_s || t == u"smalldatetime"_s || t == u"date"_s)
        f = {Kind::DateTime, u"dateTime"_s, u"variantdate"_s, u"16"_s, {}, {}, true, false};
    else if (t == u"image"_s || t == u"varbinary"_s || t == u"binary"_s || t == u"blob"_s)
        f = {Kind::Binary, u"bin.hex"_s, {}, t == u"image"_s || t == u"blob"_s ? u"2147483647"_s : c.precision, {}, {},
             t == u"binary"_s, t == u"image"_s || t == u"blob"_s};
    else
        f = {Kind::Text, u"string"_s, {}, c.precision, {}, {}, false, false};
    return f;
}

// A double as the format's readers take a float: its 15-digit text, the form
// every number of the embedded server is written in, where that reads back
// as the same double ("0.1", "25000000000"); otherwise the shortest text that
// does, laid out as the 15-digit form is: with an exponent below 1e-4 and
// from 1e15 ("0.30000000000000004", "1.7976931348623157e+308", which the
// 15 digits rounded up to infinity).
QString doubleText(double value)
{
    const QString fifteen = QString::number(value, 'g', 15);
    if (!std::isfinite(value) || fifteen.toDouble() == value)
        return fifteen;
    char digits[32];
    std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
    const char* at = std::find(digits, end.ptr, 'e') + 1;
    if (*at == '+')
        ++at;
    int exponent = 0;
    std::from_chars(at, end.ptr, exponent);
    if (exponent >= -4 && exponent < 15)
        end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return QString::fromLatin1(digits, end.ptr - digits);
}

// A SQL Server real comes as its float's shortest text, in exponent form when
// that is shorter ("2.5e+10"): written as a double is, which reads back as
// the same float. Any other text (one stored in a real column of the
// embedded server) is written as stored.
QString realText(const QString& text)
{
    static const QRegularExpression floatForm(u"^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"_s);
    if (!floatForm.match(text).hasMatch())
        return text;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? doubleText(value) : text;
}

// A value as the format writes it: numbers with ".", dates "yyyy-mm-ddThh:mm:ss",
// bytes in hex.
QString valueText(const QVariant& v, Kind kind)
{
    switch (kind) {
    case Kind::Boolean:
        return v.toBool() ? u"True"_s : u"False"_s;
    case Kind::DateTime: {
        QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            dt = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        return dt.isValid() ? dt.toString(u"yyyy-MM-ddTHH:mm:ss"_s) : v.toString();
    }
    case Kind::Binary:
        return QString::fromLatin1(v.toByteArray().toHex());
    case Kind::Whole:
    case Kind::Number:
    case Kind::Money:
    case Kind::Float:
        break;
    case Kind::Text:
        return v.toString();
    }
    if (v.metaType().id() == QMetaType::Double)
        return doubleText(v.toDouble());
    if (v.metaType().id() != QMetaType::QString)
        return v.toString();
    // SQL Server's decimals come as their exact text: every digit, in the
    // form a double of the embedded server is written ("12.5" for 12.5000).
    // Any other text in a number column is written as stored.
    if (kind == Kind::Number || kind == Kind::Money) {
        const std::optional<Decimal> plain = decimal::readPlain(v.toString());
        return plain ? decimal::writePlain(*plain) : v.toString();
    }
    return kind == Kind::Float ? realText(v.toString()) : v.toString();
}

} // namespace

bool PelkErp::XML_Exportar_Tabelas_bln(const QString& strNomeTabela, const QString& strCaminhoDestino) const
{
    // The name becomes part of a path: it must stay one file in the folder.
    if (!db::dialect::isPlainIdentifier(strNomeTabela) || strNomeTabela.contains(u"..") || strNomeTabela.contains(u'/')
        || strNomeTabela.contains(u'\\'))
        return false;
    const QString path = QDir(strCaminhoDestino).filePath(strNomeTabela + u".xml"_s);
    if (QFileInfo(path).isDir() || (QFile::exists(path) && !QFile::remove(path)))
        return false;

    try {
        db::Connection& connection = gConnLocal();
        const QList<catalogue::Column> columns = catalogue::columnsOf(connection, strNomeTabela);
        // Long columns come whole, under their names.
        db::Recordset rs = connection.selectTable(
            strNomeTabela, db::Sql(u" With (NoLock) order by NumRegisto"_s, u" order by NumRegisto"_s));
        if (!rs.isOpen() || rs.eof())
            return false;

        // The fields as the select gives them, typed by the catalogue.
        QList<FieldType> types;
        QList<bool> nullable;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString name = rs.fieldName(i);
            if (!db::dialect::isPlainIdentifier(name))
                return false;  // not an XML attribute name
            catalogue::Column c{name, u"varchar"_s, {}, {}, false, true};
            for (const catalogue::Column& known : columns) {
                if (known.name.compare(name, Qt::CaseInsensitive) == 0)
                    c = known;
            }
            types << fieldTypeOf(c);
            nullable << c.nullable;
        }

        // Buffered for the writer's many small pieces: the flush before the
        // commit is checked.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QXmlStreamWriter xml(&file);
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(-1);
        xml.writeNamespace(QString::fromUtf16(kSchemaNs), u"s"_s);
        xml.writeNamespace(QString::fromUtf16(kDataTypeNs), u"dt"_s);
        xml.writeNamespace(QString::fromUtf16(kRowsetNs), u"rs"_s);
        xml.writeNamespace(QString::fromUtf16(kRowNs), u"z"_s);
        const QString s = QString::fromUtf16(kSchemaNs);
        const QString dt = QString::fromUtf16(kDataTypeNs);
        const QString r = QString::fromUtf16(kRowsetNs);
        xml.writeStartElement(u"xml"_s);
        xml.writeStartElement(s, u"Schema"_s);
        xml.writeAttribute(u"id"_s, u"RowsetSchema"_s);
        xml.writeStartElement(s, u"ElementType"_s);
        xml.writeAttribute(u"name"_s, u"row"_s);
        xml.writeAttribute(u"content"_s, u"eltOnly"_s);
        xml.writeAttribute(r, u"updatable"_s, u"true"_s);
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString name = rs.fieldName(i);
            const FieldType& f = types[i];
            const bool key = rownumbers::isRowNumberName(name);
            xml.writeStartElement(s, u"AttributeType"_s);
            xml.writeAttribute(u"name"_s, name);
            xml.writeAttribute(r, u"number"_s, QString::number(i + 1));
            if (nullable[i] && !key)
                xml.writeAttribute(r, u"nullable"_s, u"true"_s);
            xml.writeAttribute(r, u"writeunknown"_s, u"true"_s);
            xml.writeAttribute(r, u"basetable"_s, strNomeTabela);
            xml.writeAttribute(r, u"basecolumn"_s, name);
            if (key) {
                xml.writeAttribute(r, u"keycolumn"_s, u"true"_s);
                xml.writeAttribute(r, u"autoincrement"_s, u"true"_s);
            }
            xml.writeStartElement(s, u"datatype"_s);
            xml.writeAttribute(dt, u"type"_s, f.dtType);
            if (!f.dbType.isEmpty())
                xml.writeAttribute(r, u"dbtype"_s, f.dbType);
            if (!f.maxLength.isEmpty())
                xml.writeAttribute(dt, u"maxLength"_s, f.maxLength);
            if (!f.scale.isEmpty())
                xml.writeAttribute(r, u"scale"_s, f.scale);
            if (!f.precision.isEmpty())
                xml.writeAttribute(r, u"precision"_s, f.precision);
            if (f.fixedLength)
                xml.writeAttribute(r, u"fixedlength"_s, u"true"_s);
            if (f.isLong)
                xml.writeAttribute(r, u"long"_s, u"true"_s);
            if (!nullable[i] || key)
                xml.writeAttribute(r, u"maybenull"_s, u"false"_s);
            xml.writeEndElement();  // datatype
            xml.writeEndElement();  // AttributeType
        }
        xml.writeEmptyElement(s, u"extends"_s);
        xml.writeAttribute(u"type"_s, u"rs:rowbase"_s);
        xml.writeEndElement();  // ElementType
        xml.writeEndElement();  // Schema

        xml.writeStartElement(r, u"data"_s);
        for (; !rs.eof(); rs.moveNext()) {
            xml.writeEmptyElement(QString::fromUtf16(kRowNs), u"row"_s);
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.exactValue(i);
                if (!v.isValid())
                    return false;  // unreadable, not Null: the file is dropped
                if (!v.isNull())
                    xml.writeAttribute(rs.fieldName(i), valueText(v, types[i].kind));
            }
        }
        // A read cut short must not leave a file that passes for the whole table.
        if (rs.failed())
            return false;
        xml.writeEndElement();  // data
        xml.writeEndElement();  // xml
        xml.writeEndDocument();
        rs.close();
        return !xml.hasError() && fileerrors::commitFlushed(file);
    } catch (const RaisedError&) {
        return false;
    }
}

} // namespace lv
