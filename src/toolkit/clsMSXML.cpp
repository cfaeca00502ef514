#include "toolkit/clsMSXML.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lv::xml {

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

bool isXmlName(const QString& name)
{
    if (name.isEmpty())
        return false;
    const auto startChar = [](QChar c) { return c.isLetter() || c == u'_' || c == u':'; };
    if (!startChar(name.front()))
        return false;
    for (QChar c : name) {
        if (!(startChar(c) || c.isDigit() || c == u'-' || c == u'.' || c == QChar(0xB7) || c.isMark()))
            return false;
    }
    return true;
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

} // namespace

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
