/*
 * Tests lv::PelkToolkit helpers that act on widgets: colours, fonts and column headers of a
 * FlexGrid, filling a combo with the font families, and filling a combo with distinct values read
 * from a table. The grid tests inspect cells through FlexGrid's items, and the value tests run
 * against a table the DistinctValues fixture creates on the local connection. Errors are checked
 * through lv::RaisedError and its number.
 */
#include "toolkit/ui/FlexGrid.h"

#include "ListViewTestSupport.h"
#include "platform/db/Connection.h"
#include "toolkit/PelkToolkit.h"
#include "toolkit/RaisedError.h"
#include "toolkit/ui/ScreenFonts.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::grid::FlexAlignment;
using lv::ui::FlexGrid;

class Grid : public ::testing::Test {
protected:
    // Each Grid test starts on a 4 x 3 grid named mFlex whose cells have no item until a helper
    // touches them, so back and bold report an invalid colour or false for untouched cells.
    void SetUp() override
    {
        grid.setObjectName(u"mFlex"_s);
        grid.setCols(4);
        grid.setRows(3);
    }

    QColor back(int row, int column) const { return grid.item(row, column) ? grid.item(row, column)->background().color() : QColor(); }
    bool bold(int row, int column) const { return grid.item(row, column) && grid.item(row, column)->font().bold(); }

    lv::PelkToolkit pelk;
    FlexGrid grid;
};

TEST_F(Grid, ColoursEveryCellOfTheRowForColumnZeroAndOneCellOtherwise)
{
    // Colours carry red in the low byte: 0x0000FF is red and 0xFF0000 is blue; column 0 colours
    // the whole row by walking each column in turn, which leaves the current cell on the last one.
    pelk.Flex_Back_Cor(grid, 0x0000FF, 1, 0);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(back(1, c), QColor(255, 0, 0)) << c;
    EXPECT_EQ(back(0, 0), QColor());
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 3) << "the last column set stays current";

    pelk.Flex_Fore_Cor(grid, 0xFF0000, 2, 2);
    ASSERT_NE(grid.item(2, 2), nullptr);
    EXPECT_EQ(grid.item(2, 2)->foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(grid.item(2, 1), nullptr) << "one cell only";
    EXPECT_EQ(grid.Col(), 2);
}

TEST_F(Grid, AFontWithABlankNameAndSizeZeroChangesOnlyTheBoldFlag)
{
    // The first call sets family and size on cell 0,1; the second, with a blank name and size 0 on
    // column 0, only turns bold on across row 0 and keeps each cell's own family and size.
    pelk.Flex_Fonte(grid, u"DejaVu Serif"_s, 14, false, 0, 1);
    pelk.Flex_Fonte(grid, u"  "_s, 0, true, 0, 0);
    const QFont changed = grid.item(0, 1)->font();
    EXPECT_EQ(changed.family(), u"DejaVu Serif"_s);
    EXPECT_EQ(changed.pointSize(), 14);
    EXPECT_TRUE(changed.bold());
    EXPECT_TRUE(bold(0, 3));
    EXPECT_EQ(grid.item(0, 3)->font().family(), grid.font().family());
}

TEST_F(Grid, ARowOrColumnOutsideTheGridOrAColourThatIsNoNumberRaises)
{
    // Row 3 and row -1 raise 30009, column 4 raises 30010, and the negative colour value raises
    // 380.
    const struct {
        qint16 row, column;
        qint32 colour;
        int error;
    } cases[] = {
        {3, 0, 0, 30009}, {-1, 1, 0, 30009}, {0, 4, 0, 30010}, {0, 1, qint32(0x80000005), 380},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        try {
            pelk.Flex_Back_Cor(grid, c.colour, c.row, c.column);
            ADD_FAILURE() << "no error";
        } catch (const lv::RaisedError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}

TEST_F(Grid, ColumnDefinitionsAddTheHeaderRowAndSetWidthsAndAlignments)
{
    // Each segment is caption,width,alignment ending in a slash; E gives left and D right
    // alignment, set on the column and on the header cell, and the header is a new row added at
    // the bottom, here row 0 of an empty grid.
    FlexGrid empty;
    empty.setCols(2);
    empty.setColAlignment(1, FlexAlignment::CenterCenter);
    pelk.Flex_Colunas_Tamanhos(empty, u"Código,1200,E/Descrição,3000,D/"_s);
    ASSERT_EQ(empty.Rows(), 1);
    EXPECT_EQ(empty.TextMatrix(0, 0), u"Código"_s);
    EXPECT_EQ(empty.TextMatrix(0, 1), u"Descrição"_s);
    EXPECT_EQ(empty.ColWidth(0), 1200);
    EXPECT_EQ(empty.ColWidth(1), 3000);
    EXPECT_EQ(empty.ColAlignment(0), FlexAlignment::LeftCenter);
    EXPECT_EQ(empty.ColAlignment(1), FlexAlignment::RightCenter);
    EXPECT_EQ(empty.item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    // A blank caption: the header cells after it move left, the widths do not.
    pelk.Flex_Colunas_Tamanhos(grid, u" ,600,C/Nome,2000,D/Total,900,x/"_s);
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(3, 0), u"Nome"_s);
    EXPECT_EQ(grid.TextMatrix(3, 1), u"Total"_s);
    EXPECT_EQ(grid.ColWidth(1), 2000);
    EXPECT_EQ(grid.ColAlignment(1), FlexAlignment::RightCenter);
    EXPECT_EQ(grid.ColWidth(2), 900);
    EXPECT_EQ(grid.ColAlignment(2), FlexAlignment::LeftCenter) << "x leaves the alignment";
    EXPECT_NE(grid.ColWidth(0), 600) << "a blank caption sets nothing";

    // A segment without its width and alignment raises after the row and the
    // columns before it were set; so does a column past the grid.
    EXPECT_THROW(pelk.Flex_Colunas_Tamanhos(grid, u"A,700,C/B,100/"_s), lv::RaisedError);
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.ColWidth(0), 700);
    // Three segments on a two-column grid raise at the third column.
    EXPECT_THROW(pelk.Flex_Colunas_Tamanhos(empty, u"A,1,E/B,1,E/C,1,E/"_s), lv::RaisedError);
}

TEST(Fonts, TheComboListsTheScreenFontsAndAsksForTimesNewRoman)
{
    lv::ui::installScreenFonts();
    lv::PelkToolkit pelk;
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());

    // The stale entry must be gone: the items are exactly the font families in the database's
    // order, and an editable combo shows Times New Roman as its text whether or not that family is
    // installed.
    QComboBox editable;
    editable.setEditable(true);
    editable.addItem(u"stale"_s);
    pelk.CarregarFontes(editable);
    QStringList items;
    for (int i = 0; i < editable.count(); ++i)
        items << editable.itemText(i);
    EXPECT_EQ(items, families);
    EXPECT_EQ(editable.currentText(), u"Times New Roman"_s);

    // A combo that only lists shows the family when it is installed and
    // otherwise stays on the first one.
    QComboBox listing;
    pelk.CarregarFontes(listing);
    EXPECT_EQ(listing.currentText(),
              families.contains(u"Times New Roman"_s) ? u"Times New Roman"_s : families.first());
}

class DistinctValues : public lv::test::OnFixtureCompany {
protected:
    // The rows hold a repeated 1/A pair, a null Descricao and a null Codigo, and the combo starts
    // with old so that a cleared combo can be told from an untouched one.
    void SetUp() override
    {
        OnFixtureCompany::SetUp();
        ASSERT_TRUE(gConnLocal().execute(u"create table Pares (Codigo varchar(5), Descricao varchar(20), Outro int)"_s));
        const QVariantList rows[] = {{u"1"_s, u"A"_s, 1}, {u"1"_s, u"A"_s, 2}, {u"2"_s, QVariant(), 3},
                                     {QVariant(), u"B"_s, 4}};
        for (const QVariantList& row : rows)
            ASSERT_TRUE(gConnLocal().execute(u"insert into Pares values (?,?,?)"_s, row));
        combo.addItem(u"old"_s);
    }

    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < combo.count(); ++i)
            out << combo.itemText(i);
        return out;
    }

    lv::PelkToolkit pelk;
    QComboBox combo;
};

TEST_F(DistinctValues, FillTheComboWithOneFieldOrTwoJoinedSkippingANullFirstValue)
{
    // Pairs are joined as first - second and repeats appear once; a null second value leaves the
    // text ending after the dash, a row whose first value is null is skipped, and three fields
    // leave the combo empty, all with an empty return text.
    const struct {
        QString fields;
        QString where;
        QStringList items;
    } cases[] = {
        {u"Codigo,Descricao"_s, {}, {u"1 - A"_s, u"2 - "_s}},
        {u"Codigo"_s, {}, {u"1"_s, u"2"_s}},
        {u"Descricao"_s, u"where Outro>2"_s, {u"B"_s}},
        {u"Codigo,Descricao,Outro"_s, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.toStdString());
        EXPECT_EQ(pelk.Carregar_CMB(combo, c.fields, u"Pares"_s, gConnLocal(), c.where), QString());
        EXPECT_EQ(items(), c.items);
    }
}

TEST_F(DistinctValues, AClosedConnectionOrABlankNameLeavesTheComboAndABadNameRaises)
{
    lv::db::Connection closed;
    // A closed connection and a blank field name return without touching the combo; a field text
    // holding more than a name, or a table text with an alias, raises before anything is cleared.
    pelk.Carregar_CMB(combo, u"Codigo"_s, u"Pares"_s, closed);
    pelk.Carregar_CMB(combo, u" "_s, u"Pares"_s, gConnLocal());
    EXPECT_EQ(items(), QStringList{u"old"_s});
    EXPECT_THROW(pelk.Carregar_CMB(combo, u"Codigo from Pares; --"_s, u"Pares"_s, gConnLocal()), lv::RaisedError);
    EXPECT_THROW(pelk.Carregar_CMB(combo, u"Codigo"_s, u"Pares p"_s, gConnLocal()), lv::RaisedError);
    EXPECT_EQ(items(), QStringList{u"old"_s});

    // A selection that fails stops quietly with the combo emptied.
    pelk.Carregar_CMB(combo, u"Codigo"_s, u"NoSuchTable"_s, gConnLocal());
    EXPECT_TRUE(items().isEmpty());
}

} // namespace
