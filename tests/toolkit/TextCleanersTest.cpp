/*
 * Checks the text helpers of lv::PelkToolkit case by case: code padding driven by the session's
 * ParametrosGerais flags, one-character filters, word replacement, letter counting, accent
 * removal, number formatting, folder creation, path splitting and two lookups over
 * semicolon-separated lists. Most tests run a table of inputs and expected results, with
 * SCOPED_TRACE naming the failing case. Several helpers change the caller's text through a
 * reference, so tests copy the input first and then check what the argument holds. Only the
 * CodePadding fixture touches shared state, and it saves and restores ParametrosGerais around each
 * test.
 */
#include "toolkit/PelkToolkit.h"

#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The session's padding flags, put back after each test.
class CodePadding : public ::testing::Test {
protected:
    // ParametrosGerais() is assigned through as session-wide state, so a copy is taken here and
    // written back in TearDown to keep other tests unaffected.
    void SetUp() override { m_saved = ParametrosGerais(); }
    void TearDown() override { ParametrosGerais() = m_saved; }

    // Sets all three flags at once; the test gives the flag under test to one member and the
    // opposite value to the other two.
    static void setFlags(qint16 clients, qint16 products, qint16 suppliers)
    {
        ParametrosGerais().gintZerarClientes = clients;
        ParametrosGerais().gintZerarProduto = products;
        ParametrosGerais().gintZerarFornece = suppliers;
    }

    const lv::PelkToolkit pelk;

private:
    ParametrosGeraisValues m_saved;
};

// Only flag value 1 pads, after trimming: clients and suppliers to 10 characters, products to 15,
// as ' 123 ' becomes '0000000123' and 'A12' becomes '000000000000A12'. Flags 0 and 2 return the
// code as given. A blank client code comes back empty under either flag, a blank supplier code
// comes back empty under flag 1, and a blank product code comes back as given.
TEST_F(CodePadding, PadsEachCodeByItsOwnFlagWidthAndBlankRule)
{
    enum Which { Client, Product, Supplier };
    const struct {
        Which which;
        qint16 flag;
        QString code, expected;
    } cases[] = {
        {Client, 1, u" 123 "_s, u"0000000123"_s},
        {Client, 0, u" 123 "_s, u" 123 "_s},
        {Client, 2, u" 123 "_s, u" 123 "_s},
        {Client, 1, u" 123456789012 "_s, u"123456789012"_s}, // trimmed, never cut
        {Client, 1, u"   "_s, u""_s},
        {Client, 0, u"   "_s, u""_s},
        {Product, 1, u"A12"_s, u"000000000000A12"_s},
        {Product, 0, u"A12 "_s, u"A12 "_s},
        {Product, 1, u"   "_s, u"   "_s},
        {Product, 1, u""_s, u""_s},
        {Supplier, 1, u"7"_s, u"0000000007"_s},
        {Supplier, 0, u"7"_s, u"7"_s},
        {Supplier, 1, u"   "_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::number(c.which) + u'/' + QString::number(c.flag) + u'/' + c.code).toStdString());
        // Only the member's own flag counts: the other two say the opposite.
        const qint16 other = c.flag == 1 ? 0 : 1;
        switch (c.which) {
        case Client:
            setFlags(c.flag, other, other);
            EXPECT_EQ(pelk.Zerar_Cliente_str(c.code), c.expected);
            break;
        case Product:
            setFlags(other, c.flag, other);
            EXPECT_EQ(pelk.Zerar_Produto_str(c.code), c.expected);
            break;
        case Supplier:
            setFlags(other, other, c.flag);
            EXPECT_EQ(pelk.Zerar_Fornece_str(c.code), c.expected);
            break;
        }
    }
}

// Tirar_Espacos_str removes one character, the blank by default. Tirar_Letras_e_Substituir_str
// replaces one character, by default putting an apostrophe for each backtick; its substitute may
// be empty or longer than one character, as ';' to ' - ' shows. Two-character arguments such as
// '--', ';;' or '00' match nothing, and blank input comes back empty.
TEST(CharacterFilters, DropReplaceOrSkipOneCharacter)
{
    const lv::PelkToolkit pelk;
    // Tirar_Zeros_Esquerda_str strips only a leading run of its character, so ' 0012' keeps its
    // zeros behind the blank and '000' comes back empty. TiraPontos trims and drops the dots.
    // Tira_Enter_Texto_str turns each CR and each LF into a blank without trimming.
    // Tira_Letras_dos_Numeros keeps only the digits, dropping '²'. Inverte_Texto keeps a surrogate
    // pair whole.
    const struct {
        const char* what;
        QString result, expected;
    } cases[] = {
        {"spaces", pelk.Tirar_Espacos_str(u"A B C"_s), u"ABC"_s},
        {"spaces", pelk.Tirar_Espacos_str(u"A-B C-"_s, u"-"_s), u"AB C"_s},
        {"spaces", pelk.Tirar_Espacos_str(u"A--B"_s, u"--"_s), u"A--B"_s}, // two characters match none
        {"spaces", pelk.Tirar_Espacos_str(u"   "_s), u""_s},
        {"replace", pelk.Tirar_Letras_e_Substituir_str(u"D`Ávila `x`"_s), u"D'Ávila 'x'"_s},
        {"replace", pelk.Tirar_Letras_e_Substituir_str(u"a;b;c"_s, u";"_s, u" - "_s), u"a - b - c"_s},
        {"replace", pelk.Tirar_Letras_e_Substituir_str(u"a;b"_s, u";"_s, u""_s), u"ab"_s},
        {"replace", pelk.Tirar_Letras_e_Substituir_str(u"a;;b"_s, u";;"_s, u"x"_s), u"a;;b"_s},
        {"replace", pelk.Tirar_Letras_e_Substituir_str(u"  "_s), u""_s},
        {"zeros", pelk.Tirar_Zeros_Esquerda_str(u"00120"_s), u"120"_s},
        {"zeros", pelk.Tirar_Zeros_Esquerda_str(u"120"_s), u"120"_s},
        {"zeros", pelk.Tirar_Zeros_Esquerda_str(u"000"_s), u""_s},
        {"zeros", pelk.Tirar_Zeros_Esquerda_str(u" 0012"_s), u" 0012"_s},
        {"zeros", pelk.Tirar_Zeros_Esquerda_str(u"**5*"_s, u"*"_s), u"5*"_s},
        {"zeros", pelk.Tirar_Zeros_Esquerda_str(u"0012"_s, u"00"_s), u"0012"_s},
        {"zeros", pelk.Tirar_Zeros_Esquerda_str(u"  "_s), u""_s},
        {"points", pelk.TiraPontos(u"21.1.3"_s), u"2113"_s},
        {"points", pelk.TiraPontos(u" 21.1.3 "_s), u"2113"_s},
        {"points", pelk.TiraPontos(u" "_s), u""_s},
        {"enter", pelk.Tira_Enter_Texto_str(u"a\r\nb"_s), u"a  b"_s},
        {"enter", pelk.Tira_Enter_Texto_str(u" a\nb\r "_s), u" a b  "_s},
        {"enter", pelk.Tira_Enter_Texto_str(u""_s), u""_s},
        {"digits", pelk.Tira_Letras_dos_Numeros(u"AB-12.5"_s), u"125"_s},
        {"digits", pelk.Tira_Letras_dos_Numeros(u"+1,5e3 ²"_s), u"153"_s},
        {"digits", pelk.Tira_Letras_dos_Numeros(u""_s), u""_s},
        {"reverse", pelk.Inverte_Texto(u"Ação"_s), u"oãçA"_s},
        {"reverse", pelk.Inverte_Texto(u"a\U0001F600b"_s), u"b\U0001F600a"_s},
        {"reverse", pelk.Inverte_Texto(u""_s), u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, c.expected);
    }
}

// The word argument is upper-cased in place and matched regardless of case, left to right and
// without overlap, inside longer words too: in 'aaa', 'AA' matches only at the start, giving '-a'.
// An empty word leaves the text alone, while a blank text comes back empty.
TEST(Tirar_Palavras_str, ReplacesTheWordWithoutRegardToCaseAndUpperCasesIt)
{
    const lv::PelkToolkit pelk;
    const struct {
        QString text, word, substitute, expected, wordAfter;
    } cases[] = {
        {u"Rua da Rua"_s, u"rua"_s, u"Av."_s, u"Av. da Av."_s, u"RUA"_s},
        {u"aaaa"_s, u"aa"_s, u"b"_s, u"bb"_s, u"AA"_s},        // no overlap
        {u"aaa"_s, u"AA"_s, u"-"_s, u"-a"_s, u"AA"_s},         // left to right
        {u"Xrua ruaX"_s, u"Rua"_s, u""_s, u"X X"_s, u"RUA"_s}, // inside words too
        {u"Praça"_s, u"ça"_s, u"ca"_s, u"Praca"_s, u"ÇA"_s},
        {u"   "_s, u"rua"_s, u"Av."_s, u""_s, u"RUA"_s},
        {u"Rua da Rua"_s, u""_s, u"Av."_s, u"Rua da Rua"_s, u""_s}, // an empty word returns
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.text + u'|' + c.word).toStdString());
        QString word = c.word;
        EXPECT_EQ(pelk.Tirar_Palavras_str(c.text, word, c.substitute), c.expected);
        EXPECT_EQ(word, c.wordAfter);
    }
    // A long text walks past any 16-bit position.
    QString longWord = u"x"_s;
    // The lower-case word has to find the upper-case X at the very end, after 40000 dots.
    const QString text = QString(40000, u'.') + u"X"_s;
    EXPECT_EQ(pelk.Tirar_Palavras_str(text, longWord, u"y"_s), QString(40000, u'.') + u"y"_s);
}

// Trims the caller's text in place, then gives it without its first two characters. If the text
// begins with something read as a number ('501', '-5', '+5', '.5', '5.'), the result is empty
// instead. '-.' is no number, so '-.abc' gives 'abc', and a text of two characters or fewer gives
// an empty result.
TEST(Tira_Primeiras_DUAS_Letras, DropsTwoLettersButNotANumberAndTrimsTheCallersText)
{
    const lv::PelkToolkit pelk;
    const struct {
        QString text, expected, textAfter;
    } cases[] = {
        {u"PT501"_s, u"501"_s, u"PT501"_s},
        {u"501"_s, u""_s, u"501"_s},
        {u" PT5"_s, u"5"_s, u"PT5"_s},
        {u"-5abc"_s, u""_s, u"-5abc"_s},
        {u"+5abc"_s, u""_s, u"+5abc"_s},
        {u".5abc"_s, u""_s, u".5abc"_s},
        {u"5.abc"_s, u""_s, u"5.abc"_s},
        {u"P5abc"_s, u"abc"_s, u"P5abc"_s},
        {u"-.abc"_s, u"abc"_s, u"-.abc"_s},
        {u" PT "_s, u""_s, u"PT"_s},
        {u"P"_s, u""_s, u"P"_s},
        {u""_s, u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString text = c.text;
        EXPECT_EQ(pelk.Tira_Primeiras_DUAS_Letras(text), c.expected);
        EXPECT_EQ(text, c.textAfter);
    }
}

// The letter is upper-cased in place and counted regardless of case, 'ç' included. An argument of
// two characters, such as 'an' or ' b', counts 0 even where that pair occurs.
TEST(ContaLetras_lng, CountsOneLetterWithoutRegardToCase)
{
    const lv::PelkToolkit pelk;
    const struct {
        QString text, letter;
        qint32 expected;
        QString letterAfter;
    } cases[] = {
        {u"Banana"_s, u"a"_s, 3, u"A"_s},  {u"BANANA"_s, u"n"_s, 2, u"N"_s}, {u"Ação ação"_s, u"ç"_s, 2, u"Ç"_s},
        {u"Banana"_s, u" "_s, 0, u" "_s},  {u"Banana"_s, u""_s, 0, u""_s},   {u"Banana"_s, u"an"_s, 0, u"AN"_s},
        {u"a b c"_s, u" b"_s, 0, u" B"_s}, {u""_s, u"a"_s, 0, u"A"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.text + u'|' + c.letter).toStdString());
        QString letter = c.letter;
        EXPECT_EQ(pelk.ContaLetras_lng(c.text, letter), c.expected);
        EXPECT_EQ(letter, c.letterAfter);
    }
}

// Changes the caller's text in place and returns the same result. Accented letters in its table
// become plain ones, and every mark or symbol in the third case, º among them, becomes an
// underscore.
TEST(TiraAcentos, ReducesToPlainCharactersInTheCallersTextToo)
{
    const lv::PelkToolkit pelk;
    const struct {
        QString text, expected;
    } cases[] = {
        {u"Ação Nº 5/24"_s, u"Acao N_ 5_24"_s},
        {u"ÃÁÀÂãáàâÈÉÊèéêÌÍìíÓÒÔÕóòôõÙÚùúÇç"_s, u"AAAAaaaaEEEeeeIIiiOOOOooooUUuuCc"_s},
        {u".,|!#$%&/()=?«»{}[]@£§;:-ºª^~*+¨´`€\\<>\""_s, QString(39, u'_')},
        // Left as they are: letters not in the table, digits, blank, apostrophe, underscore.
        {u"ÎÛÜÑîûüñ 09'_ aZ"_s, u"ÎÛÜÑîûüñ 09'_ aZ"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString text = c.text;
        EXPECT_EQ(pelk.TiraAcentos(text), c.expected);
        EXPECT_EQ(text, c.expected);
    }
}

// Rounds half away from zero on the decimal value as written, so 2.675 gives 2.68 and -0.5 gives
// -1. A count from 1 to 6 gives that many places; any other count, 0 included, rounds to a whole
// number that still ends in the decimal mark, as '1,235.' shows. Both marks are whatever text the
// caller passes.
TEST(FormatValores_str, GroupsAndRoundsHalfAwayFromZeroWithTheGivenMarks)
{
    const lv::PelkToolkit pelk;
    const struct {
        double value;
        qint16 decimals;
        QString decimalMark, groups, expected;
    } cases[] = {
        {1234567.891, 2, u"."_s, u","_s, u"1,234,567.89"_s},
        {-0.5, 0, u"."_s, u","_s, u"-1."_s},
        {0.5, 0, u"."_s, u","_s, u"1."_s},
        {2.675, 2, u"."_s, u","_s, u"2.68"_s}, // the written value, not its binary neighbour
        {-2.675, 2, u"."_s, u","_s, u"-2.68"_s},
        {0.0, 3, u"."_s, u","_s, u"0.000"_s},
        {1234.5, 6, u"."_s, u","_s, u"1,234.500000"_s},
        {1234.5, 7, u"."_s, u","_s, u"1,235."_s}, // outside 1..6: no decimals
        {1234.5, -1, u"."_s, u","_s, u"1,235."_s},
        {1e15, 1, u"."_s, u","_s, u"1,000,000,000,000,000.0"_s},
        {1234567.891, 2, u","_s, u"."_s, u"1.234.567,89"_s},
        {1234567.891, 2, u","_s, u" "_s, u"1 234 567,89"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::number(c.value).toStdString() + " " + std::to_string(c.decimals));
        EXPECT_EQ(pelk.FormatValores_str(c.value, c.decimals, c.decimalMark, c.groups), c.expected);
    }
}

// Returns true only when it makes a new folder. An existing folder, a file, an empty path, or a
// path whose parent is missing all give false, and the missing parent is not created.
TEST(Cria_Directorio, CreatesOneNewLevelOnly)
{
    const lv::PelkToolkit pelk;
    const lv::test::TempDir dir;
    QFile file(dir.file(u"ficheiro"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_TRUE(pelk.Cria_Directorio(dir.file(u"novo"_s)));
    EXPECT_TRUE(QFileInfo(dir.file(u"novo"_s)).isDir());
    EXPECT_FALSE(pelk.Cria_Directorio(dir.file(u"novo"_s)));
    EXPECT_FALSE(pelk.Cria_Directorio(dir.path()));
    EXPECT_FALSE(pelk.Cria_Directorio(dir.file(u"ficheiro"_s)));
    EXPECT_FALSE(pelk.Cria_Directorio(dir.file(u"falta/novo"_s)));
    EXPECT_FALSE(QFileInfo::exists(dir.file(u"falta"_s)));
    EXPECT_FALSE(pelk.Cria_Directorio(u""_s));
}

// The default separator is the backslash, so a slash path counts as having no separator unless '/'
// is passed. Nome_do_Ficheiro_str gives what follows the last separator, or the whole text when
// there is none. Directorio_Completo gives everything up to and including it, or an empty text.
// Directorio_Actual gives the last part, or the whole text. A two-character separator such as '::'
// is never found.
TEST(PathTexts, SplitAtTheLastSeparator)
{
    const lv::PelkToolkit pelk;
    const struct {
        const char* what;
        QString result, expected;
    } cases[] = {
        {"file", pelk.Nome_do_Ficheiro_str(u"C:\\dados\\f.txt"_s), u"f.txt"_s},
        {"file", pelk.Nome_do_Ficheiro_str(u"f.txt"_s), u"f.txt"_s},
        {"file", pelk.Nome_do_Ficheiro_str(u"C:\\dados\\"_s), u""_s},
        {"file", pelk.Nome_do_Ficheiro_str(u"/home/f.txt"_s), u"/home/f.txt"_s},
        {"file", pelk.Nome_do_Ficheiro_str(u"  "_s), u"  "_s},
        {"folder", pelk.Directorio_Completo(u"C:\\dados\\f.txt"_s), u"C:\\dados\\"_s},
        {"folder", pelk.Directorio_Completo(u"f.txt"_s), u""_s},
        {"folder", pelk.Directorio_Completo(u"/home/u/f.txt"_s, u"/"_s), u"/home/u/"_s},
        {"folder", pelk.Directorio_Completo(u"a::b"_s, u"::"_s), u""_s},
        {"folder", pelk.Directorio_Completo(u" "_s), u""_s},
        {"current", pelk.Directorio_Actual(u"C:\\dados\\novo"_s), u"novo"_s},
        {"current", pelk.Directorio_Actual(u"C:\\dados\\novo\\"_s), u""_s},
        {"current", pelk.Directorio_Actual(u"novo"_s), u"novo"_s},
        {"current", pelk.Directorio_Actual(u"/home/u"_s, u"/"_s), u"u"_s},
        {"current", pelk.Directorio_Actual(u"a::b"_s, u"::"_s), u"a::b"_s},
        {"current", pelk.Directorio_Actual(u""_s), u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, c.expected);
    }
}

// The entries between semicolons are trimmed. The first entry that starts with the key, matching
// case, gives whatever follows the key and one more character, at most 200 characters. In
// '10:Dez;1:Um;' the key '1' hits '10:Dez' first, so the result is ':Dez'. No matching entry, or
// nothing after the key, gives an empty text.
TEST(Descricao_Lista, GivesTheDescriptionOfTheFirstEntryStartingWithTheKey)
{
    const lv::PelkToolkit pelk;
    const struct {
        QString list, key, expected;
    } cases[] = {
        {u"01:Lisboa;02:Porto;"_s, u"02"_s, u"Porto"_s},
        {u"01:Lisboa;02:Porto;"_s, u"03"_s, u""_s},
        {u"10:Dez;1:Um;"_s, u"1"_s, u":Dez"_s},
        {u" 01 :  Lisboa  ; 02:Porto"_s, u"01"_s, u":  Lisboa"_s},
        {u"01:Lisboa"_s, u"01"_s, u"Lisboa"_s},
        {u"A=Alfa;a=alfa;"_s, u"a"_s, u"alfa"_s},
        {u"X:"_s + QString(300, u'd'), u"X"_s, QString(200, u'd')},
        {u""_s, u"01"_s, u""_s},
        {u"01"_s, u"01"_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.list.left(40) + u'|' + c.key).toStdString());
        EXPECT_EQ(pelk.Descricao_Lista(c.list, c.key), c.expected);
    }
}

// The value is read as a number: a padded text, a double, or an empty QVariant, which counts as 0.
// It is compared with the number at the front of each entry, where an entry without leading digits
// counts as 0. The first equal entry gives its last character, so '3-Tres' gives 's'; no equal
// entry gives an invalid QVariant.
TEST(Conversor_Div, GivesTheCharacterOfTheEntryForTheNumber)
{
    const lv::PelkToolkit pelk;
    const struct {
        QVariant value;
        QString list;
        QVariant expected;
    } cases[] = {
        {1, u"0,N;1,S;"_s, u"S"_s},
        {0, u"0,N;1,S;"_s, u"N"_s},
        {2, u"0,N;1,S;"_s, QVariant()},
        {u" 1 "_s, u"0,N;1,S;"_s, u"S"_s},
        {1.0, u"0,N;1,S;"_s, u"S"_s},
        {0.5, u"0,N;1,S;"_s, QVariant()},
        {QVariant(), u"0,N;1,S;"_s, u"N"_s}, // empty counts as 0
        {3, u"A,x;3-Tres;3,y"_s, u"s"_s},    // last character of the first match
        {0, u"A,x;0,y"_s, u"x"_s},           // no digit counts as 0
        {0, u";0,y"_s, u""_s},               // an empty entry gives an empty text
        {-1, u"0,N;1,S;"_s, QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.value.toString() + u'|' + c.list).toStdString());
        const QVariant result = pelk.Conversor_Div(c.value, c.list);
        EXPECT_EQ(result.isValid(), c.expected.isValid());
        EXPECT_EQ(result.toString(), c.expected.toString());
    }
    // Without a list, 1 still maps to 'S', as it does in '0,N;1,S;'.
    EXPECT_EQ(pelk.Conversor_Div(1), QVariant(u"S"_s));
    // With the third argument true, the result is a Short holding 0 rather than the character.
    const QVariant asValue = pelk.Conversor_Div(1, u"0,N;1,S;"_s, true);
    EXPECT_EQ(asValue.typeId(), QMetaType::Short);
    EXPECT_EQ(asValue.toInt(), 0);
    // A text that is no number raises lv::RaisedError instead of returning a value.
    try {
        pelk.Conversor_Div(u"um"_s);
        ADD_FAILURE() << "no error";
    } catch (const lv::RaisedError& e) {
        EXPECT_EQ(e.number(), 13);
    }
}

} // namespace
