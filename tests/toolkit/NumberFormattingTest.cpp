/*
 * Checks the number and flag helpers of QDiv. FDNum and XX_Segura_FDNum turn a Money into
 * fixed-width text and write back, through their reference parameters, the decimals, alignment,
 * field code and separators they actually used. Arredonda and ArredondaDez round, and CurToSQL,
 * GData, BoolToInt, IntToBool and IsNulo convert values. Each test gets a new fixture, so it has
 * its own QDiv and recording sink, and the messages a helper posts instead of failing can be
 * counted and read. Expected texts are fixed strings, so padding widths and separators are checked
 * exactly.
 */
#include "toolkit/QDiv.h"

#include "ToolkitTestSupport.h"
#include "platform/RecordingMessageSink.h"
#include "toolkit/RaisedError.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::Money;
using lv::test::money;

class NumberFormatting : public lv::test::WithFreshSeparators {
protected:
    QDiv div;
    // Records messages for the fixture's lifetime; tests use empty(), count() and last() to check
    // that bad input posts exactly one message and good input posts none.
    lv::ScopedRecordingMessageSink sink;
};

TEST_F(NumberFormatting, FDNumWritesFieldsAndWritesBackWhatItApplied)
{
    // The cases show the codes. Alignment 0 becomes 1 (left) and 2 sets the text right. Field
    // codes 1, 2 and 3 pad to 8, 14 and 18 characters, and 4 gives empty text. Decimals are
    // clamped into 0 to 6, so 9 gives 6 and -1 gives 0. An empty decimal separator becomes '.',
    // while an empty thousands separator stays empty.
    const struct {
        Money value;
        qint32 decimals;
        qint16 align;
        qint16 field;
        QString thousands;
        QString decimal;
        QString expected;
        // What the caller's variables hold afterwards.
        qint32 decimalsAfter;
        qint16 alignAfter;
        qint16 fieldAfter;
        QString thousandsAfter;
        QString decimalAfter;
    } cases[] = {
        {money(u"1234567.891"), 2, 0, 0, u""_s, u""_s, u"1234567.89"_s + QString(8, u' '), 2, 1, 3, u""_s, u"."_s},
        {money(u"1234.5"), 2, 2, 2, u"."_s, u","_s, QString(6, u' ') + u"1.234,50"_s, 2, 2, 2, u"."_s, u","_s},
        {money(u"1.5"), 9, 1, 3, u""_s, u""_s, u"1.500000"_s.leftJustified(18), 6, 1, 3, u""_s, u"."_s},
        {money(u"1.5"), -1, 1, 3, u""_s, u""_s, u"2."_s.leftJustified(18), 0, 1, 3, u""_s, u"."_s},
        {money(u"2.5"), 0, 1, 3, u""_s, u""_s, u"3."_s.leftJustified(18), 0, 1, 3, u""_s, u"."_s},
        {money(u"-2.5"), 0, 1, 3, u""_s, u""_s, u"-3."_s.leftJustified(18), 0, 1, 3, u""_s, u"."_s},
        {money(u"2.675"), 2, 1, 1, u""_s, u""_s, u"2.68    "_s, 2, 1, 1, u""_s, u"."_s},
        {money(u"-1.005"), 2, 1, 1, u""_s, u""_s, u"-1.01   "_s, 2, 1, 1, u""_s, u"."_s},
        {money(u"123456789012.5"), 2, 1, 1, u""_s, u""_s, u"12345678"_s, 2, 1, 1, u""_s, u"."_s},
        {money(u"1234.5"), 2, 1, 4, u""_s, u""_s, u""_s, 2, 1, 4, u""_s, u"."_s},
        // A longer thousands separator goes in whole; the decimal one too.
        {money(u"1234567"), 0, 2, 3, u".."_s, u"<>"_s, u"     1..234..567<>"_s, 0, 2, 3, u".."_s, u"<>"_s},
    };
    // Rounding is half away from zero on the exact decimal: 2.675 gives 2.68 and -2.5 gives -3.
    // With zero decimals the separator still ends the text, as in '3.'. Text longer than the field
    // is cut to its width: 123456789012.50 keeps only its first 8 characters in field 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // These are copies because FDNum writes its choices back through these references and the
        // case table is const.
        qint32 decimals = c.decimals;
        qint16 align = c.align;
        qint16 field = c.field;
        QString thousands = c.thousands;
        QString decimal = c.decimal;
        EXPECT_EQ(div.FDNum(c.value, decimals, align, field, thousands, decimal), c.expected);
        EXPECT_EQ(decimals, c.decimalsAfter);
        EXPECT_EQ(align, c.alignAfter);
        EXPECT_EQ(field, c.fieldAfter);
        EXPECT_EQ(thousands, c.thousandsAfter);
        EXPECT_EQ(decimal, c.decimalAfter);
    }
}

TEST_F(NumberFormatting, FDNumTakesBlankSeparatorsFromTheDefaults)
{
    // Separators made only of spaces, unlike empty ones, are replaced by these global defaults,
    // and the replacements are written back to the caller's variables.
    gstrSepMilhares = u"."_s;
    gstrSepDecimal = u","_s;
    qint32 decimals = 2;
    qint16 align = 0;
    qint16 field = 0;
    QString thousands = u" "_s;
    QString decimal = u"  "_s;
    EXPECT_EQ(div.FDNum(money(u"1234.5"), decimals, align, field, thousands, decimal),
              u"1.234,50"_s.leftJustified(18));
    EXPECT_EQ(thousands, u"."_s);
    EXPECT_EQ(decimal, u","_s);
}

// Passing only a value, or literal separators, shows that callers need not supply variables for
// the written-back parameters. In the second call the blank decimal separator is replaced, and '.'
// appears, while ',' is kept as the thousands separator.
TEST_F(NumberFormatting, FDNumAcceptsLiteralsAndLeftOutArguments)
{
    // The list filler's call: decimals only, the rest defaulted.
    EXPECT_EQ(div.FDNum(money(u"12.345"), 2).trimmed(), u"12.35"_s);
    // The cheque printout's call with a blank decimal separator.
    EXPECT_EQ(div.FDNum(money(u"1234.5"), 2, qint16(2), qint16(2), u","_s, u" "_s), u"      1,234.50"_s);
}

// XX_Segura_FDNum behaves differently from FDNum. Empty separators default to ',' and '$',
// decimals are clamped into 0 to 4 (9 gives 4), blank separators are used as given, and neither
// field code 0 nor alignment 0 is defaulted. Alignment and field are passed by value here, so only
// decimals and separators are checked after the call.
TEST_F(NumberFormatting, XX_Segura_FDNumHasItsOwnDefaultsAndClamp)
{
    const struct {
        Money value;
        qint32 decimals;
        qint16 align;
        qint16 field;
        QString thousands;
        QString decimal;
        QString expected;
        qint32 decimalsAfter;
        QString thousandsAfter;
        QString decimalAfter;
    } cases[] = {
        {money(u"1234.5"), 2, 1, 3, u""_s, u""_s, u"1,234$50"_s.leftJustified(18), 2, u","_s, u"$"_s},
        {money(u"1234.5"), 9, 2, 2, u""_s, u""_s, u"1,234$5000"_s.rightJustified(14), 4, u","_s, u"$"_s},
        {money(u"1.5"), -2, 1, 1, u","_s, u"."_s, u"2.      "_s, 0, u","_s, u"."_s},
        // Blank separators are kept as they are.
        {money(u"1234.5"), 2, 1, 3, u" "_s, u" "_s, u"1 234 50"_s.leftJustified(18), 2, u" "_s, u" "_s},
        // Field code 0 is not defaulted: no field.
        {money(u"1234.5"), 2, 1, 0, u""_s, u""_s, u""_s, 2, u","_s, u"$"_s},
        // Alignment 0 is not defaulted either: the text is set left.
        {money(u"7"), 0, 0, 1, u""_s, u""_s, u"7$      "_s, 0, u","_s, u"$"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        qint32 decimals = c.decimals;
        QString thousands = c.thousands;
        QString decimal = c.decimal;
        EXPECT_EQ(div.XX_Segura_FDNum(c.value, decimals, c.align, c.field, thousands, decimal), c.expected);
        EXPECT_EQ(decimals, c.decimalsAfter);
        EXPECT_EQ(thousands, c.thousandsAfter);
        EXPECT_EQ(decimal, c.decimalAfter);
    }
}

// Both signs round away from zero, so -0.0005 at 3 decimals gives -0.001, not zero. A precision in
// range posts no message.
TEST_F(NumberFormatting, ArredondaRoundsHalfAwayFromZero)
{
    const struct {
        Money value;
        qint16 decimals;
        Money expected;
    } cases[] = {
        {money(u"2.345"), 2, money(u"2.35")},
        {money(u"-2.345"), 2, money(u"-2.35")},
        {money(u"2.675"), 2, money(u"2.68")},
        {money(u"0.125"), 2, money(u"0.13")},
        {money(u"2.5"), 0, money(u"3")},
        {money(u"-2.5"), 0, money(u"-3")},
        {money(u"1.2345"), 3, money(u"1.235")},
        {money(u"-0.0005"), 3, money(u"-0.001")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(div.Arredonda(c.value, c.decimals), c.expected);
    }
    EXPECT_TRUE(sink.empty());
}

TEST_F(NumberFormatting, ArredondaRefusesDecimalsOutsideZeroToFour)
{
    // Each value gets a cleared sink, so the count covers one call. An out-of-range precision
    // returns an empty Money and posts one message with no icon and only an Ok button.
    for (qint16 decimals : {qint16(5), qint16(-1)}) {
        sink.clear();
        EXPECT_EQ(div.Arredonda(money(u"2.345"), decimals), Money());
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().text, u"O Número de casas Decimais tem que ser  entre (0 e 4)"_s);
        EXPECT_EQ(sink.last().icon, lv::MsgIcon::None);
        EXPECT_EQ(sink.last().buttons, lv::MsgButtons::Ok);
        EXPECT_EQ(sink.last().title, u"LUMIVART"_s);
    }
}

// The optional third argument is a width: 0 is replaced by 12 through the reference, and any other
// value is left alone.
TEST_F(NumberFormatting, ArredondaWritesTheDefaultWidthBack)
{
    qint16 width = 0;
    div.Arredonda(money(u"1"), 2, width);
    EXPECT_EQ(width, 12);
    width = 5;
    div.Arredonda(money(u"1"), 2, width);
    EXPECT_EQ(width, 5);
}

// An upDown above 0 moves to the next ten away from zero, even from an exact multiple: 1230 gives
// 1240 and 0 gives 10. An upDown of 0 or below, as with -3, moves toward zero. The cases fit
// rounding to whole units first: 1299.5 becomes 1300, but 1234.5 becomes 1230.
TEST_F(NumberFormatting, ArredondaDezMovesToTens)
{
    const struct {
        Money value;
        qint16 upDown;
        Money expected;
    } cases[] = {
        {money(u"1234"), 0, money(u"1230")},
        {money(u"-1237"), 0, money(u"-1230")},
        {money(u"7"), 0, money(u"0")},
        {money(u"1234"), -3, money(u"1230")},
        {money(u"1234.5"), 0, money(u"1230")},
        {money(u"1299.5"), 0, money(u"1300")},
        {money(u"1234"), 1, money(u"1240")},
        {money(u"1230"), 1, money(u"1240")},
        {money(u"1294"), 1, money(u"1300")},
        {money(u"-1234"), 1, money(u"-1240")},
        {money(u"-1230"), 1, money(u"-1240")},
        {money(u"7"), 1, money(u"10")},
        {money(u"-7"), 1, money(u"-10")},
        {money(u"0"), 1, money(u"10")},
        {money(u"1234"), 5, money(u"1240")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " upDown " + std::to_string(c.upDown));
        // The result is a QVariant, so the test first checks that it holds a Money before
        // comparing.
        const QVariant result = div.ArredondaDez(c.value, c.upDown);
        ASSERT_EQ(result.metaType(), QMetaType::fromType<Money>());
        EXPECT_EQ(result.value<Money>(), c.expected);
    }
}

TEST_F(NumberFormatting, ArredondaDezRaisesOverflowBeyondTheRange)
{
    // Moving Money::max() up to the next ten leaves Money's range, which raises error 6.
    try {
        div.ArredondaDez(Money::max(), 1);
        FAIL() << "no error raised";
    } catch (const lv::RaisedError& error) {
        EXPECT_EQ(error.number(), 6);
    }
}

// The text has '.' as its decimal point, no thousands separator and no trailing zeros, so 10 stays
// '10' and 0.0001 keeps its four places.
TEST_F(NumberFormatting, CurToSQLWritesAPlainLiteral)
{
    const struct {
        Money value;
        QString expected;
    } cases[] = {
        {money(u"1234.5"), u"1234.5"_s},
        {money(u"-1234.5"), u"-1234.5"_s},
        {money(u"-0.25"), u"-0.25"_s},
        {money(u"10"), u"10"_s},
        {money(u"0"), u"0"_s},
        {money(u"0.0001"), u"0.0001"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(div.CurToSQL(c.value), c.expected);
}

TEST_F(NumberFormatting, TextsDoNotFollowTheUsersLocale)
{
    // The default locale is switched to one that writes ',' for decimals, yet the outputs still
    // use '.' and dd-MM-yyyy. QLocale::setDefault is process-wide, so the previous default is
    // restored at the end to keep it from reaching later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    EXPECT_EQ(div.CurToSQL(money(u"-1234.5")), u"-1234.5"_s);
    EXPECT_EQ(div.FDNum(money(u"1234.5"), 2).trimmed(), u"1234.50"_s);
    EXPECT_EQ(div.GData(u"2024-03-05"_s), u"05-03-2024"_s);
    QLocale::setDefault(previous);
}

TEST_F(NumberFormatting, FlagsConvertBetweenTruthAndZeroOrOne)
{
    EXPECT_EQ(div.BoolToInt(true), 1);
    EXPECT_EQ(div.BoolToInt(false), 0);
    EXPECT_TRUE(div.IntToBool(1));
    EXPECT_FALSE(div.IntToBool(0));
    EXPECT_TRUE(sink.empty());

    // IntToBool accepts only 1 and 0. Any other value returns false and posts one message of the
    // same shape as Arredonda's.
    for (qint16 value : {qint16(2), qint16(-1)}) {
        sink.clear();
        EXPECT_FALSE(div.IntToBool(value));
        ASSERT_EQ(sink.count(), 1);
        EXPECT_EQ(sink.last().text, u"Esta Função só deve ser utilizada com valores de 1 e 0"_s);
        EXPECT_EQ(sink.last().icon, lv::MsgIcon::None);
        EXPECT_EQ(sink.last().buttons, lv::MsgButtons::Ok);
        EXPECT_EQ(sink.last().title, u"LUMIVART"_s);
    }
}

// Only a valid but null QVariant is replaced. An invalid QVariant() stays invalid, and values such
// as 0 or empty text are kept.
TEST_F(NumberFormatting, IsNuloReplacesOnlyDatabaseNulls)
{
    // What a query hands over for a null column: a typed, null value.
    const QVariant databaseNull{QMetaType::fromType<QString>()};
    EXPECT_EQ(div.IsNulo(databaseNull, 5), QVariant(5));
    EXPECT_EQ(div.IsNulo(QVariant(0), 5), QVariant(0));
    EXPECT_EQ(div.IsNulo(QVariant(u""_s), 5), QVariant(u""_s));
    EXPECT_FALSE(div.IsNulo(QVariant(), 5).isValid());
}

} // namespace
