/*
 * Tests QDiv::Extenso, which writes an amount in words and picks the currency wording by comparing
 * the given code with the session's default and euro codes. The Extenso fixture fills those two
 * codes in ParametrosGerais before each test and writes the whole saved structure back afterwards,
 * so a test may change them freely. Cases compare whole strings, blanks included, and error cases
 * compare the number of the lv::RaisedError thrown.
 */
#include "toolkit/QDiv.h"

#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::test::money;

// The session's two currency codes as the parameter reader leaves them.
class Extenso : public ::testing::Test {
protected:
    // ParametrosGerais() is shared session state, so the copy taken here is what TearDown
    // restores; without it a code changed in one test would carry into the next.
    void SetUp() override
    {
        m_saved = ParametrosGerais();
        ParametrosGerais().gstrCambioDef = u"PTE"_s;
        ParametrosGerais().gstrCambioEuro = u"EUR"_s;
    }
    void TearDown() override { ParametrosGerais() = m_saved; }

    // Wraps the amount text in a money value inside a QVariant and passes an empty code when none
    // is given.
    static QString words(const char16_t* amount, const QString& cambio = {})
    {
        return QDiv().Extenso(QVariant::fromValue(money(amount)), cambio);
    }

private:
    ParametrosGeraisValues m_saved;
};

struct Case {
    const char16_t* amount;
    QString cambio;
    QString expected;
};

void expectWords(const Case& c, const QString& actual)
{
    SCOPED_TRACE(QString::fromUtf16(c.amount).toStdString() + " " + c.cambio.toStdString());
    // The pipes around the actual text make leading, trailing and doubled blanks visible in a
    // failure message.
    EXPECT_EQ(actual, c.expected) << "|" << actual.toStdString() << "|";
}

TEST_F(Extenso, WritesTheGivenAmountsWordForWord)
{
    // Expected texts keep the exact spacing: zero starts with a blank, a thousands word with
    // nothing after it is followed by two blanks, and De follows the millions only when nothing
    // below a million comes after (1000000 against 2000500).
    const Case cases[] = {
        {u"0", {}, u" Zero Escudos"_s},
        {u"1", {}, u"Um Escudo"_s},
        {u"1.00", {}, u"Um Escudo"_s},
        {u"1.50", {}, u"Um Escudo e Cinquenta Centavos"_s},
        {u"0.01", {}, u"Um Centavo"_s},
        {u"0.50", {}, u"Cinquenta Centavos"_s},
        {u"2.50", {}, u"Dois Escudos e Cinquenta Centavos"_s},
        {u"21.21", {}, u"Vinte e Um Escudos e Vinte e Um Centavos"_s},
        {u"100", {}, u"Cem Escudos"_s},
        {u"115", {}, u"Cento e Quinze Escudos"_s},
        {u"1100", {}, u"Mil e Cem Escudos"_s},
        {u"1000", {}, u"Mil  Escudos"_s},
        {u"11000", {}, u"Onze Mil  Escudos"_s},
        {u"21000", {}, u"Vinte e Um Mil  Escudos"_s},
        {u"1000000", {}, u"Um Milhão De Escudos"_s},
        {u"2000000", {}, u"Dois Milhões De Escudos"_s},
        {u"2000500", {}, u"Dois Milhões Quinhentos Escudos"_s},
        {u"1500000", {}, u"Um Milhão Quinhentos Mil  Escudos"_s},
        {u"5001001", {}, u"Cinco Milhões Mil Um Escudos"_s},
        {u"21001000", {}, u"Vinte e Um Milhões Mil  Escudos"_s},
        {u"-2", {}, u"Menos Dois Escudos"_s},
        {u"1.01", u"EUR"_s, u"Um Euro e Um Cêntimo"_s},
        {u"2", u"USD"_s, u"Dois"_s},
        {u"999999999.99",
         {},
         u"Novecentos e Noventa e Nove Milhões Novecentos e Noventa e Nove Mil Novecentos e Noventa e Nove "
         u"Escudos e Noventa e Nove Centavos"_s},
    };
    for (const Case& c : cases)
        expectWords(c, words(c.amount, c.cambio));
}

// Written by hand from Portuguese usage and the joining rules (no "e" after
// the millions or thousands word, "Tres" without accent, the pieces' own
// blanks), not taken from a run of the code.
TEST_F(Extenso, AgreesWithAmountsWrittenByHand)
{
    // Cents are rounded to two places with half going up: 0.005 is one cent and 2.994 becomes
    // 2.99; a code matching neither session code writes no currency words, so 0 in USD gives an
    // empty string.
    const Case cases[] = {
        {u"2", {}, u"Dois Escudos"_s},
        {u"3", {}, u"Tres Escudos"_s},
        {u"10", {}, u"Dez Escudos"_s},
        {u"12", {}, u"Doze Escudos"_s},
        {u"14", {}, u"Catorze Escudos"_s},
        {u"16.16", {}, u"Dezasseis Escudos e Dezasseis Centavos"_s},
        {u"19", {}, u"Dezanove Escudos"_s},
        {u"20", {}, u"Vinte Escudos"_s},
        {u"99.99", {}, u"Noventa e Nove Escudos e Noventa e Nove Centavos"_s},
        {u"101", {}, u"Cento e Um Escudos"_s},
        {u"110", {}, u"Cento e Dez Escudos"_s},
        {u"200", {}, u"Duzentos Escudos"_s},
        {u"345", {}, u"Trezentos e Quarenta e Cinco Escudos"_s},
        {u"678", {}, u"Seiscentos e Setenta e Oito Escudos"_s},
        {u"999", {}, u"Novecentos e Noventa e Nove Escudos"_s},
        {u"1234", {}, u"Mil Duzentos e Trinta e Quatro Escudos"_s},
        {u"1500.50", {}, u"Mil Quinhentos Escudos e Cinquenta Centavos"_s},
        {u"2000", {}, u"Dois Mil  Escudos"_s},
        {u"2001", {}, u"Dois Mil Um Escudos"_s},
        {u"2100", {}, u"Dois Mil e Cem Escudos"_s},
        {u"13013", {}, u"Treze Mil Treze Escudos"_s},
        {u"100000", {}, u"Cem Mil  Escudos"_s},
        {u"101000", {}, u"Cento e Um Mil  Escudos"_s},
        {u"1000001", {}, u"Um Milhão Um Escudos"_s},
        {u"1000100", {}, u"Um Milhão e Cem Escudos"_s},
        {u"1001000", {}, u"Um Milhão Mil  Escudos"_s},
        {u"10000000", {}, u"Dez Milhões De Escudos"_s},
        {u"12000000", {}, u"Doze Milhões De Escudos"_s},
        {u"100000000", {}, u"Cem Milhões De Escudos"_s},
        {u"0.10", {}, u"Dez Centavos"_s},
        {u"0.17", {}, u"Dezassete Centavos"_s},
        {u"0.99", {}, u"Noventa e Nove Centavos"_s},
        {u"0.005", {}, u"Um Centavo"_s},
        {u"2.994", {}, u"Dois Escudos e Noventa e Nove Centavos"_s},
        {u"-0.01", {}, u"Menos Um Centavo"_s},
        {u"-1500.50", {}, u"Menos Mil Quinhentos Escudos e Cinquenta Centavos"_s},
        {u"0", u"EUR"_s, u" Zero Euros"_s},
        {u"2.02", u"EUR"_s, u"Dois Euros e Dois Cêntimos"_s},
        {u"1000000", u"EUR"_s, u"Um Milhão De Euros"_s},
        {u"2.50", u"USD"_s, u"Dois e Cinquenta"_s},
        {u"0", u"USD"_s, u""_s},
    };
    for (const Case& c : cases)
        expectWords(c, words(c.amount, c.cambio));
}

TEST_F(Extenso, ChoosesTheCurrencyByTheSessionCodesExactly)
{
    // Codes match exactly and with case: eur and pte select neither currency; with a blank euro
    // code an empty code matches it before the default, and when both session codes are EUR the
    // euro wording is used.
    const struct {
        QString def;
        QString euro;
        QString cambio;
        QString expected;
    } cases[] = {
        {u"PTE"_s, u"EUR"_s, u""_s, u"Dois Escudos"_s},
        {u"PTE"_s, u"EUR"_s, u"PTE"_s, u"Dois Escudos"_s},
        {u"PTE"_s, u"EUR"_s, u"EUR"_s, u"Dois Euros"_s},
        {u"PTE"_s, u"EUR"_s, u"eur"_s, u"Dois"_s},
        {u"PTE"_s, u"EUR"_s, u"pte"_s, u"Dois"_s},
        // A blank euro code takes the empty code of the cheque printout.
        {u"PTE"_s, u""_s, u""_s, u"Dois Euros"_s},
        {u"EUR"_s, u"EUR"_s, u"EUR"_s, u"Dois Euros"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.def + u'/' + c.euro + u'/' + c.cambio).toStdString());
        ParametrosGerais().gstrCambioDef = c.def;
        ParametrosGerais().gstrCambioEuro = c.euro;
        EXPECT_EQ(words(u"2", c.cambio), c.expected);
    }
}

// Integers of any width and numeric text are read as amounts; 12.5 becomes 12 and 50 cents.
TEST_F(Extenso, ReadsNumbersOfAnyVariantType)
{
    const QDiv div;
    EXPECT_EQ(div.Extenso(QVariant(21)), u"Vinte e Um Escudos"_s);
    EXPECT_EQ(div.Extenso(QVariant(qint64{-3})), u"Menos Tres Escudos"_s);
    EXPECT_EQ(div.Extenso(QVariant(u"12.5"_s)), u"Doze Escudos e Cinquenta Centavos"_s);
}

TEST_F(Extenso, RefusesWhatDoesNotFitOrIsNoNumber)
{
    const QDiv div;
    // Error 5 is raised once the rounded magnitude reaches 1000000000, so 999999999.995 fails
    // after rounding to 1000000000.00; text that is no number and a null variant raise 13.
    const struct {
        QVariant value;
        int number;
    } cases[] = {
        {QVariant::fromValue(money(u"1000000000")), 5},
        {QVariant::fromValue(money(u"-1000000000")), 5},
        {QVariant::fromValue(money(u"999999999.995")), 5}, // rounds up to the first that does not fit
        {QVariant::fromValue(lv::Money::max()), 5},
        {QVariant(u"doze"_s), 13},
        {QVariant(), 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        try {
            const QString words = div.Extenso(c.value);
            // Getting here means nothing was raised, which fails the case.
            ADD_FAILURE() << "wrote " << words.toStdString();
        } catch (const lv::RaisedError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
}

} // namespace
