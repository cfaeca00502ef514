/*
 * Checks QDiv's text helpers on a default-constructed object: padding, two ways of splitting a
 * text into a QVariantList, splitting a command into arguments, line-break removal, bubble sorting
 * and clearing file-name characters. Each test runs a table of cases. Output lists start with
 * earlier content, so the expected lists show that each helper replaces them rather than
 * appending. texts() builds QVariantLists of QString values for those comparisons.
 */
#include "toolkit/QDiv.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::test::money;

QVariantList texts(std::initializer_list<QString> values)
{
    QVariantList list;
    for (const QString& value : values)
        list.append(value);
    return list;
}

// Trims blanks but not tabs, as '\t7' shows, and pads to the width with fill's first character;
// inFront false pads behind. An empty fill is written back as '0'. A width below the trimmed
// length is written back as that length, so ' 42 ' at width 1 gives '42' and width 2. The
// two-argument call pads in front with zeros.
TEST(Zerar, PadsTheTrimmedTextAndWritesBackWhatItApplied)
{
    const QDiv div;
    const struct {
        QString text;
        qint16 width;
        QString fill;
        bool inFront;
        QString expected;
        qint16 widthAfter;
        QString fillAfter;
    } cases[] = {
        {u" 42 "_s, 5, u""_s, true, u"00042"_s, 5, u"0"_s},
        {u" 42 "_s, 5, u""_s, false, u"42000"_s, 5, u"0"_s},
        {u" 42 "_s, 5, u"*"_s, true, u"***42"_s, 5, u"*"_s},
        {u"42"_s, 5, u"xy"_s, true, u"xxx42"_s, 5, u"xy"_s},
        {u" 42 "_s, 1, u""_s, true, u"42"_s, 2, u"0"_s},
        {u"   "_s, 3, u""_s, true, u"000"_s, 3, u"0"_s},
        {u""_s, 2, u""_s, true, u"00"_s, 2, u"0"_s},
        {u"\t7"_s, 3, u""_s, true, u"0\t7"_s, 3, u"0"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        qint16 width = c.width;
        QString fill = c.fill;
        EXPECT_EQ(div.Zerar(c.text, width, fill, c.inFront), c.expected);
        EXPECT_EQ(width, c.widthAfter);
        EXPECT_EQ(fill, c.fillAfter);
    }
    EXPECT_EQ(div.Zerar(u"7"_s, qint16(3)), u"007"_s);
}

// Trims the separator, splits at each match of it (case counts, so 'A' is no split for 'a'), and
// trims each piece. Empty pieces are kept, including the one after a trailing separator. A
// separator that trims to nothing gives the whole trimmed text, and an empty text gives one empty
// piece. Every case returns true.
TEST(StripString, SplitsAtATrimmedSeparatorKeepingEmptyPieces)
{
    const QDiv div;
    const struct {
        QString text;
        QString separator;
        QVariantList pieces;
    } cases[] = {
        {u"a; b ;;c"_s, u";"_s, texts({u"a"_s, u"b"_s, u""_s, u"c"_s})},
        {u"a; b ;;c"_s, u" ; "_s, texts({u"a"_s, u"b"_s, u""_s, u"c"_s})},
        {u" abc "_s, u";"_s, texts({u"abc"_s})},
        {u"a;b;"_s, u";"_s, texts({u"a"_s, u"b"_s, u""_s})},
        {u"x];y"_s, u"];"_s, texts({u"x"_s, u"y"_s})},
        {u"DIA:Diário;MES:Mensal;"_s, u";"_s, texts({u"DIA:Diário"_s, u"MES:Mensal"_s, u""_s})},
        {u"xAyaz"_s, u"a"_s, texts({u"xAy"_s, u"z"_s})},
        {u""_s, u";"_s, texts({u""_s})},
        // A blank separator: the whole text, trimmed.
        {u" a;b "_s, u"  "_s, texts({u"a;b"_s})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.text + u" at "_s + c.separator).toStdString());
        QVariantList pieces{u"earlier"_s, u"content"_s};
        EXPECT_TRUE(div.StripString(c.text, c.separator, pieces));
        EXPECT_EQ(pieces, c.pieces);
    }
}

// Splits without trimming and drops empty pieces; when none are left, as for ';', the list holds
// one empty string. It returns false for an empty or blank text, and an empty separator gives the
// whole text.
TEST(FastStripString, SplitsLeavingOutEmptyPieces)
{
    const QDiv div;
    const struct {
        QString text;
        QString separator;
        bool result;
        QVariantList pieces;
    } cases[] = {
        {u";a;;b;"_s, u";"_s, true, texts({u"a"_s, u"b"_s})},
        {u" a ; b"_s, u";"_s, true, texts({u" a "_s, u" b"_s})},
        {u"a--b"_s, u"--"_s, true, texts({u"a"_s, u"b"_s})},
        {u"a"_s, u";"_s, true, texts({u"a"_s})},
        {u";"_s, u";"_s, true, texts({u""_s})},
        {u"   "_s, u";"_s, false, texts({u""_s})},
        {u""_s, u";"_s, false, texts({u""_s})},
        // An empty separator: the whole text.
        {u"a;b"_s, u""_s, true, texts({u"a;b"_s})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.text + u" at "_s + c.separator).toStdString());
        QVariantList pieces{u"earlier"_s};
        EXPECT_EQ(div.FastStripString(c.text, c.separator, pieces), c.result);
        EXPECT_EQ(pieces, c.pieces);
    }
}

// argv starts with an empty string in every case, and argc counts the pieces after it. A leading
// or trailing blank gives an empty piece. 'a b  c' ends with ' c' and then one more empty piece,
// so argc is 4.
TEST(GetArg, SplitsACommandAtBlanks)
{
    const QDiv div;
    const struct {
        QString command;
        qint16 argc;
        QStringList argv;
    } cases[] = {
        // The blank after a blank starts a piece and is not itself a split.
        {u"a b  c"_s, 4, {u""_s, u"a"_s, u"b"_s, u" c"_s, u""_s}},
        {u"a b"_s, 2, {u""_s, u"a"_s, u"b"_s}},
        {u"abc"_s, 1, {u""_s, u"abc"_s}},
        {u""_s, 1, {u""_s, u""_s}},
        {u" a"_s, 2, {u""_s, u""_s, u"a"_s}},
        {u"a "_s, 2, {u""_s, u"a"_s, u""_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        QStringList argv{u"earlier"_s};
        qint16 argc = -1;
        div.GetArg(c.command, argv, argc);
        EXPECT_EQ(argc, c.argc);
        EXPECT_EQ(argv, c.argv);
    }
}

// Each CR and each LF becomes a blank, and only blanks are trimmed: 'x\r\ny\n' gives 'x  y', and a
// leading tab stays.
TEST(StripVBCRLFString, LineBreaksBecomeBlanks)
{
    const QDiv div;
    EXPECT_EQ(div.StripVBCRLFString(u"x\r\ny\n"_s), u"x  y"_s);
    EXPECT_EQ(div.StripVBCRLFString(u"\r\n a \n"_s), u"a"_s);
    EXPECT_EQ(div.StripVBCRLFString(u"\tx\r"_s), u"\tx"_s);
    EXPECT_EQ(div.StripVBCRLFString(u""_s), u""_s);
}

// Order 1 sorts ascending and any other value descending. Integers and money values compare by
// value, texts by character code, so '10' comes before '9' and 'B' before 'a'.
TEST(SortArray, BubbleSortsUpOrDown)
{
    const QDiv div;
    const struct {
        const char* name;
        QVariantList values;
        qint32 order;
        QVariantList sorted;
    } cases[] = {
        {"ascending", {3, 1, 2}, 1, {1, 2, 3}},
        {"descending", {3, 1, 2}, 0, {3, 2, 1}},
        {"any other order descends", {1, 3, 2}, 7, {3, 2, 1}},
        {"numbers by value", {10, 9, 100}, 1, {9, 10, 100}},
        {"texts by character codes", texts({u"b"_s, u"B"_s, u"a"_s, u"10"_s, u"9"_s}), 1,
         texts({u"10"_s, u"9"_s, u"B"_s, u"a"_s, u"b"_s})},
        {"money among integers",
         {QVariant::fromValue(money(u"2.5")), 3, 2, QVariant::fromValue(money(u"-0.5"))}, 1,
         {QVariant::fromValue(money(u"-0.5")), 2, QVariant::fromValue(money(u"2.5")), 3}},
        {"one element", {5}, 1, {5}},
        {"none", {}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantList values = c.values;
        div.SortArray(values, c.order);
        EXPECT_EQ(values, c.sorted);
    }
}

// Each forbidden character becomes one blank, so the length is kept; accented letters, digits and
// dots pass through.
TEST(CheckFileName, ForbiddenCharactersBecomeBlanks)
{
    const QDiv div;
    EXPECT_EQ(div.CheckFileName(u"a/b:c?"_s), u"a b c "_s);
    EXPECT_EQ(div.CheckFileName(u"\\/:*?\"<>|"_s), QString(9, u' '));
    EXPECT_EQ(div.CheckFileName(u"Relatório 2024.txt"_s), u"Relatório 2024.txt"_s);
}

} // namespace
