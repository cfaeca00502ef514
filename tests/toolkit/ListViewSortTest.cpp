/*
 * Tests OrdenaLista and the ListViewModel sort behind it. A header click sorts by the clicked
 * 1-based column, or by that column's hidden twin for dates and amounts. The direction flips on
 * every call made through one PelkToolkit, whichever list it is used on, and the caption of the
 * sorted column carries "(Des.)" or "(Asc.)". Other tests check how texts are compared: case is
 * ignored as soon as one key holds a letter, equal texts keep their first order, and the selection
 * follows its row. The run also shows the hourglass, asks for the focus, and handles a column
 * number outside the list.
 */
#include "toolkit/ListViewModel.h"
#include "toolkit/PelkToolkit.h"

#include "ListViewTestSupport.h"
#include "platform/MousePointer.h"
#include "platform/RecordingMessageSink.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::test::columnTexts;

// Rows written as the filler writes them: shown texts and hidden sort texts.
// Columns: 0 Nome, 1 Data, 2 Valor, 3 DATA_Data, 4 VALOR_Valor.
void buildPriced(lv::PelkToolkit& pelk, lv::ListViewModel& list)
{
    // Columns 3 and 4 are the hidden DATA_ and VALOR_ twins; the amount texts here all share one
    // width, so they compare correctly as text.
    pelk.Cria_lvwLISTA(list, u"Nome,2000,,,n/Data,1000,C,DATA,d/Valor,1000,D,VALOR,v/"_s);
    const QStringList rows[] = {
        {u"beta"_s, u"31-12-2023"_s, u"10.00"_s, u"2023-12-31"_s, u"0000010.0000"_s},
        {u"Alfa"_s, u"05-01-2024"_s, u"9.50"_s, u"2024-01-05"_s, u"0000009.5000"_s},
        {u"gama"_s, u"01-02-2023"_s, u"-12.00"_s, u"2023-02-01"_s, u"-999987.9999"_s},
        {u"Delta"_s, u"15-06-2023"_s, u"100.25"_s, u"2023-06-15"_s, u"0000100.2500"_s},
    };
    for (const QStringList& row : rows)
        list.addItem(std::vector<QString>(row.begin(), row.end()));
}

// Each test starts from the four priced rows in their added order.
class ListSort : public ::testing::Test {
protected:
    void SetUp() override { buildPriced(m_pelk, m_list); }

    lv::PelkToolkit m_pelk;
    lv::ListViewModel m_list;
};

TEST_F(ListSort, SortsTextsDatesAndValuesBothWays)
{
    // Clicks are 1-based: click 1 sorts by column 0, while clicks 2 and 3 sort by hidden columns 3
    // and 4, not by the shown texts.
    const struct {
        qint16 clicked;
        int sortKey;
        QStringList descending;  // names, first click
    } cases[] = {
        {1, 0, {u"gama"_s, u"Delta"_s, u"beta"_s, u"Alfa"_s}},
        // Dates and amounts sort through their hidden twin.
        {2, 3, {u"Alfa"_s, u"beta"_s, u"Delta"_s, u"gama"_s}},
        {3, 4, {u"Delta"_s, u"beta"_s, u"Alfa"_s, u"gama"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked);
        // A new PelkToolkit starts its direction anew, so the first click of each case is
        // descending even though m_list keeps the order from the case before.
        lv::PelkToolkit pelk;  // a fresh run: the first click is descending
        pelk.OrdenaLista(m_list, c.clicked);
        EXPECT_TRUE(m_list.Sorted());
        EXPECT_EQ(m_list.SortKey(), c.sortKey);
        EXPECT_EQ(m_list.SortOrder(), lv::ListSortOrder::Descending);
        EXPECT_EQ(columnTexts(m_list, 0), c.descending);

        // A second click through the same toolkit flips to ascending, and with no equal keys the
        // order is the exact reverse.
        pelk.OrdenaLista(m_list, c.clicked);
        QStringList ascending = c.descending;
        std::reverse(ascending.begin(), ascending.end());
        EXPECT_EQ(m_list.SortOrder(), lv::ListSortOrder::Ascending);
        EXPECT_EQ(columnTexts(m_list, 0), ascending);
    }
}

// "_" lies between the upper- and lower-case letters in plain order: one
// key with a letter makes the whole column sort without regard to case,
// while a column of digits and marks sorts the same either way.
TEST(ListSortCase, OneLetterInTheColumnMeansCaseIsIgnored)
{
    // Case 2 shows that "B" and "b" compare equal once case is ignored and keep their added order.
    // Cases 3 and 4 hold no letter, so they sort by plain code unit, which places "_" after digits
    // and "-", and U+2013 after "-".
    const struct {
        QStringList keys;
        QStringList ascending;
    } cases[] = {
        {{u"A1"_s, u"_1"_s, u"a0"_s}, {u"_1"_s, u"a0"_s, u"A1"_s}},
        {{u"_1"_s, u"B"_s, u"_0"_s, u"b"_s}, {u"_0"_s, u"_1"_s, u"B"_s, u"b"_s}},
        {{u"2024-01-10"_s, u"-5"_s, u"2024-01-02"_s, u"_9"_s}, {u"-5"_s, u"2024-01-02"_s, u"2024-01-10"_s, u"_9"_s}},
        // A wide cell without letters still orders by code unit.
        {{u"10\u2013"_s, u"10-"_s, u"1"_s}, {u"1"_s, u"10-"_s, u"10\u2013"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.join(u' ').toStdString());
        lv::ListViewModel list;
        // A single plain column; setSorting with true sorts at once.
        lv::PelkToolkit().Cria_lvwLISTA(list, u"Chave,1000,,,k/"_s);
        for (const QString& key : c.keys)
            list.addItem(std::vector<QString>{key});
        list.setSorting(true, 0, lv::ListSortOrder::Ascending);
        EXPECT_EQ(columnTexts(list, 0), c.ascending);
    }
}

// Rows held as Latin-1 and rows held wide, accents and letters whose other
// case lies outside Latin-1 (Ÿ, Ω): the list orders them as comparing the
// texts without regard to case does, equal texts in their first order.
TEST(ListSortCase, OrdersAsCaselessComparisonInBothDirections)
{
    // The first set covers Latin-1 letters, the empty text, and texts that are equal except for
    // case. The second set forces wide storage and adds Greek, an astral character and a symbol.
    const QStringList sets[] = {
        {u"éclair"_s, u"Zé"_s, u"ÉCLAIR"_s, u"Ÿ"_s, u"zebra"_s, u"ÿa"_s, u"Ámbar"_s, u"ámbar"_s, u"ze"_s, u""_s,
         u"Ab"_s, u"aB"_s, u"a"_s, u"Straße"_s, u"STRASSE"_s, u"Ö1"_s, u"ö0"_s},
        {u"ωmega"_s, u"Ωmega"_s, u"omega"_s, u"Ωa"_s, u"éclair"_s, u"ÉCLAIR"_s, u"\U0001D400"_s, u"Ÿ"_s, u"ÿ"_s,
         u"€1"_s, u"e1"_s, u"E1"_s, u"Σσς"_s, u"σΣ"_s},
    };
    for (const QStringList& keys : sets) {
        SCOPED_TRACE(keys.join(u' ').toStdString());
        for (const auto order : {lv::ListSortOrder::Ascending, lv::ListSortOrder::Descending}) {
            lv::ListViewModel list;
            // Column 1 holds each row's original index, so the final order can be read back as
            // indices.
            lv::PelkToolkit().Cria_lvwLISTA(list, u"Chave,1000,,,k/Linha,500,,,l/"_s);
            for (int i = 0; i < keys.size(); ++i)
                list.addItem(std::vector<QString>{keys.at(i), QString::number(i)});
            list.setSorting(true, 0, order);

            QStringList expected;
            for (int i = 0; i < keys.size(); ++i)
                expected.append(QString::number(i));
            // The expected order is a stable sort on QString's case-insensitive compare.
            // Descending uses c > 0, not a reversed list, so equal texts keep their first order in
            // both directions.
            std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
                const int c = QString::compare(keys.at(a.toInt()), keys.at(b.toInt()), Qt::CaseInsensitive);
                return order == lv::ListSortOrder::Ascending ? c < 0 : c > 0;
            });
            EXPECT_EQ(columnTexts(list, 1), expected) << (order == lv::ListSortOrder::Ascending ? "ascending" : "descending");
        }
    }
}

// The direction belongs to the toolkit, not to the list: a click on another list continues the
// alternation.
TEST_F(ListSort, OneDirectionForTheWholeRunAndTheMarkMovesWithTheClick)
{
    lv::ListViewModel other;
    buildPriced(m_pelk, other);
    const auto captions = [](const lv::ListViewModel& list) {
        QStringList out;
        for (int c = 0; c < list.columnHeaderCount(); ++c)
            out.append(list.columnHeader(c).Text);
        return out;
    };

    // Click 2 sorts by hidden column 3, but the mark goes on the shown Data caption.
    m_pelk.OrdenaLista(m_list, 2);
    EXPECT_EQ(captions(m_list), (QStringList{u"Nome"_s, u"Data (Des.)"_s, u"Valor"_s, u"DATA_Data"_s, u"VALOR_Valor"_s}))
        << "the hidden twin carries no mark";

    // The next click, in another list, sorts ascending.
    m_pelk.OrdenaLista(other, 1);
    EXPECT_EQ(other.SortOrder(), lv::ListSortOrder::Ascending);
    EXPECT_EQ(other.columnHeader(0).Text, u"Nome (Asc.)"_s);

    // The third click through m_pelk is descending again, and the mark moves from Data to Valor.
    m_pelk.OrdenaLista(m_list, 3);
    EXPECT_EQ(captions(m_list), (QStringList{u"Nome"_s, u"Data"_s, u"Valor (Des.)"_s, u"DATA_Data"_s, u"VALOR_Valor"_s}));
}

// The mark is appended after a space to the caption exactly as it stands, blanks included.
TEST_F(ListSort, ACaptionLosesItsBlanksOnceItHasCarriedAMark)
{
    m_list.setColumnText(0, u"  Nome "_s);
    m_pelk.OrdenaLista(m_list, 1);
    EXPECT_EQ(m_list.columnHeader(0).Text, u"  Nome  (Des.)"_s);
    // When the mark moves to another column, the old caption loses its mark and is trimmed, so its
    // outer blanks are gone too.
    m_pelk.OrdenaLista(m_list, 2);
    EXPECT_EQ(m_list.columnHeader(0).Text, u"Nome"_s);
}

TEST_F(ListSort, EqualTextsKeepTheirOrderAndTheSelectionFollowsItsRow)
{
    lv::ListViewModel list;
    // These rows have no hidden twins; "B" and "b", and "a" and "A", are equal once case is
    // ignored.
    m_pelk.Cria_lvwLISTA(list, u"Grupo,1000/Código,1000/"_s);
    const std::vector<QString> rows[] = {
        {u"B"_s, u"1"_s}, {u"a"_s, u"2"_s}, {u"b"_s, u"3"_s}, {u"A"_s, u"4"_s},
    };
    for (const auto& row : rows)
        list.addItem(row);
    // The selection is held by row, so after each sort it must point at the row that holds "3".
    list.setSelectedRow(2);  // "b", "3"
    QSignalSpy moved(&list, &lv::ListViewModel::layoutChanged);

    list.setSorting(true, 0, lv::ListSortOrder::Ascending);
    EXPECT_EQ(columnTexts(list, 1), (QStringList{u"2"_s, u"4"_s, u"1"_s, u"3"_s}));
    EXPECT_EQ(list.text(list.selectedRow(), 1), u"3"_s);

    list.setSorting(true, 0, lv::ListSortOrder::Descending);
    EXPECT_EQ(columnTexts(list, 1), (QStringList{u"1"_s, u"3"_s, u"2"_s, u"4"_s}));
    EXPECT_EQ(list.text(list.selectedRow(), 1), u"3"_s);
    // Each setSorting call emits layoutChanged once, which makes two for the two sorts.
    EXPECT_EQ(moved.count(), 2);
}

TEST_F(ListSort, ShowsTheHourglassAndAsksForTheFocus)
{
    std::vector<lv::Pointer> shown;
    // The pointer display records each change of pointer so that the sequence can be compared; the
    // first clear drops anything recorded while it was being installed.
    lv::setMousePointerDisplay([&](lv::Pointer p) { shown.push_back(p); });
    shown.clear();
    QSignalSpy focus(&m_list, &lv::ListViewModel::focusRequested);

    m_pelk.OrdenaLista(m_list, 1);

    // Resets the display before the checks, so a failed check does not leave the lambda holding
    // the local vector.
    lv::setMousePointerDisplay({});
    EXPECT_EQ(shown, (std::vector<lv::Pointer>{lv::Pointer::Hourglass, lv::Pointer::Default}));
    EXPECT_EQ(focus.count(), 1);
}

// Column 99 is past the five columns: the list is sorted by column 0, the direction still flips,
// and no message is reported.
TEST_F(ListSort, AColumnOutsideTheListStillFlipsTheDirection)
{
    lv::ScopedRecordingMessageSink sink;
    m_pelk.OrdenaLista(m_list, 99);
    EXPECT_TRUE(m_list.Sorted());
    EXPECT_EQ(m_list.SortKey(), 0);
    m_pelk.OrdenaLista(m_list, 1);
    EXPECT_EQ(m_list.SortOrder(), lv::ListSortOrder::Ascending);
    EXPECT_TRUE(sink.empty());
}

} // namespace
