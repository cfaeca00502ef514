/*
 * Tests the list helpers of PelkToolkit: colour numbers, colouring a row picked by a number text,
 * counting checks, the next order number, saving and restoring column widths, copying one list
 * into another, moving a row's sub-items up or down, and merging equal rows while summing one
 * column. Plain fixtures build their lists with build(). The MovementTypes fixture reads the
 * fixture company's TabTipoMov through the main connection, and checks that a query which fails,
 * or a read cut short, leaves the list empty rather than partly filled.
 */
#include "toolkit/ListViewUtilities.h"
#include "toolkit/PelkToolkit.h"

#include "FailingRead.h"
#include "ListViewTestSupport.h"
#include "ToolkitTestSupport.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/Settings.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/RaisedError.h"
#include "toolkit/WinColor.h"

#include <QMetaObject>
#include <QPointer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::test::columnTexts;
using lv::test::rowTexts;

// A list of `columns` plain columns holding the given rows.
void build(lv::ListViewModel& list, int columns, const std::vector<QStringList>& rows)
{
    // Both the rows and the columns are dropped first, so a fixture list can be rebuilt on every
    // case.
    list.clearItems();
    list.clearColumnHeaders();
    for (int c = 0; c < columns; ++c)
        list.addColumnHeader({{}, u"Col%1"_s.arg(c + 1), 1000, lv::ListColumnAlignment::Left, {}});
    for (const QStringList& row : rows)
        list.addItem(std::vector<QString>(row.begin(), row.end()));
}

// The number's low byte is red, so 0x123456 becomes red 0x56, green 0x34 and blue 0x12, which the
// model holds as opaque ARGB 0xFF563412.
TEST(ColorNumbers, AreRedGreenBlueFromTheLowByteUp)
{
    const struct {
        qint32 number;
        std::optional<lv::ListRgb> rgb;
    } cases[] = {
        {0x0000FF, 0xFFFF0000},  // red
        {0xFF0000, 0xFF0000FF},  // blue
        {0x00FF00, 0xFF00FF00},
        {0x123456, 0xFF563412},
        {0, 0xFF000000},
        {0xFFFFFF, 0xFFFFFFFF},
        {0x1000000, std::nullopt},
        {qint32(0x80000005), std::nullopt},  // a system colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(lv::rgbOfColorNumber(c.number), c.rgb);
    }
}

class ListUtilities : public ::testing::Test {
protected:
    void TearDown() override { lv::setMousePointer(lv::Pointer::Default); }

    lv::PelkToolkit pelk;
    lv::ListViewModel list;
};

TEST_F(ListUtilities, ColoursTheWholeRowTheLeadingNumberNamesHalvesGoingToTheEvenRow)
{
    // The row text's leading number is a 1-based row, rounded half to even: "2.5" gives 2, which
    // is index 1, and "3.5" gives 4, which is index 3. Text after the number is ignored, while a
    // leading letter, zero, a negative number or a row past the five rows colours nothing.
    const struct {
        QString row;
        int coloured;  // 0-based, -1 for none
    } cases[] = {
        {u"3"_s, 2}, {u"2.5"_s, 1}, {u"3.5"_s, 3}, {u"3 rows"_s, 2},
        {u"A3"_s, -1}, {u""_s, -1}, {u"6"_s, -1}, {u"0"_s, -1}, {u"-1"_s, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        build(list, 4, {{u"a"_s}, {u"b"_s}, {u"c"_s}, {u"d"_s}, {u"e"_s}});
        // The colour number 0x0000FF is red, which the model holds as 0xFFFF0000.
        pelk.LVW_Lista_Cor_Registo(list, 0x0000FF, c.row, true);
        for (int row = 0; row < list.itemCount(); ++row) {
            SCOPED_TRACE(row);
            const bool coloured = row == c.coloured;
            EXPECT_EQ(list.foreColor(row), coloured ? std::optional<lv::ListRgb>(0xFFFF0000) : std::nullopt);
            EXPECT_EQ(list.isBold(row), coloured);
        }
        // The coloured row is also selected. With no match, the selection stays at -1 from the
        // rebuild.
        EXPECT_EQ(list.selectedRow(), c.coloured);
    }
}

// The list is deleted by a queued call that only runs during an event pass.
TEST_F(ListUtilities, ARowColouredAfterItsListWentAwayDuringTheEventPassIsLeftAlone)
{
    auto* doomed = new lv::ListViewModel;
    build(*doomed, 2, {{u"a"_s}, {u"b"_s}});
    QPointer<lv::ListViewModel> guard(doomed);
    QObject target;
    QMetaObject::invokeMethod(&target, [doomed] { delete doomed; }, Qt::QueuedConnection);
    pelk.LVW_Lista_Cor_Registo(*doomed, 0xFF, u"1"_s, true);
    // The guard is null after the call, so the call ran an event pass and the deletion happened
    // during it; the call must leave the destroyed list untouched afterwards.
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ListUtilities, CountsCheckedRows)
{
    build(list, 1, {{u"a"_s}, {u"b"_s}, {u"c"_s}});
    EXPECT_EQ(pelk.Conta_LVW_Registos_Checked(list), 0);
    list.setChecked(0, true);
    list.setChecked(2, true);
    EXPECT_EQ(pelk.Conta_LVW_Registos_Checked(list), 2);
}

TEST_F(ListUtilities, NextOrderNumberIsTheLargestLeadingNumberPlusOne)
{
    // The column's leading numbers are rounded half to even before their maximum is taken. "2.5"
    // gives 2, then 3, which rounds to 4 before adding one, so 4; "0001.50001" is above the half
    // and gives 3. Texts without a number, and negative numbers, leave the result at 1, and
    // leading spaces and zeros are skipped.
    const struct {
        QStringList values;
        qint16 next;
    } cases[] = {
        {{u"3"_s, u"10"_s, u"7"_s}, 11},
        {{u"x"_s, u""_s, u"-4"_s}, 1},
        {{}, 1},
        {{u"2.5"_s}, 4},     // 3.5 to the even 4
        {{u"1.5"_s}, 2},     // 2.5 to the even 2
        {{u"12abc"_s, u" 9"_s}, 13},
        {{u"32766"_s}, 32767},
        {{u"0001.50001"_s}, 3},  // 2.50001: above the half
        {{u"00000000000000000009"_s}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.join(u'|').toStdString());
        std::vector<QStringList> rows;
        for (const QString& v : c.values)
            rows.push_back({u"r"_s, v});
        build(list, 2, rows);
        EXPECT_EQ(pelk.Proxima_Ordem_EDI_int(list, 1), c.next);
    }
}

TEST_F(ListUtilities, NextOrderNumberRaisesForAColumnOutsideTheSubItemsOrPast16Bits)
{
    // 32767 plus one does not fit in the 16-bit result, so the first call raises.
    build(list, 2, {{u"r"_s, u"32767"_s}});
    EXPECT_THROW(pelk.Proxima_Ordem_EDI_int(list, 1), lv::RaisedError);
    // Column 0 is the item text, not a sub-item, and column 2 is past the two columns; both raise.
    EXPECT_THROW(pelk.Proxima_Ordem_EDI_int(list, 0), lv::RaisedError);
    EXPECT_THROW(pelk.Proxima_Ordem_EDI_int(list, 2), lv::RaisedError);
}

// The keys are the view object's name, an underscore and the 1-based column number, stored under
// the given section of the application's settings.
TEST_F(ListUtilities, WidthsAreSavedUnderTheListsNameAndColumnNumberAndRestoredByPosition)
{
    QObject view;
    view.setObjectName(u"lvwGrupos"_s);
    // The view object is the list's parent, and that parent's name "lvwGrupos" is the one used in
    // the keys.
    auto* grupos = new lv::ListViewModel(&view);
    build(*grupos, 3, {});
    grupos->setColumnWidth(0, 700);
    grupos->setColumnWidth(1, 2850.5);
    grupos->setColumnWidth(2, 0);
    const QString app = lv::settings::applicationName();
    const QString section = u"frmFiltrosProdutos"_s;
    pelk.LVW_Lista_SaveSettings(*grupos, section);
    EXPECT_EQ(lv::settings::get(app, section, u"lvwGrupos_1"_s), u"700"_s);
    EXPECT_EQ(lv::settings::get(app, section, u"lvwGrupos_2"_s), u"2850.5"_s);
    EXPECT_EQ(lv::settings::get(app, section, u"lvwGrupos_3"_s), u"0"_s);

    // A removed key and a changed key show that the restore reads each column from its own key.
    lv::settings::remove(app, section, u"lvwGrupos_2"_s);
    lv::settings::save(app, section, u"lvwGrupos_3"_s, u"1200"_s);
    for (int c = 0; c < 3; ++c)
        grupos->setColumnWidth(c, 99);
    pelk.LVW_Lista_GetSettings(*grupos, section);
    EXPECT_EQ(grupos->columnHeader(0).Width, 700);
    EXPECT_EQ(grupos->columnHeader(1).Width, 99) << "a missing key keeps the column's width";
    EXPECT_EQ(grupos->columnHeader(2).Width, 1200);
}

TEST_F(ListUtilities, CopyAppendsTheSourceColumnsAndFillsRowsByPosition)
{
    lv::ListViewModel source;
    build(source, 2, {{u"1"_s, u"A"_s}, {u"2"_s, u"B"_s}});
    // The added column gets a key and a tag so the test can show that neither is carried over.
    source.addColumnHeader({u"K_X"_s, u"Total"_s, 900, lv::ListColumnAlignment::Right, u"tag"_s});
    source.setText(1, 2, u"9"_s);
    source.setChecked(1, true);
    source.setBold(0, true);
    build(list, 2, {{u"old"_s, u"row"_s}});
    list.setCheckboxes(true);

    // The source's three columns are appended after the target's two, and the source rows are
    // added below the target's own row, their texts starting at column 0.
    pelk.LVW_Copiar_para_Outro(&source, &list);

    QStringList captions;
    for (int c = 0; c < list.columnHeaderCount(); ++c)
        captions << list.columnHeader(c).Text;
    EXPECT_EQ(captions, (QStringList{u"Col1"_s, u"Col2"_s, u"Col1"_s, u"Col2"_s, u"Total"_s}));
    const lv::ColumnHeader& total = list.columnHeader(4);
    EXPECT_EQ(total.Width, 900);
    EXPECT_EQ(total.Alignment, lv::ListColumnAlignment::Right);
    EXPECT_TRUE(total.Key.isEmpty());
    EXPECT_TRUE(total.Tag.isEmpty());
    ASSERT_EQ(list.itemCount(), 3);
    // The target's old row is kept and gets empty texts in the new columns.
    EXPECT_EQ(rowTexts(list, 0), (QStringList{u"old"_s, u"row"_s, {}, {}, {}}));
    EXPECT_EQ(rowTexts(list, 2), (QStringList{u"2"_s, u"B"_s, u"9"_s, {}, {}}));
    // Check states travel with the copied rows, and the old row stays unchecked.
    EXPECT_EQ(lv::test::checksOf(list), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(list.isBold(1)) << "looks are not copied";

    lv::ListViewModel columnsOnly;
    // With the third argument false, only the columns are copied.
    pelk.LVW_Copiar_para_Outro(&source, &columnsOnly, false);
    EXPECT_EQ(columnsOnly.columnHeaderCount(), 3);
    EXPECT_EQ(columnsOnly.itemCount(), 0);

    pelk.LVW_Copiar_para_Outro(nullptr, &list);
    EXPECT_EQ(list.itemCount(), 3) << "no source: nothing happens";
    // A null target raises an error, while a null source, two lines up, is ignored.
    EXPECT_THROW(pelk.LVW_Copiar_para_Outro(&source, nullptr), lv::RaisedError);
}

TEST_F(ListUtilities, MovesOnlyTheSubItemsOfTheSelectedRowAndSelectsTheirNewRow)
{
    const std::vector<QStringList> rows = {{u"1"_s, u"A"_s, u"x"_s}, {u"2"_s, u"B"_s, u"y"_s}, {u"3"_s, u"C"_s, u"z"_s}};
    // Only columns 1 and 2 move; column 0 and the check states stay with their position, and the
    // selection follows the moved texts. When up and down are both asked for, up runs first, then
    // down from the row just reached.
    const struct {
        int selected;
        bool up, down;
        QStringList second, third;  // columns 2 and 3, top to bottom
        int selectedAfter;
    } cases[] = {
        {1, true, false, {u"B"_s, u"A"_s, u"C"_s}, {u"y"_s, u"x"_s, u"z"_s}, 0},
        {1, false, true, {u"A"_s, u"C"_s, u"B"_s}, {u"x"_s, u"z"_s, u"y"_s}, 2},
        // Up then down from the moved row: back where it was.
        {1, true, true, {u"A"_s, u"B"_s, u"C"_s}, {u"x"_s, u"y"_s, u"z"_s}, 1},
        // The first row cannot go up, and then the downward step is not done either.
        {0, true, true, {u"A"_s, u"B"_s, u"C"_s}, {u"x"_s, u"y"_s, u"z"_s}, 0},
        {2, false, true, {u"A"_s, u"B"_s, u"C"_s}, {u"x"_s, u"y"_s, u"z"_s}, 2},
        {-1, true, true, {u"A"_s, u"B"_s, u"C"_s}, {u"x"_s, u"y"_s, u"z"_s}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " up " << c.up << " down " << c.down);
        build(list, 3, rows);
        list.setChecked(1, true);
        list.setSelectedRow(c.selected);
        pelk.LVW_PassaRegisto_Cima_Baixo(&list, c.up, c.down);
        EXPECT_EQ(columnTexts(list, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s})) << "the numbering stays";
        EXPECT_EQ(columnTexts(list, 1), c.second);
        EXPECT_EQ(columnTexts(list, 2), c.third);
        EXPECT_EQ(list.selectedRow(), c.selectedAfter);
        EXPECT_EQ(lv::test::checksOf(list), (std::vector<bool>{false, true, false}));
    }
    // A null list returns without raising.
    pelk.LVW_PassaRegisto_Cima_Baixo(nullptr, true, true);
}

class Accumulation : public ListUtilities {
protected:
    void SetUp() override
    {
        // Sums are written with glngCasaDecQuant decimals. The test sets 2 and puts the old value
        // back in TearDown, since the setting is global.
        m_saved = ParametrosGerais().glngCasaDecQuant;
        ParametrosGerais().glngCasaDecQuant = 2;
    }
    void TearDown() override
    {
        ParametrosGerais().glngCasaDecQuant = m_saved;
        ListUtilities::TearDown();
    }

    // The rows, sorted by their own text, as "a|b|c".
    QStringList rowsOf() const
    {
        QStringList out;
        for (int row = 0; row < list.itemCount(); ++row)
            out << rowTexts(list, row).join(u'|');
        out.sort();
        return out;
    }

    qint32 m_saved = 0;
};

// Rows merge only when every column except the value column is equal with case kept. A merged row
// shows the sum in the quantity decimals and keeps the thousands separator, while a row left alone
// keeps its own text.
TEST_F(Accumulation, MergesRowsEqualInEveryOtherColumnAddingTheValueColumnUp)
{
    const struct {
        const char* name;
        std::vector<QStringList> rows;
        QStringList after;
    } cases[] = {
        {"the example",
         {{u"P1"_s, u"Lx"_s, u"1.50"_s}, {u"P1"_s, u"Lx"_s, u"2,000.25"_s}, {u"P2"_s, u"Lx"_s, u"3"_s}},
         {u"P1|Lx|2,001.75"_s, u"P2|Lx|3"_s}},
        {"letter case keeps rows apart",
         {{u"P1"_s, u"Lx"_s, u"1"_s}, {u"p1"_s, u"Lx"_s, u"2"_s}, {u"P1"_s, u"LX"_s, u"4"_s}},
         {u"P1|LX|4"_s, u"P1|Lx|1"_s, u"p1|Lx|2"_s}},
        {"three equal rows, sums at the quantity decimals",
         {{u"A"_s, u"1"_s, u"1"_s}, {u"B"_s, u"2"_s, u"1"_s}, {u"A"_s, u"1"_s, u"1"_s}, {u"B"_s, u"2"_s, u"0.255"_s},
          {u"A"_s, u"1"_s, u"1"_s}},
         {u"A|1|3.00"_s, u"B|2|1.26"_s}},
        {"one row", {{u"A"_s, u"1"_s, u"5"_s}}, {u"A|1|5"_s}},
        {"no pair", {{u"A"_s, u"1"_s, u"5"_s}, {u"B"_s, u"1"_s, u"5"_s}}, {u"A|1|5"_s, u"B|1|5"_s}},
        {"an empty list ends at once", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(list, 3, c.rows);
        // The sort noted before the merge comes back afterwards, even for an empty list.
        list.setSorting(false, 1, lv::ListSortOrder::Ascending);
        pelk.LVW_AcumularColuna(list, 2);
        // The rows are compared sorted, so the test does not depend on where the merged row ends
        // up.
        EXPECT_EQ(rowsOf(), c.after);
        EXPECT_TRUE(list.Sorted());
        EXPECT_EQ(list.SortKey(), 1) << "the noted sort column comes back";
        EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
    }
}

TEST_F(Accumulation, RaisesForAValueColumnOutsideTheSubItemsAndRestoresThePointer)
{
    build(list, 3, {{u"A"_s, u"1"_s, u"5"_s}});
    EXPECT_THROW(pelk.LVW_AcumularColuna(list, 0), lv::RaisedError);
    EXPECT_THROW(pelk.LVW_AcumularColuna(list, 3), lv::RaisedError);
    // Each amount fits, but their sum passes the money range.
    build(list, 3, {{u"A"_s, u"1"_s, u"922337203685477"_s}, {u"A"_s, u"1"_s, u"922337203685477"_s}});
    EXPECT_THROW(pelk.LVW_AcumularColuna(list, 2), lv::RaisedError) << "a sum past the money range";
    // The pointer is back to default after an error as well.
    EXPECT_EQ(lv::mousePointer(), lv::Pointer::Default);
}

// Movement types on the fixture company's TabTipoMov.
class MovementTypes : public lv::test::OnFixtureCompany {
protected:
    lv::PelkToolkit pelk;
    lv::ListViewModel list;
};

TEST_F(MovementTypes, FillChosenFieldsIntoConsecutiveColumnsInModuleAndDescriptionOrder)
{
    // The caller creates the columns; the fill only replaces the rows, so the stale row has to go.
    build(list, 8, {{u"stale"_s}});  // the caller builds the columns
    // The filter text is appended to the query's condition as given, leading " and " included. The
    // flags pick which fields fill the columns after the code and description, and they also set
    // the check state of the new rows.
    pelk.Carregar_TiposMovimento_lvw(list, u" and Modulo='ST'"_s, false, false, false, true, true, false, true);
    EXPECT_EQ(columnTexts(list, 0), (QStringList{u"ES"_s, u"INV"_s, u"QB"_s, u"SS"_s, u"TRF"_s}));
    EXPECT_EQ(rowTexts(list, 0).mid(0, 4), (QStringList{u"ES"_s, u"Entrada de Stock"_s, u"S+"_s, u"N"_s}))
        << "AfectaSTK in sub-item 2, AfectaBan in sub-item 3";
    EXPECT_EQ(list.text(4, 2), QString()) << "a null field leaves its column empty";
    EXPECT_EQ(lv::test::checksOf(list), std::vector<bool>(5, true));

    // Without a filter, all 18 types are read; the first flag set adds the module column, and the
    // rows are ordered by module then description, so the CX types come first.
    pelk.Carregar_TiposMovimento_lvw(list, QString(), true, true, true, true, false, true, true);
    ASSERT_EQ(list.itemCount(), 18);
    EXPECT_EQ(list.text(0, 0), u"DEP"_s) << "CX first, then by description";
    EXPECT_EQ(rowTexts(list, 0).mid(0, 8),
              (QStringList{u"DEP"_s, u"Depósito Bancário"_s, u"CX"_s, u"N"_s, u"N"_s, u"N"_s, u"X-"_s, u"B+"_s}));
    EXPECT_EQ(lv::test::checksOf(list), std::vector<bool>(18, false));
}

TEST_F(MovementTypes, ASelectionThatCannotRunLeavesTheListEmpty)
{
    list.addItem(u"stale"_s);
    // A condition naming a column that does not exist makes the query fail, and the stale row is
    // still cleared.
    pelk.Carregar_TiposMovimento_lvw(list, u" and NoSuchColumn=1"_s, true, false, false, false, false);
    EXPECT_EQ(list.itemCount(), 0);

    list.addItem(u"stale"_s);
    // With no database open, the fill also empties the list.
    lv::test::forgetMainConnection();
    pelk.Carregar_TiposMovimento_lvw(list, QString(), true, false, false, false, false);
    EXPECT_EQ(list.itemCount(), 0);
}

TEST_F(MovementTypes, AReadCutShortLeavesTheListEmpty)
{
    // The fourth type in the list's order fails; read through an index in
    // that order, the three before it come out first.
    lv::db::Recordset order = gConnLocal().select(u"Select Codigo from TabTipoMov order by Modulo,Descricao"_s);
    for (int skip = 0; skip < 3; ++skip)
        order.moveNext();
    ASSERT_FALSE(order.eof());
    const QString failing = order.text(u"Codigo"_s);
    order.close();
    // The statements from readFailingAtRow make reads of that row fail. The index in module and
    // description order makes the three types before it come out before the read fails.
    QStringList statements = lv::test::readFailingAtRow(u"TabTipoMov"_s, u"Codigo"_s, failing);
    statements << u"create index IX_CutShort on TabTipoMov__rows (Modulo,Descricao)"_s;
    for (const QString& statement : statements)
        ASSERT_TRUE(gConnLocal().execute(statement)) << gConnLocal().lastError().description.toStdString();

    list.addItem(u"stale"_s);
    pelk.Carregar_TiposMovimento_lvw(list, QString(), true, false, false, false, false);
    EXPECT_EQ(list.itemCount(), 0) << "no types passed off as all of them";
}

} // namespace
