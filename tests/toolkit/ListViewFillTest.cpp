/*
 * Checks CarregaLVW_GERAL, which runs an SQL statement and writes each record as a row of a list
 * built by Cria_lvwLISTA, finding each column's field by the column's tag. It also checks the
 * lv::listview helpers that produce the shown and sortable texts of dates and amounts. The
 * ListFill fixture adds a small ListaTeste table to the fixture company's database, holding a
 * date, an amount and nulls, and fixes the decimal places at two. The tests cover the modes that
 * decide which rows are replaced or added, the check flag, connections, empty results and sorted
 * lists. They also cover failures, which show one box and keep what was written before.
 */
#include "toolkit/ListViewFill.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"

#include "FailingRead.h"
#include "ListViewTestSupport.h"
#include "MoneyLiteral.h"
#include "platform/RecordingMessageSink.h"
#include "platform/db/Connection.h"
#include "toolkit/DateText.h"
#include "toolkit/Decimal.h"
#include "toolkit/Money.h"
#include "toolkit/QDiv.h"
#include "toolkit/RaisedError.h"
#include "toolkit/Separators.h"
#include "toolkit/TextTools.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;

namespace {

using lv::test::columnTexts;
using lv::test::rowTexts;

// These expect TabGrupoPro in the fixture company to hold exactly these seven codes, in this
// order.
const QString kGroups = u"Select Codigo,Descricao from TabGrupoPro With (NoLock) Order by Codigo"_s;
const QString kGroupColumns = u"Código,700,,,Codigo/Descrição,2850,,,Descricao/"_s;
const QStringList kGroupCodes = {u"DERM"_s, u"MNSRM"_s, u"MSRM"_s, u"ORTO"_s, u"PUER"_s, u"SUPL"_s, u"VET"_s};

// glngCasaDec is process-wide: SetUp sets it to 2 so amounts show as "1234.50", and TearDown
// restores it. The sink member lives for the whole test, so every box shown by any call in it is
// recorded.
class ListFill : public lv::test::OnFixtureCompany {
protected:
    void SetUp() override
    {
        OnFixtureCompany::SetUp();
        m_savedDecimals = ParametrosGerais().glngCasaDec;
        ParametrosGerais().glngCasaDec = 2;
        // A table with the kinds of values the lists show.
        ASSERT_TRUE(gConnLocal().execute(u"create table ListaTeste (Codigo varchar(10), Nome varchar(40), "
                                         u"Data varchar(10), Valor money, Nota varchar(20))"_s))
            << gConnLocal().lastError().description.toStdString();
        // A default QVariant binds as SQL NULL, which gives record 03 its empty fields.
        const QVariant null;
        const QVariantList rows[] = {
            {u"01"_s, u"Alfa"_s, u"2024-03-05"_s, 1234.5, null},
            {u"02"_s, u"Beta"_s, u"2023-12-31"_s, 0.5, u"x"_s},
            {u"03"_s, null, null, null, u"y"_s},
        };
        for (const QVariantList& row : rows)
            ASSERT_TRUE(gConnLocal().execute(u"insert into ListaTeste values (?,?,?,?,?)"_s, row));
    }
    void TearDown() override
    {
        ParametrosGerais().glngCasaDec = m_savedDecimals;
        OnFixtureCompany::TearDown();
    }

    // CarregaLVW_GERAL takes the connection pointer as a variable it can write to, as the next
    // test shows; fill hands it a null one and ignores what comes back.
    void fill(const QString& sql, const QString& mode, bool check = false)
    {
        lv::db::Connection* none = nullptr;
        m_pelk.CarregaLVW_GERAL(m_list, sql, mode, check, none);
    }

    lv::PelkToolkit m_pelk;
    lv::ListViewModel m_list;
    lv::ScopedRecordingMessageSink m_sink;
    qint32 m_savedDecimals = 0;
};

// With a null connection variable, the main connection is used and its address is written back.
// The stale row is cleared first, records arrive in the statement's ORDER BY order, none is
// checked, no box is shown and the pointer ends at the default.
TEST_F(ListFill, ReloadsOneRowPerRecordInTheStatementsOrderOnTheMainConnection)
{
    m_pelk.Cria_lvwLISTA(m_list, kGroupColumns);
    m_list.addItem(u"stale"_s);

    lv::db::Connection* connection = nullptr;
    m_pelk.CarregaLVW_GERAL(m_list, kGroups, lv::AccaoRecarregar, false, connection);

    EXPECT_EQ(connection, &gConnLocal()) << "the caller's variable receives the main connection";
    EXPECT_EQ(columnTexts(m_list, 0), kGroupCodes);
    EXPECT_EQ(rowTexts(m_list, 6), (QStringList{u"VET"_s, u"Produtos Veterinários"_s}));
    EXPECT_EQ(lv::test::checksOf(m_list), std::vector<bool>(7, false));
    EXPECT_TRUE(m_sink.empty());
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
}

// Each mode starts from a list holding one old row. The empty mode clears that row before writing.
// X and n keep it and add the records after it, and n also selects the last new row and asks for
// it to be scrolled into view. In a or A, the selected row is overwritten by each record in turn
// except for its first cell, so it ends with "old" and the last record's name "Beta". a and A
// behave alike, as do n and N.
TEST_F(ListFill, ModesDecideWhichRowsAreWritten)
{
    const QString twoRecords = u"Select Codigo,Nome from ListaTeste where Codigo<'03' order by Codigo"_s;
    const struct {
        QString mode;
        QStringList firstColumn;
        QStringList secondColumn;
        int selected;
    } cases[] = {
        {u""_s, {u"01"_s, u"02"_s}, {u"Alfa"_s, u"Beta"_s}, -1},
        {u"X"_s, {u"old"_s, u"01"_s, u"02"_s}, {u"velho"_s, u"Alfa"_s, u"Beta"_s}, -1},
        // The selected row takes every record in turn; its own text stays.
        {u"a"_s, {u"old"_s}, {u"Beta"_s}, 0},
        {u"A"_s, {u"old"_s}, {u"Beta"_s}, 0},
        {u"n"_s, {u"old"_s, u"01"_s, u"02"_s}, {u"velho"_s, u"Alfa"_s, u"Beta"_s}, 2},
        {u"N"_s, {u"old"_s, u"01"_s, u"02"_s}, {u"velho"_s, u"Alfa"_s, u"Beta"_s}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        m_pelk.Cria_lvwLISTA(m_list, u"Código,700,,,Codigo/Nome,2000,,,Nome/"_s);
        const QString old[] = {u"old"_s, u"velho"_s};
        m_list.addItem(old);
        // Only the a modes start with the old row selected, because they need a selection, as the
        // failure cases show.
        m_list.setSelectedRow(c.mode.compare(u"a"_s, Qt::CaseInsensitive) == 0 ? 0 : -1);
        // ensureVisibleRequested carries the row to bring into view as its first argument.
        QSignalSpy scrolled(&m_list, &lv::ListViewModel::ensureVisibleRequested);

        fill(twoRecords, c.mode);

        EXPECT_TRUE(m_sink.empty());
        EXPECT_EQ(columnTexts(m_list, 0), c.firstColumn);
        EXPECT_EQ(columnTexts(m_list, 1), c.secondColumn);
        EXPECT_EQ(m_list.selectedRow(), c.selected);
        if (c.mode.compare(u"n"_s, Qt::CaseInsensitive) == 0) {
            ASSERT_FALSE(scrolled.isEmpty());
            EXPECT_EQ(scrolled.last().at(0).toInt(), 2) << "the last new row is scrolled into view";
        } else {
            EXPECT_TRUE(scrolled.isEmpty());
        }
    }
}

// The check flag sets the check box of every written row. ItemCheck stays silent because it is
// raised only for a user's click, as the model tests check.
TEST_F(ListFill, CheckFlagChecksEveryRowWrittenWithoutACheckEvent)
{
    for (const bool check : {true, false}) {
        SCOPED_TRACE(check);
        m_pelk.Cria_lvwLISTA(m_list, kGroupColumns);
        QSignalSpy checkEvents(&m_list, &lv::ListViewModel::ItemCheck);
        fill(kGroups, lv::AccaoRecarregar, check);
        EXPECT_EQ(lv::test::checksOf(m_list), std::vector<bool>(7, check));
        EXPECT_TRUE(checkEvents.isEmpty());
    }
}

// Columns take their record field by tag, and the hidden twins get texts that sort as the values
// do. For record 01, Data "2024-03-05" shows as "05-03-2024" while its twin keeps "2024-03-05".
// Valor 1234.5 shows as "1234.50" with the fixture's two decimals, while its twin gets the
// 21-character "0000000000001234.5000". The column with no tag stays empty. Outra's key DATAS adds
// no twin, which is why there are nine columns rather than ten.
TEST_F(ListFill, WritesEachColumnByItsKeyWithHiddenSortCells)
{
    m_pelk.Cria_lvwLISTA(m_list, u"Código,700,,,Codigo/Nome,2000,,,Nome/Data,1000,C,DATA,Data/"
                                 u"Valor,1200,D,VALOR,Valor/Sem Campo,500/Outra,500,,DATAS,Data/"
                                 u"Chave,500,,COD,Nota/"_s);
    // Columns: 0 Código, 1 Nome, 2 Data, 3 Valor, 4 Sem Campo, 5 Outra, 6 Chave, 7 DATA_Data, 8 VALOR_Valor.
    ASSERT_EQ(m_list.columnHeaderCount(), 9);

    fill(u"Select Codigo,Nome,Data,Valor,Nota from ListaTeste order by Codigo"_s, lv::AccaoRecarregar);

    ASSERT_TRUE(m_sink.empty()) << m_sink.last().text.toStdString();
    const QStringList expected[] = {
        {u"01"_s, u"Alfa"_s, u"05-03-2024"_s, u"1234.50"_s, {}, u"05-03-2024"_s, {}, u"2024-03-05"_s, u"0000000000001234.5000"_s},
        {u"02"_s, u"Beta"_s, u"31-12-2023"_s, u"0.50"_s, {}, u"31-12-2023"_s, {}, u"2023-12-31"_s, u"0000000000000000.5000"_s},
        // Nulls give empty cells, hidden ones included.
        {u"03"_s, {}, {}, {}, {}, {}, {}, {}, {}},
    };
    ASSERT_EQ(m_list.itemCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(rowTexts(m_list, row), expected[row]) << "row " << row;
}

// sortableValueText gives every amount a 21-character text whose plain string order is the order
// of the amounts. A value of zero or more is written as 16 integer digits, a point and four
// decimals. A negative value is written as a minus sign followed by 999999999999999.9999 plus the
// value, with 15 integer digits. Traced for -12: 999999999999999.9999 - 12 = 999999999999987.9999,
// giving "-999999999999987.9999". The minus sign sorts before every digit, so all negatives come
// first, and a larger loss gives a smaller remainder.
TEST(ListFillText, SortableValueTextsSortAsTheAmountsOverTheWholeMoneyRange)
{
    // In ascending order of amount; every text has the same width.
    const struct {
        lv::Money value;
        QString text;
    } cases[] = {
        {lv::Money::min(), u"-077662796314522.4191"_s},
        {lv::test::money(u"-12345678"), u"-999999987654321.9999"_s},
        {lv::test::money(u"-12"), u"-999999999999987.9999"_s},
        {lv::test::money(u"-0.0001"), u"-999999999999999.9998"_s},
        {lv::Money(), u"0000000000000000.0000"_s},
        {lv::test::money(u"0.5"), u"0000000000000000.5000"_s},
        {lv::test::money(u"1234.5"), u"0000000000001234.5000"_s},
        {lv::test::money(u"9999999.9999"), u"0000000009999999.9999"_s},
        {lv::test::money(u"12345678"), u"0000000012345678.0000"_s},
        {lv::Money::max(), u"0922337203685477.5807"_s},
    };
    QStringList texts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString text = lv::listview::sortableValueText(c.value);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.size(), 21);
        texts.append(text);
    }
    QStringList sorted = texts;
    sorted.sort();
    EXPECT_EQ(sorted, texts);
}

// The filler writes dates and amounts without the general routines' texts;
// it must write what they write.
TEST(ListFillText, DirectFormsMatchTheGeneralRoutines)
{
    // A fixed seed keeps the 3000 random rounds the same on every run. The fixed lists add edge
    // values such as zero, negative zero, half steps, the Money limits and doubles beyond the
    // Money range.
    std::mt19937_64 random(7);
    std::vector<lv::Money> amounts = {lv::Money(), lv::Money::fromUnits(5000), lv::Money::fromUnits(12345000),
                                      lv::Money::fromUnits(-12345000), lv::Money::fromUnits(5), lv::Money::fromUnits(-40),
                                      lv::Money::fromUnits(9999950), lv::Money::fromUnits(-9999950),
                                      lv::Money::max(), lv::Money::min()};
    std::vector<double> doubles = {0.0, -0.0, 0.5, 1234.5, 0.1, 0.0001, 0.00005, 1e8, 1e14, 99999999999999.99,
                                   123456789012345.0, 1e20, -3.25, 2.675, 1.23456789};
    for (int i = 0; i < 3000; ++i) {
        // Draws a unit count in [-1000000000000, 1000000000000). Each round also adds a double of
        // those units divided by 100, and one from a second draw of 53 random bits divided by a
        // million.
        const auto units = static_cast<qint64>(random() % 2000000000000ULL) - 1000000000000LL;
        amounts.push_back(lv::Money::fromUnits(units));
        doubles.push_back(double(units) / 100.0);
        doubles.push_back(double(static_cast<qint64>(random() >> 11)) / 1e6);
    }

    // Each pair sets the thousands and decimal separators, starting with both empty, so
    // shownValueText must follow the same globals under which FDNum runs.
    const std::pair<QString, QString> separators[] = {{{}, {}}, {u","_s, u"."_s}, {u" "_s, u","_s}, {u"."_s, u" "_s}};
    for (const auto& [thousands, decimalMark] : separators) {
        gstrSepMilhares = thousands;
        gstrSepDecimal = decimalMark;
        // The counts -1 and 9 lie outside the usual range of decimals, and the direct form must
        // still agree with FDNum's trimmed text for them.
        for (const qint32 decimals : {0, 1, 2, 3, 4, 6, -1, 9}) {
            for (const lv::Money amount : amounts) {
                const QString general = lv::text::trimBlanks(gQDiv().FDNum(amount, qint32(decimals)));
                ASSERT_EQ(lv::listview::shownValueText(amount, decimals), general)
                    << amount.toString().toStdString() << " with " << decimals << " decimals, separators \""
                    << thousands.toStdString() << "\" \"" << decimalMark.toStdString() << '"';
            }
        }
    }
    // Both separators are cleared so later tests do not inherit the last pair.
    gstrSepMilhares.clear();
    gstrSepDecimal.clear();

    // moneyOfField must give what the general route gives: the field read as a decimal, then
    // rounded half to even into Money. Where that route has no value, as for doubles past the
    // Money range, moneyOfField raises RaisedError instead.
    for (const double value : doubles) {
        const QVariant field(value);
        const std::optional<lv::Money> general = lv::decimal::roundHalfEvenToMoney(*lv::decimal::fromVariant(field));
        if (general) {
            ASSERT_EQ(lv::listview::moneyOfField(field), *general) << value;
        } else {
            EXPECT_THROW(lv::listview::moneyOfField(field), lv::RaisedError) << value;
        }
    }
    // Integers and numeric strings, one of them with a thousands comma, take the same route. Text
    // that is no number, and 2 to the 62nd power, which is far past the Money maximum, raise
    // RaisedError.
    for (const QVariant& field : {QVariant(qint64(42)), QVariant(-7), QVariant(u"12.5"_s), QVariant(u"1,234.5"_s)})
        EXPECT_EQ(lv::listview::moneyOfField(field), *lv::decimal::roundHalfEvenToMoney(*lv::decimal::fromVariant(field)));
    EXPECT_THROW(lv::listview::moneyOfField(QVariant(u"abc"_s)), lv::RaisedError);
    EXPECT_THROW(lv::listview::moneyOfField(QVariant(qint64(1) << 62)), lv::RaisedError);

    // shownDateText must match dates::toShown for valid dates, a leap day in a leap and a non-leap
    // year, and a month out of range. It must also match for unpadded, reversed, timed,
    // slash-separated, non-numeric and empty inputs.
    for (const QString& stored : {u"2024-03-05"_s, u"2024-02-29"_s, u"2023-02-29"_s, u"0000-01-01"_s, u"0999-12-31"_s,
                                  u"2024-13-01"_s, u"2024-3-5"_s, u"05-03-2024"_s, u"abcd-ef-gh"_s, u"2024-03-05 10:30"_s,
                                  u"2024/03/05"_s, QString()})
        EXPECT_EQ(lv::listview::shownDateText(stored), lv::dates::toShown(stored)) << stored.toStdString();
}

// A blank statement changes nothing. Once the main connection is forgotten, nothing is read even
// with a connection of the caller's own, and no box is shown.
TEST_F(ListFill, NothingHappensWithoutAStatementOrAMainConnection)
{
    m_pelk.Cria_lvwLISTA(m_list, kGroupColumns);
    m_list.addItem(u"kept"_s);

    fill(u"   "_s, lv::AccaoRecarregar);
    EXPECT_EQ(columnTexts(m_list, 0), QStringList{u"kept"_s});

    lv::db::Connection own;
    ASSERT_TRUE(openCompany(own));
    lv::test::forgetMainConnection();
    lv::db::Connection* given = &own;
    m_pelk.CarregaLVW_GERAL(m_list, kGroups, lv::AccaoRecarregar, false, given);
    EXPECT_EQ(columnTexts(m_list, 0), QStringList{u"kept"_s}) << "even with a connection of its own";
    EXPECT_TRUE(m_sink.empty());
}

// With the main connection closed, a connection handed in is used and left in the caller's
// variable.
TEST_F(ListFill, UsesTheConnectionItIsGiven)
{
    lv::db::Connection own;
    ASSERT_TRUE(openCompany(own));
    gConnLocal().close();  // set up once, closed now
    m_pelk.Cria_lvwLISTA(m_list, kGroupColumns);

    lv::db::Connection* given = &own;
    m_pelk.CarregaLVW_GERAL(m_list, kGroups, lv::AccaoRecarregar, false, given);

    EXPECT_EQ(given, &own);
    EXPECT_EQ(columnTexts(m_list, 0), kGroupCodes);
    EXPECT_TRUE(m_sink.empty());
}

// A query matching no record clears the old row and writes nothing, keeping both columns and
// showing no box.
TEST_F(ListFill, EmptyResultLeavesTheListEmptyWithItsColumns)
{
    m_pelk.Cria_lvwLISTA(m_list, kGroupColumns);
    m_list.addItem(u"old"_s);
    fill(u"Select Codigo,Descricao from TabGrupoPro With (NoLock) where Codigo='none'"_s, lv::AccaoRecarregar);
    EXPECT_EQ(m_list.itemCount(), 0);
    EXPECT_EQ(m_list.columnHeaderCount(), 2);
    EXPECT_TRUE(m_sink.empty());
}

// Each failing case shows one box with no icon and an OK button. Its text holds the error number
// and the description, split by "\r\n", and the pointer is back at the default when it opens. When
// a tag names no field, record 01 keeps its first cell and stops. When the first column's field is
// missing, no row is added. In the amount case, record 01's null Nota gives empty cells, and
// record 02's "x" fails after its code and name are written.
TEST_F(ListFill, FailuresShowTheLoadersBoxAndKeepTheRowsWrittenBefore)
{
    const struct {
        QString name;
        QString columns;
        QString sql;
        QString mode;
        // A zero skips the number check, for errors whose number comes from the database.
        int number;  // 0: any number the server gives
        QList<QStringList> rows;
    } cases[] = {
        {u"statement fails"_s, kGroupColumns, u"Select Codigo from NaoExiste"_s, {}, 0, {}},
        {u"tag names no field"_s, u"Código,700,,,Codigo/Nome,900,,,Falta/"_s,
         u"Select Codigo from ListaTeste order by Codigo"_s, {}, 3265, {{u"01"_s, {}}}},
        {u"first column's field missing"_s, u"Código,700,,,Falta/"_s,
         u"Select Codigo from ListaTeste order by Codigo"_s, {}, 3265, {}},
        // The second record's value is no number: the first row stays, and
        // the second with the cells written before its value.
        {u"value that is no number"_s, u"Código,700,,,Codigo/Nome,900,,,Nome/Valor,900,D,VALOR,Nota/"_s,
         u"Select Codigo,Nome,Nota from ListaTeste order by Codigo"_s, {}, 13,
         {{u"01"_s, u"Alfa"_s, {}, {}}, {u"02"_s, u"Beta"_s, {}, {}}}},
        {u"no selected row in mode A"_s, kGroupColumns, kGroups, u"A"_s, 91, {{u"old"_s, {}}}},
        {u"read cut short"_s, kGroupColumns, u"Select Codigo,Nome AS Descricao from ListaCorte"_s, {}, 0,
         {{u"01"_s, u"Alfa"_s}, {u"02"_s, u"Beta"_s}}},
    };
    // A copy of ListaTeste whose read fails at its third row.
    ASSERT_TRUE(gConnLocal().execute(u"create table ListaCorte as select * from ListaTeste"_s));
    // readFailingAtRow gives the statements that make reading ListaCorte fail when it reaches
    // Codigo 03, so two rows are written before the failure.
    for (const QString& statement : lv::test::readFailingAtRow(u"ListaCorte"_s, u"Codigo"_s, u"03"_s))
        ASSERT_TRUE(gConnLocal().execute(statement)) << gConnLocal().lastError().description.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The sink spans the whole test, so it is cleared for each case to leave one box to count.
        m_sink.clear();
        m_pelk.Cria_lvwLISTA(m_list, c.columns);
        // Mode A gets a row but no selection, which is the failure expected with number 91.
        if (c.mode == u"A"_s)
            m_list.addItem(u"old"_s);
        std::vector<lv::Pointer> pointerAtBox;
        m_sink.setOnShow([&](const lv::Message&) { pointerAtBox.push_back(lv::mousePointer()); });

        fill(c.sql, c.mode);

        ASSERT_EQ(m_sink.count(), 1);
        const lv::Message& box = m_sink.last();
        EXPECT_EQ(box.title, u"Class - Carrega LVW"_s);
        EXPECT_EQ(box.icon, lv::MsgIcon::None);
        EXPECT_EQ(box.buttons, lv::MsgButtons::Ok);
        EXPECT_TRUE(box.text.contains(u"\r\n"_s));
        if (c.number != 0) {
            EXPECT_TRUE(box.text.startsWith(QString::number(c.number) + u"\r\n"_s)) << box.text.toStdString();
        }
        EXPECT_EQ(pointerAtBox, std::vector<lv::Pointer>{lv::Pointer::Default});
        ASSERT_EQ(m_list.itemCount(), c.rows.size());
        for (int row = 0; row < m_list.itemCount(); ++row)
            EXPECT_EQ(rowTexts(m_list, row), c.rows.at(row));
    }
}

// With descending sorting on the first column, new rows take their place in that order, so the
// codes come out reversed.
TEST_F(ListFill, ASortedListTakesTheNewRowsInItsOrder)
{
    m_pelk.Cria_lvwLISTA(m_list, kGroupColumns);
    m_list.setSorting(true, 0, lv::ListSortOrder::Descending);
    fill(kGroups, lv::AccaoRecarregar);
    QStringList descending = kGroupCodes;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(columnTexts(m_list, 0), descending);
}

} // namespace
