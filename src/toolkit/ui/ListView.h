#pragma once

#include <QTreeView>

namespace lv {

class ListViewModel;

// A report list on screen: a QTreeView over its own ListViewModel, with check
// boxes when the list has them, grid lines, whole-row selection kept visible
// without the focus, no editing in place and column widths taken from twips
// (a width of 0 hides the column). The model holds every row; the view draws
// only what is on screen.
class ListView final : public QTreeView {
    Q_OBJECT

public:
    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    ListViewModel& list() const { return *m_list; }

signals:
    // A column header was clicked: its number, 1 for the first column.
    void ColumnClick(qint16 column);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void applyLook();
    void applyColumnWidths();
    void applyColumnWidth(int column);
    void takeUserWidth(int column, int oldSize, int newSize);
    void showSelectedRow(int row);
    void takeCurrentRow(const QModelIndex& current, const QModelIndex& previous);
    void scrollToRow(int row);
    void emitColumnClick(int column);

    ListViewModel* m_list;  // a child of this view
    QPalette m_designPalette;
    bool m_applyingWidths = false;
    bool m_syncingSelection = false;
};

namespace ui {

// Widens a list column that cannot show `sample` in the list's font (the
// given widths suit the old system font, which is narrower), taking the
// difference from the last column so that the row keeps its width.
void fitColumnTo(ListView& view, int column, const QString& sample);

} // namespace ui

} // namespace lv
