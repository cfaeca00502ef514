#pragma once

#include "toolkit/ListViewCells.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace lv {

// The settings keep the numbers the list control always gave them.
enum class ListColumnAlignment { Left = 0, Right = 1, Center = 2 };
enum class ListLabelEdit { Automatic = 0, Manual = 1 };
enum class ListViewStyle { Icon = 0, SmallIcon = 1, List = 2, Report = 3 };
enum class ListSortOrder { Ascending = 0, Descending = 1 };

// A colour as 0xAARRGGBB, the layout of QRgb (which lives in Qt Gui).
using ListRgb = quint32;

struct ColumnHeader {
    QString Key;             // empty: no key
    QString Text;
    double Width = 0;        // twips; 0 hides the column
    ListColumnAlignment Alignment = ListColumnAlignment::Left;
    QString Tag;             // the result-set field that fills the column
};

// A report list without widgets: column headers, rows (the item's own text in
// column 0, sub-items after it), check marks, the selected row, sorting and
// the look that the list builder sets. Rows and columns count from 0 here.
// A view (toolkit/ui/ListView) shows it through Qt's model/view.
//
// Check marks changed by code raise no ItemCheck; only a change that comes
// through setData (a user's click in a view) does.
class ListViewModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // What the rows hold on the heap.
    std::size_t heldBytes() const;

    // Roles a view reads for a row's own look (no QColor or QFont below the
    // window layer): the text colour as a ListRgb, absent when the row
    // has none of its own, and bold.
    static constexpr int ForeColorRole = Qt::UserRole + 1;
    static constexpr int BoldRole = Qt::UserRole + 2;

    explicit ListViewModel(QObject* parent = nullptr);
    ~ListViewModel() override;

    // ---- Column headers ----
    int columnHeaderCount() const { return static_cast<int>(m_columns.size()); }
    const ColumnHeader& columnHeader(int column) const;
    // Adds at the end. A key already held by a column (compared without regard
    // to case, as the control's collection does) adds nothing and raises
    // lv::RaisedError 35602.
    void addColumnHeader(ColumnHeader header);
    void clearColumnHeaders();
    void setColumnText(int column, const QString& text);
    void setColumnWidth(int column, double twips);

    // ---- Rows ----
    int itemCount() const { return static_cast<int>(m_rows.size()); }
    // Appends a row with its own text / with the texts of its first columns;
    // returns its row number.
    int addItem(const QString& text);
    int addItem(std::span<const QString> texts);
    void clearItems();
    // Removes one row; the rows below move up. The selection follows its row
    // and is lost with the removed one. Raises lv::RaisedError 35600 for a
    // row outside the list.
    void removeItem(int row);

    // Column 0 is the row's own text; a cell never written is empty.
    QString text(int row, int column) const;
    QAnyStringView textView(int row, int column) const;
    void setText(int row, int column, const QString& text);
    // Replaces the texts of the first texts.size() columns at once.
    void setTexts(int row, std::span<const QString> texts);

    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    void setAllChecked(bool checked);
    void invertChecks();

    QString tag(int row) const;
    void setTag(int row, const QString& tag);
    std::optional<ListRgb> foreColor(int row) const;
    void setForeColor(int row, ListRgb color);
    bool isBold(int row) const;
    void setBold(int row, bool bold);

    // The selected row, -1 for none.
    int selectedRow() const { return m_selected; }
    void setSelectedRow(int row);
    // Asks the views to scroll the row into view.
    void ensureVisible(int row);
    // Asks the views to take the keyboard focus.
    void requestFocus();

    // ---- Sorting ----
    bool Sorted() const { return m_sorted; }
    int SortKey() const { return m_sortKey; }
    ListSortOrder SortOrder() const { return m_sortOrder; }
    // Applies the three at once and, when sorted, orders the rows by the text
    // of column sortKey (letter case ignored, equal texts keeping their
    // order). A sort key outside the columns keeps the one set before.
    void setSorting(bool sorted, int sortKey, ListSortOrder order);

    // ---- Look ----
    ListLabelEdit LabelEdit() const { return m_labelEdit; }
    void setLabelEdit(ListLabelEdit value);
    bool HideSelection() const { return m_hideSelection; }
    void setHideSelection(bool value);
    bool FullRowSelect() const { return m_fullRowSelect; }
    void setFullRowSelect(bool value);
    ListViewStyle View() const { return m_view; }
    void setView(ListViewStyle value);
    bool GridLines() const { return m_gridLines; }
    void setGridLines(bool value);
    // A design setting of each list: the builder leaves it as it is.
    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool value);

    // Rows appended while a batch lives are announced to the views once, when
    // it ends, and a sorted list then sorts them in. Batches do not nest.
    class AppendBatch {
    public:
        explicit AppendBatch(ListViewModel& model);
        ~AppendBatch();
        AppendBatch(const AppendBatch&) = delete;
        AppendBatch& operator=(const AppendBatch&) = delete;

    private:
        ListViewModel& m_model;
    };

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A user checked or unchecked a row.
    void ItemCheck(int row);
    void selectedRowChanged(int row);
    void ensureVisibleRequested(int row);
    void focusRequested();
    // A look flag or the check-box setting changed.
    void lookChanged();
    void columnWidthChanged(int column);

private:
    struct Row {
        listview::PackedCells cells;
        std::unique_ptr<QString> tag;  // rarely set
        ListRgb foreColor = 0;
        quint8 flags = 0;
    };
    static constexpr quint8 kChecked = 1;
    static constexpr quint8 kBold = 2;
    static constexpr quint8 kHasForeColor = 4;

    Row* rowAt(int row);
    const Row* rowAt(int row) const;
    bool announced(int row) const { return row >= 0 && row < m_announcedRows; }
    void rowChanged(int row, int firstColumn, int lastColumn, const QList<int>& roles = {});
    void sortRows();
    void endBatch();

    std::vector<ColumnHeader> m_columns;
    std::vector<Row> m_rows;
    int m_announcedRows = 0;   // the rows the views know of
    bool m_inBatch = false;
    bool m_sortPending = false;
    int m_selected = -1;
    int m_pendingEnsureVisible = -1;
    bool m_selectionPending = false;

    bool m_sorted = false;
    int m_sortKey = 0;
    ListSortOrder m_sortOrder = ListSortOrder::Ascending;

    ListLabelEdit m_labelEdit = ListLabelEdit::Automatic;
    bool m_hideSelection = true;
    bool m_fullRowSelect = false;
    ListViewStyle m_view = ListViewStyle::Icon;
    bool m_gridLines = false;
    bool m_checkboxes = false;
};

} // namespace lv
