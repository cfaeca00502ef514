/*
 * Tests two reworks of list text: AcertaDecimais, which pads a number text to six decimals, and
 * Carrega_Lista_CamposESPCIAL, which rewrites the hidden DATA_ and VALOR_ twin columns in the form
 * the list filler uses. The Rework fixture builds a five-column list whose shown Data and Valor
 * columns each have a hidden twin. Rows are added with some twins empty, some prefilled by
 * sortableValueText, and some holding texts that are no date. The checks cover the rewritten
 * twins, the order the list takes afterwards, the progress bar and the row-number argument.
 */
#include "toolkit/ListViewRework.h"
#include "toolkit/PelkToolkit.h"

#include "ListViewTestSupport.h"
#include "ToolkitTestSupport.h"
#include "toolkit/ListViewFill.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/MenuProgress.h"
#include "toolkit/RaisedError.h"
#include "toolkit/Separators.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::test::columnTexts;

TEST(AcertaDecimais, BringsANumberTextToSixDecimalsAndWritesItBack)
{
    // Each case sets the global decimal separator before the call, so one PelkToolkit serves every
    // case. The expected texts show that an existing "," or "." in the input is kept even when the
    // global separator differs, that more than six decimals are left as they are, and that a blank
    // separator falls back to ".".
    const struct {
        QString separator;  // gstrSepDecimal
        QString in, out;
    } cases[] = {
        {u"."_s, u"1234.5"_s, u"1234.500000"_s},
        {u"."_s, u"1234.567891"_s, u"1234.567891"_s},
        {u"."_s, u"1234.5678912"_s, u"1234.5678912"_s},
        {u","_s, u"1234"_s, u"1234,000000"_s},
        {u"."_s, u"12,5"_s, u"12,500000"_s},
        {u"."_s, u"0."_s, u"0.000000"_s},
        // A blank default would give 1234000000.
        {u""_s, u"1234"_s, u"1234.000000"_s},
    };
    lv::PelkToolkit pelk;
    for (const auto& c : cases) {
        SCOPED_TRACE((c.separator + u' ' + c.in).toStdString());
        gstrSepDecimal = c.separator;
        QString value = c.in;
        // The result is checked both as the return value and in the argument, which is passed by
        // reference and rewritten.
        EXPECT_EQ(pelk.AcertaDecimais(value), c.out);
        EXPECT_EQ(value, c.out);
    }
    // Puts the global separators back so later tests do not run with the last case's separator.
    lv::test::resetSeparators();
}

// Columns: 0 Nome, 1 Data, 2 Valor, 3 DATA_Data, 4 VALOR_Valor.
class Rework : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Columns 3 and 4 carry the keys DATA and VALOR, which mark them as the hidden twins of
        // Data and Valor that Carrega_Lista_CamposESPCIAL rewrites.
        pelk.Cria_lvwLISTA(list, u"Nome,2000,,,n/Data,1000,C,DATA,d/Valor,1000,D,VALOR,v/"_s);
    }

    // Rows passed without hidden texts get empty twins, which is what the rework must fill in.
    void add(const QString& name, const QString& date, const QString& value, const QString& hiddenDate = {},
             const QString& hiddenValue = {})
    {
        list.addItem(std::vector<QString>{name, date, value, hiddenDate, hiddenValue});
    }

    lv::PelkToolkit pelk;
    lv::ListViewModel list;
};

// Each row is added in a different state: prefilled by the filler, typed with a thousands
// separator, negative, and with a shown date that does not parse.
TEST_F(Rework, WritesTheHiddenFormsTheListFillerWritesSoReworkedAndFilledRowsSortTogether)
{
    // The filler's form (four decimals, 21 characters, negatives as nines'
    // complement) is kept, not a second one: a column holding two forms
    // would sort by form first and amount second.
    add(u"filled"_s, u"31-12-2023"_s, u"10.00"_s, u"2023-12-31"_s, lv::listview::sortableValueText(lv::test::money(u"10")));
    add(u"typed"_s, u"05-01-2024"_s, u"1,234.5"_s);
    add(u"negative"_s, u"01-02-2023"_s, u"-12"_s);
    add(u"no date"_s, u"soon"_s, u"9.5"_s, u"kept"_s);
    // The sort is only noted here, not applied; the rework then sorts by column 4, which the
    // Sorted check below confirms.
    list.setSorting(false, 4, lv::ListSortOrder::Ascending);

    pelk.Carrega_Lista_CamposESPCIAL(list);

    EXPECT_TRUE(list.Sorted());
    // The typed "1,234.5" sorts last, showing that the thousands separator is read rather than
    // stopping the number at the comma.
    EXPECT_EQ(columnTexts(list, 0), (QStringList{u"negative"_s, u"no date"_s, u"filled"_s, u"typed"_s}));
    // The amount -12 becomes "-999999999999987.9999", a text that sorts before every positive form
    // of the same width.
    EXPECT_EQ(columnTexts(list, 4),
              (QStringList{u"-999999999999987.9999"_s, u"0000000000000009.5000"_s, u"0000000000000010.0000"_s,
                           u"0000000000001234.5000"_s}));
    // Shown dates in dd-mm-yyyy become yyyy-mm-dd, so text order is date order.
    EXPECT_EQ(columnTexts(list, 3), (QStringList{u"2023-02-01"_s, u"kept"_s, u"2023-12-31"_s, u"2024-01-05"_s}))
        << "a text that is no date leaves its hidden cell as it was";
}

// Amounts at seven digits and more, and at the ends of the money range, must still order by size
// once they are in sortable form.
TEST_F(Rework, AmountsOfTenMillionAndMoreSortAfterSmallerOnes)
{
    add(u"big"_s, u"01-01-2024"_s, u"12,345,678.00"_s);
    add(u"filled"_s, u"01-01-2024"_s, u"10,000,000.00"_s, u"2024-01-01"_s,
        lv::listview::sortableValueText(lv::test::money(u"10000000")));
    add(u"small"_s, u"01-01-2024"_s, u"9,999,999.00"_s);
    add(u"largest"_s, u"01-01-2024"_s, u"922,337,203,685,477.58"_s);
    add(u"most negative"_s, u"01-01-2024"_s, u"-922,337,203,685,477.58"_s);
    add(u"negative"_s, u"01-01-2024"_s, u"-10,000,000.00"_s);
    // The rework sorts by hidden column 4 ascending, so the names come out in amount order.
    list.setSorting(false, 4, lv::ListSortOrder::Ascending);

    pelk.Carrega_Lista_CamposESPCIAL(list);

    EXPECT_EQ(columnTexts(list, 0), (QStringList{u"most negative"_s, u"negative"_s, u"small"_s, u"filled"_s,
                                                 u"big"_s, u"largest"_s}));
}

TEST_F(Rework, OneRowOnlyWithoutTheProgressBar)
{
    struct Bar final : lv::MenuProgressBar {
        bool isShown() const override { return shown; }
        void setShown(bool s) override { shown = s, everShown = everShown || s; }
        qint32 value() const override { return 0; }
        void setValue(qint32) override {}
        qint32 maximum() const override { return 1; }
        void setMaximum(qint32) override {}
        void repaintNow() override {}
        bool shown = false, everShown = false;
    } bar;
    // The bar lives on the stack, so it is uninstalled at the end of the test before it goes out
    // of scope.
    lv::installMenuProgressBar(&bar);
    add(u"a"_s, u"01-01-2020"_s, u"1"_s);
    add(u"b"_s, u"02-01-2020"_s, u"2"_s);
    add(u"c"_s, u"03-01-2020"_s, u"3"_s);

    // Row argument 2 is 1-based and reworks only the second row ("b"); the other twins stay empty,
    // and a single row needs no progress bar.
    pelk.Carrega_Lista_CamposESPCIAL(list, 2);
    EXPECT_EQ(columnTexts(list, 4), (QStringList{{}, u"0000000000000002.0000"_s, {}}));
    EXPECT_FALSE(bar.everShown);

    // Argument 0 reworks every row and shows the bar while it runs.
    pelk.Carrega_Lista_CamposESPCIAL(list, 0);
    EXPECT_TRUE(bar.everShown);
    EXPECT_FALSE(bar.shown) << "hidden again at the end";
    // Row 4 is past the three rows and raises an error instead of being ignored.
    EXPECT_THROW(pelk.Carrega_Lista_CamposESPCIAL(list, 4), lv::RaisedError);
    lv::installMenuProgressBar(nullptr);
}

TEST_F(Rework, AListWithoutADateOrValueKeyIsLeftAsItIs)
{
    // The first definition has no keys at all. The second has keys, but none of them is DATA or
    // VALOR, so nothing is rewritten and nothing is sorted.
    for (const QString& definition : {u"Nome,2000/Outro,1000/"_s, u"Nome,2000,,Codigo/Datas,1000,,Dia/"_s}) {
        SCOPED_TRACE(definition.toStdString());
        // The list holds exactly two rows on each pass, so Cria_lvwLISTA must also drop the rows
        // left from the pass before.
        pelk.Cria_lvwLISTA(list, definition);
        list.setSorting(false, 0, lv::ListSortOrder::Ascending);
        list.addItem(std::vector<QString>{u"b"_s, u"1"_s});
        list.addItem(std::vector<QString>{u"a"_s, u"2"_s});
        pelk.Carrega_Lista_CamposESPCIAL(list);
        EXPECT_FALSE(list.Sorted());
        EXPECT_EQ(columnTexts(list, 0), (QStringList{u"b"_s, u"a"_s}));
    }
}

} // namespace
