#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QVariant>

// Builds an XML document element by element. Like the document object it
// stands for, it refuses what XML 1.0 cannot hold (Qt's DOM would take it):
// a second root, a name that is no XML name, characters outside XML 1.0.
// Every member passes its failures over; the document stays as it was.
class clsMSXML {
public:
    clsMSXML();

    // A new element named Tag, appended to ParentElement or, without one, to
    // the document as its root. A document that has a root refuses another:
    // the element is returned unattached. A given Value becomes its text; a
    // text that XML refuses is stored with a blank for each refused character
    // (and then every "§" also becomes a blank). A null value sets no text.
    QDomElement AddElement(const QString& Tag, const QVariant& Value = QVariant(),
                           const QDomElement& ParentElement = QDomElement());
    // Sets the attribute; a refused name or value sets nothing. Always null.
    QDomAttr SetAttribute(const QString& Name, const QVariant& Value, QDomElement Element);
    // The whole document as XML text, no indentation, closed by CR LF.
    QString XML() const;
    // Writes XML() as UTF-8; a file that cannot be written is passed over.
    void Save(const QString& FileName) const;

    const QDomDocument& objXML() const { return m_doc; }

private:
    QDomDocument m_doc;
};

namespace lv::xml {

// Code points XML 1.0 allows in text: tab, LF, CR, U+0020-U+D7FF,
// U+E000-U+FFFD and U+10000-U+10FFFF.
bool isXmlChar(char32_t c);
// True when every character of the text is one (a lone surrogate is not).
bool isXmlText(const QString& text);
// A name every XML reader takes for an element or attribute: XML 1.0's
// classic name characters (no "µ", "º", "ſ" or "Ƕ", nothing outside the
// basic plane) and no ":" (the document declares no namespace).
bool isXmlName(const QString& name);
// The text a value is stored as: the value whole when XML takes it, else
// each refused character as a blank, and then every "§" as a blank too.
QString storedText(const QString& value);
// The variant read as text, as the document sees it (truth values as
// "True" / "False", money as its plain decimal text).
QString variantText(const QVariant& value);

} // namespace lv::xml
