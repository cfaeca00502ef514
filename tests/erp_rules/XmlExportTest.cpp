/*
 * Tests XML_Exportar_Tabelas_bln, which writes a table to <folder>/<table>.xml in a rowset format.
 * The table comes either from the embedded server or from a TdsListener that answers like SQL
 * Server. After each export, a Python script reads the file independently and returns its schema
 * and rows as JSON, which the tests compare with the data. readBack writes and runs that script.
 * exportedFromSqlServer opens the main connection to a listener, exports, then closes the
 * connection and stops the listener. The cases cover text forms of each type, Null omission,
 * refused names and folders, a full disk, long texts, and the exact text of decimals, reals and
 * doubles under several C numeric locales.
 */
#include "DbUtilitiesTestSupport.h"

#include "FileSizeLimit.h"
#include "NumericLocaleScope.h"
#include "TdsListener.h"
#include "TdsTables.h"
#include "TempDir.h"
#include "erp_rules/PelkErp.h"
#include "pelk/Pelk.h"
#include "toolkit/SessionState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <charconv>

using namespace Qt::StringLiterals;

namespace lv::test {
namespace {

// A second, independent reader of the rowset format: Python's xml.etree reads
// the schema's attribute types and every row's attributes, by namespace.
constexpr auto kReader = R"PY(
import json, sys
import xml.etree.ElementTree as ET
S = '{uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882}'
DT = '{uuid:C2F41010-65B3-11d1-A29F-00AA00C14882}'
RS = '{urn:schemas-microsoft-com:rowset}'
Z = '{#RowsetSchema}'
root = ET.parse(sys.argv[1]).getroot()
schema = []
for a in root.find(S + 'Schema').find(S + 'ElementType').findall(S + 'AttributeType'):
    d = a.find(S + 'datatype')
    schema.append({'name': a.get('name'), 'number': a.get(RS + 'number'), 'type': d.get(DT + 'type')})
rows = [dict(r.attrib) for r in root.find(RS + 'data').findall(Z + 'row')]
print(json.dumps({'schema': schema, 'rows': rows}))
)PY";

// Fixture adding a temporary folder and two helpers to DbUtilitiesTest. dir is a member, so each
// test gets its own folder for the reader script and the exported files.
class XmlExport : public DbUtilitiesTest {
protected:
    // What the independent reader found in the file.
    QJsonObject readBack(const QString& file)
    {
        // The script is written next to the exported files on each call. Failures to open it, to
        // run it or to parse its output are recorded without stopping the test, so an unreadable
        // file ends as an empty or partial object.
        const QString script = dir.file(u"reader.py"_s);
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kReader);
        f.close();
        QProcess python;
        python.start(u"/usr/bin/python3"_s, {script, file});
        // Waits up to 60 seconds; the reader's standard error is printed only when its exit code
        // is not 0.
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    }

    // Exports a SQL Server table the listener serves (its catalogue as
    // sp_columns gives it, its rows to the select) and reads the file back;
    // an empty object when the export failed.
    QJsonObject exportedFromSqlServer(const QString& table, const QList<TdsColumn>& columns, QList<TdsRow> catalogue,
                                      const QList<TdsRow>& rows)
    {
        // sp_columns is answered with the given catalogue, and a statement selecting from [table]
        // with the given rows. Any other statement gets no result. An empty catalogue therefore
        // gives an sp_columns answer with no columns.
        TdsListener listener([&](const TdsRequest& r) -> std::optional<TdsResult> {
            if (r.statement.startsWith(u"sp_columns"_s))
                return spColumnsAnswer(catalogue);
            if (!r.statement.contains(u"from ["_s + table + u']'))
                return std::nullopt;
            return rowsAnswer(r, columns, rows);
        });
        // The export runs only if the main connection opens on the listener. A failed open shows
        // as two failed expectations and an empty object.
        const bool opened = gConnLocal().open(
            {listenerServer(listener), u"Mestrano0001"_s, u"lumivart"_s, db::Authentication::Sql, 15, 15}, u"pw"_s);
        EXPECT_TRUE(opened) << gConnLocal().lastError().description.toStdString();
        const bool exported = opened && gPelk().XML_Exportar_Tabelas_bln(table, dir.path());
        EXPECT_TRUE(exported);
        // The main connection is left closed and is reopened on each call. This lets the locale
        // and typed loops call the helper repeatedly, with a new listener each time.
        gConnLocal().close();
        listener.stop();
        // Reading back only after a successful export keeps a file left by an earlier call,
        // written under the same name, from being read.
        return exported ? readBack(dir.file(table + u".xml"_s)) : QJsonObject();
    }

    TempDir dir;
};

// The file is checked against a select of the same table in NumRegisto order. The schema must list
// each field by name and 1-based number in recordset order, with the first two typed int and
// string.
TEST_F(XmlExport, ADemoTableReadsBackRowByRowInAnIndependentReader)
{
    ASSERT_TRUE(gPelk().XML_Exportar_Tabelas_bln(u"Clientes"_s, dir.path()));
    const QJsonObject read = readBack(dir.file(u"Clientes.xml"_s));

    db::Recordset rs = company.select(db::Sql(u"select * from Clientes order by NumRegisto"_s,
                                              u"select * from Clientes order by NumRegisto"_s));
    ASSERT_TRUE(rs.isOpen());
    const QJsonArray schema = read[u"schema"_s].toArray();
    ASSERT_EQ(schema.size(), rs.fieldCount());
    for (int i = 0; i < rs.fieldCount(); ++i) {
        EXPECT_EQ(schema[i][u"name"_s].toString(), rs.fieldName(i));
        EXPECT_EQ(schema[i][u"number"_s].toString(), QString::number(i + 1));
    }
    EXPECT_EQ(schema[0][u"type"_s].toString(), u"int"_s);
    EXPECT_EQ(schema[1][u"type"_s].toString(), u"string"_s);

    const QJsonArray rowsRead = read[u"rows"_s].toArray();
    int n = 0;
    // Rows are matched by position, so the file must hold them in the select's order. A Null field
    // must be absent from its row, not written empty.
    for (; !rs.eof(); rs.moveNext(), ++n) {
        ASSERT_LT(n, rowsRead.size());
        const QJsonObject row = rowsRead[n].toObject();
        for (int i = 0; i < rs.fieldCount(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(n).arg(rs.fieldName(i)).toStdString());
            if (rs.value(i).isNull())
                EXPECT_FALSE(row.contains(rs.fieldName(i)));
            else
                EXPECT_EQ(row[rs.fieldName(i)].toString(), rs.value(i).toString());
        }
    }
    // More than 10 rows keeps the comparison from passing on a near-empty table; equal counts rule
    // out extra rows in the file.
    EXPECT_GT(n, 10);
    EXPECT_EQ(rowsRead.size(), n);
}

// Each column type maps to a rowset datatype: integer and int to int, varchar to string, money to
// i8, numeric to number, datetime to dateTime and image to bin.hex. Markup characters and both
// kinds of quote read back unchanged, the image bytes come as lowercase hex, and a row of Nulls
// keeps only its key.
TEST_F(XmlExport, ValuesOfEachKindAreWrittenInTheFormatsTextForms)
{
    run(QStringList{
        u"create table Mistura (NumRegisto integer primary key autoincrement, Texto varchar (30), Inteiro int, "
        u"Valor money, Preco numeric (18,4), Quando datetime, Dados image)"_s,
        u"insert into Mistura (Texto, Inteiro, Valor, Preco, Quando, Dados) values "
        u"('a <b> & \"c\" ''d''', -3, 12.5, 0.125, '2026-03-07T08:09:10', x'00ff10'), "
        u"(null, null, null, null, null, null)"_s,
    });
    ASSERT_TRUE(gPelk().XML_Exportar_Tabelas_bln(u"Mistura"_s, dir.path()));
    const QJsonObject read = readBack(dir.file(u"Mistura.xml"_s));

    QStringList types;
    for (const QJsonValue& a : read[u"schema"_s].toArray())
        types << a[u"type"_s].toString();
    EXPECT_EQ(types, (QStringList{u"int"_s, u"string"_s, u"int"_s, u"i8"_s, u"number"_s, u"dateTime"_s, u"bin.hex"_s}));
    const QJsonArray rowsRead = read[u"rows"_s].toArray();
    ASSERT_EQ(rowsRead.size(), 2);
    EXPECT_EQ(rowsRead[0].toObject(),
              (QJsonObject{{u"NumRegisto"_s, u"1"_s}, {u"Texto"_s, u"a <b> & \"c\" 'd'"_s}, {u"Inteiro"_s, u"-3"_s},
                           {u"Valor"_s, u"12.5"_s}, {u"Preco"_s, u"0.125"_s}, {u"Quando"_s, u"2026-03-07T08:09:10"_s},
                           {u"Dados"_s, u"00ff10"_s}}));
    EXPECT_EQ(rowsRead[1].toObject(), (QJsonObject{{u"NumRegisto"_s, u"2"_s}}));
}

// An export of an empty table fails and removes an older file of the same name rather than keeping
// it or writing an empty one. Every refused case, whether a missing table or folder or a name with
// a parent step, a slash, a backslash or "..", also returns false.
TEST_F(XmlExport, WritesNoFileForAnEmptyTableAndRefusesNamesThatLeaveTheFolder)
{
    run(u"create table Vazia (NumRegisto integer primary key autoincrement, Nome varchar (10))"_s);
    QFile older(dir.file(u"Vazia.xml"_s));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("old");
    older.close();
    EXPECT_FALSE(gPelk().XML_Exportar_Tabelas_bln(u"Vazia"_s, dir.path()));
    EXPECT_FALSE(QFile::exists(dir.file(u"Vazia.xml"_s)));

    const struct {
        const char* what;
        QString table;
        QString folder;
    } refused[] = {
        {"a missing table", u"Nada"_s, dir.path()},
        {"a missing folder", u"Clientes"_s, dir.file(u"nao/existe"_s)},
        {"a parent step", u"../Clientes"_s, dir.file(u"sub"_s)},
        {"a separator", u"sub/Clientes"_s, dir.path()},
        {"a back slash", u"sub\\Clientes"_s, dir.path()},
        {"two dots", u".."_s, dir.path()},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(gPelk().XML_Exportar_Tabelas_bln(c.table, c.folder));
    }
    // The "../Clientes" case targets dir/sub, whose parent is dir. A file here would show that a
    // name left its folder.
    EXPECT_FALSE(QFile::exists(dir.file(u"Clientes.xml"_s)));
}

// inChildWithFileLimit runs the export in a child process under a file size limit of 512 and
// returns its answer as text. The export must report false and leave no file starting with
// Pequena, hidden ones included.
TEST_F(XmlExport, AFullDiskIsAFailureAndLeavesNoFile)
{
    run(QStringList{
        u"create table Pequena (NumRegisto integer primary key autoincrement, Nome varchar (40))"_s,
        u"insert into Pequena (Nome) values ('Farmácia Central'), ('Drogaria do Porto')"_s,
    });
    const QString path = dir.file(u"Pequena.xml"_s);
    // A small file, which a buffered write holds until the commit.
    const std::optional<QString> answer = inChildWithFileLimit(512, [&] {
        return gPelk().XML_Exportar_Tabelas_bln(u"Pequena"_s, dir.path()) ? u"true"_s : u"false"_s;
    });
    EXPECT_EQ(answer, u"false"_s);
    EXPECT_EQ(QDir(dir.path()).entryList({u"Pequena*"_s}, QDir::Files | QDir::Hidden), QStringList())
        << "neither an empty file nor one left beside it";

    // Without the limit the same export succeeds with a file under 16 KiB, so the earlier failure
    // came from the limit and not from the data.
    ASSERT_TRUE(gPelk().XML_Exportar_Tabelas_bln(u"Pequena"_s, dir.path()));
    EXPECT_LT(QFileInfo(path).size(), 16 * 1024);
}

// On SQL Server a text over 64 KiB, which Qt's ODBC plugin read as no value,
// is written whole.
TEST_F(XmlExport, ALongTextOfSqlServerIsWrittenWhole)
{
    using Type = TdsColumn::Type;
    const QStringList events = {accentedText(300), accentedText(70000), u"Entrada no Aplicativo "_s};
    // NumRegisto is numeric(18,0) identity and is typed number rather than int, while the text
    // column Evento is typed string like the varchar column.
    const QList<TdsColumn> columns = {
        {u"NumRegisto"_s, Type::Numeric, 18, 0}, {u"Utilizador"_s, Type::Varchar}, {u"Evento"_s, Type::Text}};
    QList<TdsRow> rows;
    for (qsizetype i = 0; i < events.size(); ++i)
        rows << TdsRow{i + 1, u"lumivart"_s, events.at(i)};
    const QJsonObject read = exportedFromSqlServer(u"LUMIVART_Log"_s, columns,
                                                   {{u"NumRegisto"_s, u"numeric() identity"_s, 18, 0, 0},
                                                    {u"Utilizador"_s, u"varchar"_s, 128, QVariant(), 1},
                                                    {u"Evento"_s, u"text"_s, 2147483647, QVariant(), 1}},
                                                   rows);
    QStringList names;
    for (const QJsonValue& a : read[u"schema"_s].toArray())
        names << a[u"name"_s].toString() + u':' + a[u"type"_s].toString();
    EXPECT_EQ(names, (QStringList{u"NumRegisto:number"_s, u"Utilizador:string"_s, u"Evento:string"_s}));
    const QJsonArray rowsRead = read[u"rows"_s].toArray();
    ASSERT_EQ(rowsRead.size(), events.size());
    for (int row = 0; row < events.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(rowsRead[row][u"NumRegisto"_s].toString(), QString::number(row + 1));
        EXPECT_EQ(rowsRead[row][u"Utilizador"_s].toString(), u"lumivart"_s);
        // EXPECT_TRUE is used instead of EXPECT_EQ so that a failure does not print a
        // 70000-character event; the message gives only the length read.
        EXPECT_TRUE(rowsRead[row][u"Evento"_s].toString() == events.at(row))
            << "an event of " << rowsRead[row][u"Evento"_s].toString().size() << " characters";
    }
}

// SQL Server's decimals are written digit for digit under any numeric locale
// of the C library (under pt_PT the driver cut their fractions: N3="0",
// D4="1234"), in the form the embedded server's numbers take ("12.5"). A
// real, which comes as its float's shortest text, is written as a text that
// reads back as the same float (its exponent form lost the exponent's last
// digit: 2.5e10 was written "2.5e+1").
TEST_F(XmlExport, DecimalsOfSqlServerAreWrittenDigitForDigit)
{
    using Type = TdsColumn::Type;
    const QList<TdsColumn> columns = {{u"NumRegisto"_s, Type::Numeric, 18, 0}, {u"N3"_s, Type::Numeric, 12, 3},
                                      {u"D4"_s, Type::Decimal, 18, 4},         {u"Valor"_s, Type::Money},
                                      {u"Taxa"_s, Type::Real},                 {u"Fator"_s, Type::Float}};
    // Row 2 checks that "-3.000" loses its zero fraction to "-3", and that the largest money value
    // keeps every digit. Its Null real and float are omitted from the row.
    QList<TdsRow> rows = {
        {1, u"0.125"_s, u"1234.5678"_s, u"12.5"_s, 2.25, 0.5},
        {2, u"-3.000"_s, u"98765432109876.5432"_s, u"922337203685477.5807"_s, QVariant(), QVariant()}};
    // These reals span large, tiny, negative and inexact values. Each written text is parsed back
    // as a float and compared by value, not by text.
    const float reals[] = {2.5e10f, 1.2e-10f, 1e10f, 1.5e20f, 0.1f, 2.25f, -3.75e-5f};
    for (const float real : reals)
        rows << TdsRow{rows.size() + 1, QVariant(), QVariant(), QVariant(), real, QVariant()};
    // NumericLocaleScope sets the C library's numeric locale for the loop body. A locale that
    // cannot be set stops the test, since the check would prove nothing.
    for (const char* locale : kNumericLocales) {
        SCOPED_TRACE(locale);
        const NumericLocaleScope scope(locale);
        ASSERT_TRUE(scope.ok()) << locale << " is not installed (scripts/deps lv_install_locales generates it)";
        const QJsonArray rowsRead = exportedFromSqlServer(u"Numeros"_s, columns,
                                                          {{u"NumRegisto"_s, u"numeric() identity"_s, 18, 0, 0},
                                                           {u"N3"_s, u"numeric"_s, 12, 3, 1},
                                                           {u"D4"_s, u"decimal"_s, 18, 4, 1},
                                                           {u"Valor"_s, u"money"_s, 19, 4, 1},
                                                           {u"Taxa"_s, u"real"_s, 7, QVariant(), 1},
                                                           {u"Fator"_s, u"float"_s, 15, QVariant(), 1}},
                                                          rows)[u"rows"_s]
                                        .toArray();
        ASSERT_EQ(rowsRead.size(), rows.size());
        EXPECT_EQ(rowsRead[0].toObject(),
                  (QJsonObject{{u"NumRegisto"_s, u"1"_s}, {u"N3"_s, u"0.125"_s}, {u"D4"_s, u"1234.5678"_s},
                               {u"Valor"_s, u"12.5"_s}, {u"Taxa"_s, u"2.25"_s}, {u"Fator"_s, u"0.5"_s}}));
        EXPECT_EQ(rowsRead[1].toObject(),
                  (QJsonObject{{u"NumRegisto"_s, u"2"_s}, {u"N3"_s, u"-3"_s}, {u"D4"_s, u"98765432109876.5432"_s},
                               {u"Valor"_s, u"922337203685477.5807"_s}}));
        // The reals start at row index 2, after the two fixed rows. from_chars ignores the locale
        // and must consume the whole text.
        for (std::size_t i = 0; i < std::size(reals); ++i) {
            const QString written = rowsRead[qsizetype(i) + 2][u"Taxa"_s].toString();
            SCOPED_TRACE(written.toStdString());
            float read = 0;
            const QByteArray text = written.toLatin1();
            const std::from_chars_result end = std::from_chars(text.cbegin(), text.cend(), read);
            EXPECT_TRUE(end.ec == std::errc() && end.ptr == text.cend()) << "no float's text";
            EXPECT_EQ(read, reals[i]);
        }
    }
}

// A double (a float column of either back end) is written as its 15-digit
// text where that reads back as the same double, else as its shortest text
// in the same layout: 0.1 + 0.2 was written "0.3", 1.2345678901234568e17
// "1.23456789012346e+17", and the largest double "1.79769313486232e+308",
// which reads back as infinity. Without the catalogue's answer the column is
// taken for a text's and the value written as its shortest text, which reads
// back too.
TEST_F(XmlExport, EveryDoubleIsWrittenSoThatItReadsBackAsTheSameDouble)
{
    // Each text is the one expected when the column's type is known. 2.5e10 and 5e-324 keep their
    // 15-digit texts, since those read back as the same doubles. 0.1 + 0.2 does not, so it takes
    // its 17-digit shortest text, 0.30000000000000004.
    const struct {
        double value;
        QString text;
    } cases[] = {
        {0.1, u"0.1"_s},
        {12.5, u"12.5"_s},
        {2.5e10, u"25000000000"_s},
        {5e-324, u"4.94065645841247e-324"_s},
        {0.1 + 0.2, u"0.30000000000000004"_s},
        {1.2345678901234568e17, u"1.2345678901234568e+17"_s},
        {1234567890123456.8, u"1.2345678901234568e+15"_s},
        {0.00030000000000000003, u"0.00030000000000000003"_s},
        {3.0000000000000008e-05, u"3.0000000000000008e-05"_s},
        {2.2250738585072014e-308, u"2.2250738585072014e-308"_s},
        {1.7976931348623157e308, u"1.7976931348623157e+308"_s},
        {-1.7976931348623157e308, u"-1.7976931348623157e+308"_s},
    };
    // Every written Fator must parse back, whole, as the same double. The exact text is compared
    // only when typed, because without the catalogue only the round trip is required.
    const auto check = [&](const QJsonArray& rowsRead, bool typed) {
        ASSERT_EQ(rowsRead.size(), qsizetype(std::size(cases)));
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const QString written = rowsRead[qsizetype(i)][u"Fator"_s].toString();
            SCOPED_TRACE(written.toStdString());
            double read = 0;
            const QByteArray text = written.toLatin1();
            const std::from_chars_result end = std::from_chars(text.cbegin(), text.cend(), read);
            EXPECT_TRUE(end.ec == std::errc() && end.ptr == text.cend()) << "no double's text";
            EXPECT_EQ(read, cases[i].value) << "reads back as " << QString::number(read, 'g', 17).toStdString();
            if (typed) {
                EXPECT_EQ(written, cases[i].text);
            }
        }
    };

    {
        SCOPED_TRACE("embedded server");
        // Values are bound as parameters, so each double reaches the table without passing through
        // SQL text.
        run(u"create table Fatores (NumRegisto integer primary key autoincrement, Fator float)"_s);
        for (const auto& c : cases)
            run(u"insert into Fatores (Fator) values (?)"_s, {c.value});
        ASSERT_TRUE(gPelk().XML_Exportar_Tabelas_bln(u"Fatores"_s, dir.path()));
        check(readBack(dir.file(u"Fatores.xml"_s))[u"rows"_s].toArray(), true);
    }

    using Type = TdsColumn::Type;
    const QList<TdsColumn> columns = {{u"NumRegisto"_s, Type::Numeric, 18, 0}, {u"Fator"_s, Type::Float}};
    QList<TdsRow> rows;
    for (const auto& c : cases)
        rows << TdsRow{rows.size() + 1, c.value};
    const QList<TdsRow> catalogue = {{u"NumRegisto"_s, u"numeric() identity"_s, 18, 0, 0},
                                     {u"Fator"_s, u"float"_s, 15, QVariant(), 1}};
    // The untyped pass sends an empty catalogue, so the export takes Fator for a text column.
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "SQL Server" : "SQL Server without the catalogue's answer");
        check(exportedFromSqlServer(u"Fatores"_s, columns, typed ? catalogue : QList<TdsRow>(), rows)[u"rows"_s]
                  .toArray(),
              typed);
    }
}

// A text held in a number column of the embedded server is written as
// stored: only a decimal's plain text loses the zeros that end its fraction
// ('Ref.100' was written "Ref.1", 'v1.0' "v1", 'x.50' "x.5").
TEST_F(XmlExport, TextsInNumberColumnsAreWrittenAsStored)
{
    // The third row holds real numbers, which still lose the zeros ending their fraction: 12.5000
    // is written "12.5" and 3.00 "3". Texts in the first two rows stay as stored in numeric,
    // money, real and int columns alike.
    run(QStringList{
        u"create table Codigos (NumRegisto integer primary key autoincrement, Preco numeric (9,2), Valor money, "
        u"Taxa real, Qtd int)"_s,
        u"insert into Codigos (Preco, Valor, Taxa, Qtd) values ('Ref.100', 'v1.0', 'x.50', '1.2.0'), "
        u"('x.50', 'Ref.100', 'v1.0', 'Ref.100'), (12.5000, 3.00, 0.1, 7)"_s,
    });
    ASSERT_TRUE(gPelk().XML_Exportar_Tabelas_bln(u"Codigos"_s, dir.path()));
    const QJsonArray rowsRead = readBack(dir.file(u"Codigos.xml"_s))[u"rows"_s].toArray();
    const QJsonArray stored = {
        QJsonObject{{u"NumRegisto"_s, u"1"_s}, {u"Preco"_s, u"Ref.100"_s}, {u"Valor"_s, u"v1.0"_s},
                    {u"Taxa"_s, u"x.50"_s}, {u"Qtd"_s, u"1.2.0"_s}},
        QJsonObject{{u"NumRegisto"_s, u"2"_s}, {u"Preco"_s, u"x.50"_s}, {u"Valor"_s, u"Ref.100"_s},
                    {u"Taxa"_s, u"v1.0"_s}, {u"Qtd"_s, u"Ref.100"_s}},
        QJsonObject{{u"NumRegisto"_s, u"3"_s}, {u"Preco"_s, u"12.5"_s}, {u"Valor"_s, u"3"_s}, {u"Taxa"_s, u"0.1"_s},
                    {u"Qtd"_s, u"7"_s}},
    };
    // Comparing compact JSON texts also checks the order of the rows, and a failure prints the
    // whole difference on one line.
    const auto json = [](const QJsonArray& a) { return QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString(); };
    EXPECT_EQ(json(rowsRead), json(stored));
}

} // namespace
} // namespace lv::test
