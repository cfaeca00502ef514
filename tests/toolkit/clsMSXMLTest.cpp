#include "toolkit/clsMSXML.h"

#include "TempDir.h"
#include "toolkit/Money.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(clsMSXML, BuildsRootAndChildrenAndRefusesASecondRoot)
{
    clsMSXML xml;
    QDomElement clientes = xml.AddElement(u"Clientes"_s);
    QDomElement cliente = xml.AddElement(u"Cliente"_s, u"ABC"_s, clientes);
    EXPECT_TRUE(xml.SetAttribute(u"Codigo"_s, 12, cliente).isNull()) << "the result is always none";
    xml.AddElement(u"Vazio"_s, QVariant(), clientes);
    xml.AddElement(u"Nulo"_s, QVariant(QMetaType::fromType<QString>()), clientes);
    xml.AddElement(u"Activo"_s, true, clientes);

    const QDomElement second = xml.AddElement(u"Fornecedores"_s, u"x"_s);
    EXPECT_FALSE(second.isNull()) << "the refused root is returned all the same";
    EXPECT_TRUE(second.parentNode().isNull());

    EXPECT_EQ(xml.XML(), u"<Clientes><Cliente Codigo=\"12\">ABC</Cliente><Vazio/><Nulo/>"
                         u"<Activo>True</Activo></Clientes>\r\n"_s);
    EXPECT_EQ(xml.objXML().documentElement().tagName(), u"Clientes"_s);
}

TEST(clsMSXML, StoresRefusedCharactersAsBlanks)
{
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
        const QDomElement e = xml.AddElement(u"V"_s, c.value, root);
        EXPECT_EQ(e.text(), c.text);
        // What it writes reads back as the same text.
        QDomDocument back;
        ASSERT_TRUE(back.setContent(xml.XML()));
        EXPECT_EQ(back.documentElement().firstChildElement().text(), c.text);
    }
}

TEST(clsMSXML, RefusesNamesAndAttributeValuesThatXmlCannotHold)
{
    clsMSXML xml;
    EXPECT_TRUE(xml.AddElement(u"1Cliente"_s).isNull());
    EXPECT_TRUE(xml.AddElement(u"Cli ente"_s).isNull());
    QDomElement root = xml.AddElement(u"R"_s);
    xml.SetAttribute(u"bad name"_s, u"x"_s, root);
    xml.SetAttribute(u"ctl"_s, u"a\x01"_s, root);
    xml.SetAttribute(u"ok"_s, u"a\"b"_s, root);
    EXPECT_EQ(xml.XML(), u"<R ok=\"a&quot;b\"/>\r\n"_s);
}

TEST(clsMSXML, RefusesNamesThatNoReaderTakesBack)
{
    const struct {
        QString name;
        bool taken;
    } cases[] = {
        {u"µ"_s, false},        {u"º"_s, false},       {u"Nº"_s, false},      {u"ª"_s, false},
        {u"a:"_s, false},       {u":x"_s, false},      {u"a:b"_s, false},     {u"Preço×2"_s, false},
        {u"Descrição"_s, true}, {u"Código_1"_s, true}, {u"_x-y.z"_s, true},   {u"Ñandú·2"_s, true},
        {u"Αθήνα"_s, true},     {u"A\u0301"_s, true},  {u"\u0301A"_s, false}, {u"1a"_s, false},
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
            EXPECT_EQ(back.documentElement().firstChildElement().tagName(), c.taken ? c.name : QString());
            EXPECT_EQ(back.documentElement().hasAttribute(c.name), c.taken);
        }
    }
}

TEST(clsMSXML, WritesMoneyAsItsDecimalText)
{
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
    xml.Save(dir.file(u"a.xml"_s));
    QFile f(dir.file(u"a.xml"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), u"<Descrição>Ação</Descrição>\r\n"_s.toUtf8());

    const QString nowhere = dir.file(u"no/such/folder/b.xml"_s);
    xml.Save(nowhere);
    EXPECT_FALSE(QFile::exists(nowhere));
}

} // namespace
