#include "toolkit/clsMSXML.h"

#include "toolkit/Money.h"

#include <QFile>

#include <algorithm>
#include <iterator>
#include <utility>

using namespace Qt::StringLiterals;

namespace lv::xml {

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

namespace {

// The code points of a text; a lone surrogate stays itself (toUcs4 would
// make it U+FFFD, which XML takes).
QList<char32_t> codePoints(const QString& text)
{
    QList<char32_t> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out << QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else {
            out << c.unicode();
        }
    }
    return out;
}

bool inNameStartRanges(char32_t c)
{
    static constexpr std::pair<char32_t, char32_t> ranges[] = {
        {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x2FF},    {0x370, 0x37D},   {0x37F, 0x1FFF},  {0x200C, 0x200D},
        {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
    };
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [c](const auto& r) { return c >= r.first && c <= r.second; });
}

// XML's name characters without ":" (a prefix would need a namespace that
// the document never declares); outside ASCII only the letters, marks and
// digits among them, so that every reader takes the name ("µ" and "º" are
// letters, but no name characters).
bool nameStartChar(char32_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    return inNameStartRanges(c) && QChar::isLetter(c);
}

bool nameChar(char32_t c)
{
    if (c < 0x80)
        return nameStartChar(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    if (c == 0xB7 || c == 0x203F || c == 0x2040)
        return true;
    return (inNameStartRanges(c) || (c >= 0x300 && c <= 0x36F))
           && (QChar::isLetter(c) || QChar::isMark(c) || QChar::isDigit(c));
}

} // namespace

bool isXmlName(const QString& name)
{
    const QList<char32_t> codes = codePoints(name);
    return !codes.isEmpty() && nameStartChar(codes.front()) && std::all_of(codes.begin(), codes.end(), nameChar);
}

bool isXmlText(const QString& text)
{
    const QList<char32_t> codes = codePoints(text);
    return std::all_of(codes.begin(), codes.end(), isXmlChar);
}

QString storedText(const QString& value)
{
    if (isXmlText(value))
        return value;
    const QList<char32_t> codes = codePoints(value);
    // Refused: character by character, a placeholder for each refused one,
    // then every placeholder (and any "§" of the value itself) a blank.
    QString text;
    for (const char32_t c : codes) {
        if (isXmlChar(c))
            text += QString::fromUcs4(&c, 1);
        else
            text += u'§';
    }
    text.replace(u'§', u' ');
    return text;
}

QString variantText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? u"True"_s : u"False"_s;
    // Qt has no text for the money type: its plain decimal text.
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toString();
    return value.toString();
}

} // namespace lv::xml

clsMSXML::clsMSXML() = default;

QDomElement clsMSXML::AddElement(const QString& Tag, const QVariant& Value, const QDomElement& ParentElement)
{
    if (!lv::xml::isXmlName(Tag))
        return {};
    QDomElement element = m_doc.createElement(Tag);
    if (ParentElement.isNull()) {
        if (m_doc.documentElement().isNull())
            m_doc.appendChild(element);
    } else if (ParentElement.ownerDocument() == m_doc) {
        QDomElement parent = ParentElement;
        parent.appendChild(element);
    }
    if (Value.isValid() && !Value.isNull())
        element.appendChild(m_doc.createTextNode(lv::xml::storedText(lv::xml::variantText(Value))));
    return element;
}

QDomAttr clsMSXML::SetAttribute(const QString& Name, const QVariant& Value, QDomElement Element)
{
    if (Element.isNull() || !lv::xml::isXmlName(Name))
        return {};
    const QString text = Value.isNull() ? QString() : lv::xml::variantText(Value);
    if (lv::xml::isXmlText(text))
        Element.setAttribute(Name, text);
    return {};
}

QString clsMSXML::XML() const
{
    QString text = m_doc.toString(-1);
    if (!text.isEmpty())
        text += u"\r\n"_s;
    return text;
}

void clsMSXML::Save(const QString& FileName) const
{
    QFile file(FileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(XML().toUtf8());
}
