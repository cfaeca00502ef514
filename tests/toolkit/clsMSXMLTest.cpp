/*
 * Checks how clsMSXML builds a DOM document: AddElement makes the root when given no parent and a
 * child otherwise, SetAttribute adds attributes, XML() serialises the tree and Save writes it to a
 * file. The tests feed it awkward input, such as a second root, empty and null values, control
 * characters, surrogates, names outside the strict XML name set and Money values. They then parse
 * the output again with QDomDocument or QXmlStreamReader to prove that what was written reads
 * back. Each test builds its own clsMSXML, so no state passes between them.
 */
#include "toolkit/clsMSXML.h"

#include "TempDir.h"
#include "toolkit/Money.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(clsMSXML, BuildsRootAndChildrenAndRefusesASecondRoot)
{
    clsMSXML xml;
    QDomElement clientes = xml.AddElement(u"Clientes"_s);
    QDomElement cliente = xml.AddElement(u"Cliente"_s, u"ABC"_s, clientes);
    // SetAttribute is called for its effect on cliente; the element it returns is null, yet the
    // attribute still shows up in the XML below.
    EXPECT_TRUE(xml.SetAttribute(u"Codigo"_s, 12, cliente).isNull()) << "the result is always none";
    // A QVariant with no type and one holding a null QString both write an empty element, <Vazio/>
    // and <Nulo/>, with no text node.
    xml.AddElement(u"Vazio"_s, QVariant(), clientes);
    xml.AddElement(u"Nulo"_s, QVariant(QMetaType::fromType<QString>()), clientes);
    // A bool is written as True, capitalised, as the expected XML shows.
    xml.AddElement(u"Activo"_s, true, clientes);

    // With no parent, AddElement tries to make a root; since the document already has Clientes,
    // the new element stays detached.
    const QDomElement second = xml.AddElement(u"Fornecedores"_s, u"x"_s);
    EXPECT_FALSE(second.isNull()) << "the refused root is returned all the same";
    EXPECT_TRUE(second.parentNode().isNull());

    // XML() writes no declaration and no indentation, and ends with CR LF.
    EXPECT_EQ(xml.XML(), u"<Clientes><Cliente Codigo=\"12\">ABC</Cliente><Vazio/><Nulo/>"
                         u"<Activo>True</Activo></Clientes>\r\n"_s);
    EXPECT_EQ(xml.objXML().documentElement().tagName(), u"Clientes"_s);
}

TEST(clsMSXML, StoresRefusedCharactersAsBlanks)
{
    // In "A\x01" "B\x1F" "C" the literal is split because a hex escape takes every hex digit after
    // it, so \x01B would become one character; split, each refused character turns into exactly
    // one blank.
    const struct {
        const char* what;
        QString value;
        QString text;
    } cases[] = {
        {"plain text", u"Farmácia Ção"_s, u"Farmácia Ção"_s},
        {"tab, LF and CR are XML characters", u"a\tb\nc\rd"_s, u"a\tb\nc\rd"_s},
        {"§ kept when nothing was refused", u"art. §3"_s, u"art. §3"_s},
        {"each refused character a blank", u"A\x01" "B\x1F" "C"_s, u"A B C"_s},
        {"NUL, U+FFFE and a lone surrogate", QString(u"x\0y"_s) + QChar(0xFFFE) + QChar(0xD800) + u"z"_s,
         u"x y  z"_s},
        {"§ of the value becomes a blank once something was refused", u"§1\x02§"_s, u" 1  "_s},
        {"a character outside the BMP is kept", u"ok \U0001F600"_s, u"ok \U0001F600"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clsMSXML xml;
        const QDomElement root = xml.AddElement(u"R"_s);
        // The text is checked straight from the DOM before any serialisation, so the blanks are
        // put in by AddElement itself.
        const QDomElement e = xml.AddElement(u"V"_s, c.value, root);
        EXPECT_EQ(e.text(), c.text);
        // What it writes reads back as the same text.
        QDomDocument back;
        // ASSERT ends this case if the written XML fails to parse, since the next comparison would
        // then run against an empty document.
        ASSERT_TRUE(back.setContent(xml.XML()));
        EXPECT_EQ(back.documentElement().firstChildElement().text(), c.text);
    }
}

TEST(clsMSXML, RefusesNamesAndAttributeValuesThatXmlCannotHold)
{
    clsMSXML xml;
    // A name starting with a digit or holding a blank gives a null element and makes no root, so R
    // below still becomes the root.
    EXPECT_TRUE(xml.AddElement(u"1Cliente"_s).isNull());
    EXPECT_TRUE(xml.AddElement(u"Cli ente"_s).isNull());
    QDomElement root = xml.AddElement(u"R"_s);
    // Both refused attributes are dropped without error: the one with a blank in its name and the
    // one whose value holds U+0001; the quote in the third is escaped as &quot;.
    xml.SetAttribute(u"bad name"_s, u"x"_s, root);
    xml.SetAttribute(u"ctl"_s, u"a\x01"_s, root);
    xml.SetAttribute(u"ok"_s, u"a\"b"_s, root);
    EXPECT_EQ(xml.XML(), u"<R ok=\"a&quot;b\"/>\r\n"_s);
}

TEST(clsMSXML, RefusesNamesThatNoReaderTakesBack)
{
    // taken is whether isXmlName accepts the name; AddElement and SetAttribute must agree with it.
    const struct {
        QString name;
        bool taken;
    } cases[] = {
        {u"µ"_s, false},        {u"º"_s, false},       {u"Nº"_s, false},      {u"ª"_s, false},
        {u"a:"_s, false},       {u":x"_s, false},      {u"a:b"_s, false},     {u"Preço×2"_s, false},
        {u"Descrição"_s, true}, {u"Código_1"_s, true}, {u"_x-y.z"_s, true},   {u"Ñandú·2"_s, true},
        {u"Αθήνα"_s, true},     {u"A\u0301"_s, true},  {u"\u0301A"_s, false}, {u"1a"_s, false},
        // Later editions' name characters that strict readers refuse.
        {u"Ƕ"_s, false},        {u"Ĳ"_s, false},       {u"ſ"_s, false},       {u"aſ"_s, false},
        {u"a\u0346"_s, false},  {u"a\u20DD"_s, false}, {u"𐐀x"_s, false},      {u"x𐐀"_s, false},
        {u"a‿"_s, false},       {u"a⁀"_s, false},      {u"\u3005"_s, false},  {u"ǅ"_s, false},
        {u"Código"_s, true},    {u"ação"_s, true},     {u"_x"_s, true},       {u"a.b-c"_s, true},
        {u"ÀÿØö"_s, true},      {u"a\u3005"_s, true},  {u"世界"_s, true},       {u"a\u0E47"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(lv::xml::isXmlName(c.name), c.taken);
        clsMSXML xml;
        QDomElement root = xml.AddElement(u"R"_s);
        EXPECT_EQ(!xml.AddElement(c.name, u"v"_s, root).isNull(), c.taken);
        xml.SetAttribute(c.name, u"v"_s, root);
        // Whatever was taken reads back, with or without namespaces.
        for (const bool namespaces : {false, true}) {
            QDomDocument back;
            ASSERT_TRUE(back.setContent(xml.XML(), namespaces)) << xml.XML().toStdString();
            // A refused name leaves R with no child and no attribute, so the expected tag name is
            // empty and hasAttribute is false.
            EXPECT_EQ(back.documentElement().firstChildElement().tagName(), c.taken ? c.name : QString());
            EXPECT_EQ(back.documentElement().hasAttribute(c.name), c.taken);
        }
    }
}

// Every name taken, alone or after a letter, writes a document that Qt's
// stream reader reads back with that name.
TEST(clsMSXML, EveryNameItTakesReadsBack)
{
    // Every basic-plane code point from 1, lone surrogates included, plus a few from higher
    // planes; each is tried alone and after 'a', so characters allowed only after the first place
    // are covered too.
    QList<char32_t> codes;
    for (char32_t c = 1; c <= 0xFFFF; ++c)
        codes << c;
    codes << 0x10000 << 0x10400 << 0x1D400 << 0x20000 << 0xE0100 << 0x10FFFD;

    clsMSXML xml;
    QDomElement root = xml.AddElement(u"R"_s);
    QStringList names;
    for (const char32_t c : codes) {
        const QString one = QString::fromUcs4(&c, 1);
        for (const QString& name : {one, u"a"_s + one}) {
            if (!lv::xml::isXmlName(name))
                continue;
            // Each accepted name becomes an empty child of R carrying an attribute of the same
            // name, and names records them in the same order, so the reader below can match
            // children by position.
            QDomElement e = xml.AddElement(name, QVariant(), root);
            ASSERT_FALSE(e.isNull()) << name.toStdString();
            xml.SetAttribute(name, u"v"_s, e);
            names << name;
        }
    }
    EXPECT_GT(names.size(), 30000) << "the basic plane's letters are taken";

    QXmlStreamReader reader(xml.XML());
    // The first readNextStartElement consumes the root R; each later one is a child, and
    // skipCurrentElement moves past its end tag.
    ASSERT_TRUE(reader.readNextStartElement());
    qsizetype read = 0;
    while (reader.readNextStartElement()) {
        // Keeps names.at in range if the reader finds more children than were written.
        ASSERT_LT(read, names.size());
        const QString& name = names.at(read++);
        EXPECT_EQ(reader.name(), name);
        EXPECT_EQ(reader.attributes().value(name), u"v"_s) << name.toStdString();
        reader.skipCurrentElement();
    }
    // A reader error ends the loop early; the message names the last name read before it.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " after "
                                    << (read > 0 ? names.at(read - 1).toStdString() : std::string());
    EXPECT_EQ(read, names.size());
}

TEST(clsMSXML, WritesMoneyAsItsDecimalText)
{
    // The cases show units are ten-thousandths: 12345000 / 10000 = 1234.5 and -2500 / 10000 =
    // -0.25, with trailing zeros dropped; the last row is the largest qint64, so no digit may be
    // lost.
    const struct {
        const char* units;
        QString text;
    } cases[] = {
        {"12345000", u"1234.5"_s},
        {"-2500", u"-0.25"_s},
        {"0", u"0"_s},
        {"9223372036854775807", u"922337203685477.5807"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        const QVariant value = QVariant::fromValue(lv::Money::fromUnits(QByteArray(c.units).toLongLong()));
        clsMSXML xml;
        QDomElement root = xml.AddElement(u"R"_s);
        // The element text and the attribute value must both give the same decimal text.
        EXPECT_EQ(xml.AddElement(u"Valor"_s, value, root).text(), c.text);
        xml.SetAttribute(u"Total"_s, value, root);
        EXPECT_EQ(root.attribute(u"Total"_s), c.text);
    }
}

TEST(clsMSXML, SavesUtf8AndPassesOverAFolderThatDoesNotExist)
{
    lv::test::TempDir dir;
    clsMSXML xml;
    xml.AddElement(u"Descrição"_s, u"Ação"_s);
    // Save returns nothing to check, so the file is read back byte for byte: UTF-8 with no byte
    // order mark, no declaration and CR LF at the end.
    xml.Save(dir.file(u"a.xml"_s));
    QFile f(dir.file(u"a.xml"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), u"<Descrição>Ação</Descrição>\r\n"_s.toUtf8());

    const QString nowhere = dir.file(u"no/such/folder/b.xml"_s);
    // Saving under a folder that does not exist must not throw and must not create the folder or
    // the file.
    xml.Save(nowhere);
    EXPECT_FALSE(QFile::exists(nowhere));
}

} // namespace
