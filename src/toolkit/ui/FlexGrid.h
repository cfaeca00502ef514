#pragma once

#include "toolkit/GridHelpers.h"

#include <QTableWidget>

#include <vector>

namespace lv::ui {

// A flex grid over QTableWidget: rows and columns counted from 0, a current
// row and column (Row, Col) that the cell settings apply to, widths in twips,
// the grid's alignment numbers and AddItem with tab-separated cell texts.
// Every row is a plain row (the table's own headers are hidden), so a header
// row added with AddItem is row 0 of an empty grid. A row or column outside
// the grid raises lv::RaisedError, as does a colour number that is no
// red + 256 × green + 65536 × blue.
class FlexGrid final : public QTableWidget {
    Q_OBJECT

public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int columns);

    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int column);

    QString TextMatrix(int row, int column) const;
    void setTextMatrix(int row, int column, const QString& text);
    // Appends a row; its cells take the tab-separated pieces from column 0 on.
    void AddItem(const QString& tabSeparatedCells);

    qint32 ColWidth(int column) const;
    void setColWidth(int column, qint32 twips);
    grid::FlexAlignment ColAlignment(int column) const;
    void setColAlignment(int column, grid::FlexAlignment alignment);

    // Settings of the cell (Row, Col).
    void setCellBackColor(qint32 color);
    void setCellForeColor(qint32 color);
    void setCellFontName(const QString& family);
    void setCellFontSize(int points);
    void setCellFontBold(bool bold);

private:
    void checkRow(int row) const;
    void checkColumn(int column) const;
    QTableWidgetItem& cell(int row, int column);
    QTableWidgetItem& currentCell();
    void takeUserCell(int row, int column);

    int m_row = 0;
    int m_col = 0;
    // Sized to the columns at each check, whoever changed the count.
    mutable std::vector<grid::FlexAlignment> m_alignments;
    // The widths set, in twips, read back as set while the column keeps
    // their pixel width.
    mutable std::vector<qint32> m_widths;
};

} // namespace lv::ui
