/*
 * Checks the list's storage and model behaviour. PackedCells keeps a row's texts in one block, and
 * ListViewModel exposes rows, checks, colours, boldness and alignment through Qt model roles.
 * Check changes made in code repaint without raising ItemCheck, while a view's setData raises it.
 * An AppendBatch holds back rowsInserted and selectedRowChanged until it ends, column keys must be
 * unique without regard to case, and removing a row moves the selection with it.
 */
#include "toolkit/ListViewCells.h"
#include "toolkit/ListViewModel.h"

#include "ListViewTestSupport.h"
#include "toolkit/RaisedError.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::listview::PackedCells;

// Each case checks round trips, the bound on block size and later edits. The flag sets the
// expected bytes per character: one for text such as ç and º, two once a € is present.
TEST(PackedCells, KeepsEveryTextWhateverItsCharacters)
{
    const QString longText(70000, u'x');  // past 16-bit offsets
    const struct {
        const char* name;
        std::vector<QString> cells;
        bool oneBytePerChar;
    } cases[] = {
        {"plain", {u"01"_s, u"Alfa"_s, u"2024-03-05"_s}, true},
        {"Portuguese", {u"Descrição"_s, u"Ortopedia e Material Clínico"_s, u"Nº"_s}, true},
        {"euro sign", {u"Preço"_s, u"10 €"_s}, false},
        {"empty cells", {QString(), u"b"_s, QString()}, true},
        {"long cell", {u"a"_s, longText, u"ç"_s}, true},
        {"long wide cell", {longText + u"€"_s, u"z"_s}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PackedCells cells(c.cells);
        ASSERT_EQ(cells.count(), static_cast<int>(c.cells.size()));
        std::size_t chars = 0;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_EQ(cells.text(static_cast<int>(i)), c.cells[i]);
            chars += static_cast<std::size_t>(c.cells[i].size());
        }
        // Indexes outside the cells read as an empty string rather than failing.
        EXPECT_EQ(cells.text(static_cast<int>(c.cells.size())), QString()) << "past the last cell";
        EXPECT_EQ(cells.text(-1), QString());
        // Characters plus a header and offsets, nothing per cell beyond that.
        const std::size_t charBytes = chars * (c.oneBytePerChar ? 1 : 2);
        EXPECT_GE(cells.blockBytes(), charBytes);
        EXPECT_LE(cells.blockBytes(), charBytes + 4 + 4 * (c.cells.size() + 1));

        // Replacing one cell, also with a wider character, keeps the others.
        cells.set(1, u"€ novo"_s);
        for (std::size_t i = 0; i < c.cells.size(); ++i)
            EXPECT_EQ(cells.text(static_cast<int>(i)), i == 1 ? u"€ novo"_s : c.cells[i]);
        // Setting past the end grows the cells and fills the gap with an empty one: with three
        // cells, setting index 4 gives five cells, the fourth of them empty.
        cells.set(static_cast<int>(c.cells.size()) + 1, u"depois"_s);
        EXPECT_EQ(cells.count(), static_cast<int>(c.cells.size()) + 2);
        EXPECT_EQ(cells.text(static_cast<int>(c.cells.size())), QString());
        EXPECT_EQ(cells.text(static_cast<int>(c.cells.size()) + 1), u"depois"_s);
    }
}

// Two columns, one keyed cod and aligned left and one with no key aligned right, over rows 01, 02
// and 03.
class ListModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_list.addColumnHeader({u"cod"_s, u"Código"_s, 700, lv::ListColumnAlignment::Left, {}});
        m_list.addColumnHeader({{}, u"Descrição"_s, 2000, lv::ListColumnAlignment::Right, {}});
        for (const QString& code : {u"01"_s, u"02"_s, u"03"_s})
            m_list.addItem(code);
    }

    lv::ListViewModel m_list;
};

// Traced: setChecked gives [on, off, off], invertChecks gives [off, on, on] and setAllChecked
// turns all on. Each of these emits one dataChanged and no ItemCheck. The user's uncheck of row 1
// then gives [on, off, on] and one ItemCheck carrying row 1.
TEST_F(ListModel, OnlyAUsersCheckRaisesTheCheckEvent)
{
    m_list.setCheckboxes(true);
    QSignalSpy checkEvents(&m_list, &lv::ListViewModel::ItemCheck);
    QSignalSpy repaints(&m_list, &lv::ListViewModel::dataChanged);

    m_list.setChecked(0, true);
    m_list.invertChecks();
    m_list.setAllChecked(true);
    EXPECT_TRUE(checkEvents.isEmpty());
    EXPECT_EQ(repaints.count(), 3);

    // A view passes a click on a check box through setData.
    const QModelIndex second = m_list.index(1, 0);
    ASSERT_TRUE(m_list.flags(second) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(m_list.setData(second, int(Qt::Unchecked), Qt::CheckStateRole));
    ASSERT_EQ(checkEvents.count(), 1);
    EXPECT_EQ(checkEvents.at(0).at(0).toInt(), 1);
    EXPECT_EQ(lv::test::checksOf(m_list), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(m_list.data(second, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // A list without check boxes shows and takes none.
    m_list.setCheckboxes(false);
    EXPECT_FALSE(m_list.data(second, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(m_list.setData(second, int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(checkEvents.count(), 1);
}

// Inside the batch, itemCount already counts 8 while rowCount still reports 3 to views. When the
// batch is destroyed, one rowsInserted covers rows 3 to 7 and one selectedRowChanged carries the
// last row selected, 7.
TEST_F(ListModel, ABatchAnnouncesItsRowsOnceAtItsEnd)
{
    QSignalSpy inserted(&m_list, &lv::ListViewModel::rowsInserted);
    QSignalSpy selected(&m_list, &lv::ListViewModel::selectedRowChanged);
    {
        lv::ListViewModel::AppendBatch batch(m_list);
        for (int i = 0; i < 5; ++i) {
            const int row = m_list.addItem(QString::number(10 + i));
            m_list.setSelectedRow(row);
        }
        EXPECT_EQ(m_list.itemCount(), 8);
        EXPECT_EQ(m_list.rowCount(), 3) << "views see the new rows only at the end";
        EXPECT_TRUE(inserted.isEmpty());
        EXPECT_TRUE(selected.isEmpty());
    }
    EXPECT_EQ(m_list.rowCount(), 8);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 3);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 7);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 7);
}

// Adding key COD beside cod raises RaisedError number 35602 and adds nothing.
TEST_F(ListModel, KeysAreUniqueWithoutRegardToCase)
{
    try {
        m_list.addColumnHeader({u"COD"_s, u"Outro"_s, 100, lv::ListColumnAlignment::Left, {}});
        FAIL() << "no error raised";
    } catch (const lv::RaisedError& e) {
        EXPECT_EQ(e.number(), 35602);
    }
    EXPECT_EQ(m_list.columnHeaderCount(), 2);
    // Columns without a key never clash.
    m_list.addColumnHeader({{}, u"Descrição"_s, 100, lv::ListColumnAlignment::Left, {}});
    EXPECT_EQ(m_list.columnHeaderCount(), 3);
}

// Row 1's look is read back through roles. The text alignment comes from the column, Right giving
// AlignRight | AlignVCenter. The colour is present only on the row it was set for, and no cell is
// editable.
TEST_F(ListModel, ShowsItsLookThroughTheModelRoles)
{
    m_list.setText(1, 1, u"Segundo"_s);
    m_list.setForeColor(1, 0xFF0000FFu);
    m_list.setBold(1, true);
    m_list.setTag(1, u"marca"_s);

    EXPECT_EQ(m_list.data(m_list.index(1, 1)).toString(), u"Segundo"_s);
    EXPECT_EQ(m_list.data(m_list.index(1, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(m_list.data(m_list.index(1, 0), lv::ListViewModel::ForeColorRole).toUInt(), 0xFF0000FFu);
    EXPECT_TRUE(m_list.data(m_list.index(1, 0), lv::ListViewModel::BoldRole).toBool());
    EXPECT_FALSE(m_list.data(m_list.index(0, 0), lv::ListViewModel::ForeColorRole).isValid());
    EXPECT_EQ(m_list.tag(1), u"marca"_s);
    EXPECT_EQ(m_list.headerData(0, Qt::Horizontal).toString(), u"Código"_s);
    EXPECT_FALSE(m_list.flags(m_list.index(0, 0)) & Qt::ItemIsEditable);
}

} // namespace

namespace {

// A selection below the removed row moves up one (2 to 1), a selection above it stays, and
// removing the selected row itself leaves none (-1). Only rows 0 and 1 then remain, so removing
// row 2 raises RaisedError.
TEST(ListModelRemoval, RemovesOneRowAndTheSelectionFollowsItsRow)
{
    const struct {
        int selected, removed;
        int selectedAfter;
        QStringList left;
    } cases[] = {
        {2, 0, 1, {u"b"_s, u"c"_s}},
        {0, 2, 0, {u"a"_s, u"b"_s}},
        {1, 1, -1, {u"a"_s, u"c"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        lv::ListViewModel list;
        list.addColumnHeader({{}, u"Nome"_s, 1000, lv::ListColumnAlignment::Left, {}});
        for (const QString& text : {u"a"_s, u"b"_s, u"c"_s})
            list.addItem(text);
        list.setSelectedRow(c.selected);
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        list.removeItem(c.removed);
        EXPECT_EQ(removed.count(), 1);
        EXPECT_EQ(lv::test::columnTexts(list, 0), c.left);
        EXPECT_EQ(list.selectedRow(), c.selectedAfter);
        EXPECT_THROW(list.removeItem(2), lv::RaisedError);
    }
}

} // namespace
