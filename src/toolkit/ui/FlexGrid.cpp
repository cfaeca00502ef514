#include "toolkit/ui/FlexGrid.h"

#include "platform/ui/ScreenTwips.h"
#include "toolkit/RaisedError.h"
#include "toolkit/WinColor.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace lv::ui {
namespace {

Qt::Alignment qtAlignmentOf(grid::FlexAlignment alignment)
{
    switch (alignment) {
    case grid::FlexAlignment::CenterCenter:
        return Qt::AlignCenter;
    case grid::FlexAlignment::RightCenter:
        return Qt::AlignRight | Qt::AlignVCenter;
    case grid::FlexAlignment::LeftCenter:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QColor colorOf(qint32 number)
{
    const std::optional<ListRgb> rgb = rgbOfColorNumber(number);
    if (!rgb)
        throw RaisedError(380, u"Valor de propriedade inválido"_s);
    return QColor::fromRgb(*rgb);
}

} // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    connect(this, &QTableWidget::cellClicked, this, &FlexGrid::takeUserCell);
}

void FlexGrid::setRows(int rows)
{
    setRowCount(std::max(rows, 0));
    m_row = std::min(m_row, std::max(rowCount() - 1, 0));
}

void FlexGrid::setCols(int columns)
{
    setColumnCount(std::max(columns, 0));
    m_col = std::min(m_col, std::max(columnCount() - 1, 0));
}

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= rowCount())
        throw RaisedError(30009, u"Valor de Row inválido"_s);
}

void FlexGrid::checkColumn(int column) const
{
    if (column < 0 || column >= columnCount())
        throw RaisedError(30010, u"Valor de Col inválido"_s);
    const auto columns = static_cast<std::size_t>(columnCount());
    if (m_alignments.size() != columns) {
        m_alignments.resize(columns, grid::FlexAlignment::LeftCenter);
        m_widths.resize(columns, -1);
    }
}

void FlexGrid::setRow(int row)
{
    checkRow(row);
    m_row = row;
}

void FlexGrid::setCol(int column)
{
    checkColumn(column);
    m_col = column;
}

QTableWidgetItem& FlexGrid::cell(int row, int column)
{
    checkRow(row);
    checkColumn(column);
    QTableWidgetItem* found = item(row, column);
    if (!found) {
        found = new QTableWidgetItem;
        found->setTextAlignment(qtAlignmentOf(m_alignments[static_cast<std::size_t>(column)]));
        setItem(row, column, found);
    }
    return *found;
}

QTableWidgetItem& FlexGrid::currentCell()
{
    return cell(m_row, m_col);
}

QString FlexGrid::TextMatrix(int row, int column) const
{
    checkRow(row);
    checkColumn(column);
    const QTableWidgetItem* found = item(row, column);
    return found ? found->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int column, const QString& text)
{
    cell(row, column).setText(text);
}

void FlexGrid::AddItem(const QString& tabSeparatedCells)
{
    const int row = rowCount();
    insertRow(row);
    const QStringList cells = tabSeparatedCells.split(u'\t');
    for (int c = 0; c < columnCount() && c < cells.size(); ++c) {
        if (!cells.at(c).isEmpty())
            cell(row, c).setText(cells.at(c));
    }
}

qint32 FlexGrid::ColWidth(int column) const
{
    checkColumn(column);
    const qint32 set = m_widths[static_cast<std::size_t>(column)];
    if (set >= 0 && twips::toPixelsX(set) == columnWidth(column))
        return set;
    return twips::fromPixelsX(columnWidth(column));
}

void FlexGrid::setColWidth(int column, qint32 twipsWide)
{
    checkColumn(column);
    m_widths[static_cast<std::size_t>(column)] = std::max(twipsWide, 0);
    setColumnWidth(column, std::max(twips::toPixelsX(twipsWide), 0));
}

grid::FlexAlignment FlexGrid::ColAlignment(int column) const
{
    checkColumn(column);
    return m_alignments[static_cast<std::size_t>(column)];
}

void FlexGrid::setColAlignment(int column, grid::FlexAlignment alignment)
{
    checkColumn(column);
    m_alignments[static_cast<std::size_t>(column)] = alignment;
    for (int row = 0; row < rowCount(); ++row) {
        if (QTableWidgetItem* found = item(row, column))
            found->setTextAlignment(qtAlignmentOf(alignment));
    }
}

void FlexGrid::setCellBackColor(qint32 color)
{
    currentCell().setBackground(colorOf(color));
}

void FlexGrid::setCellForeColor(qint32 color)
{
    currentCell().setForeground(colorOf(color));
}

void FlexGrid::setCellFontName(const QString& family)
{
    QTableWidgetItem& target = currentCell();
    QFont font = target.font();
    font.setFamilies({family});
    target.setFont(font);
}

void FlexGrid::setCellFontSize(int points)
{
    QTableWidgetItem& target = currentCell();
    QFont font = target.font();
    font.setPointSize(points);
    target.setFont(font);
}

void FlexGrid::setCellFontBold(bool bold)
{
    QTableWidgetItem& target = currentCell();
    QFont font = target.font();
    font.setBold(bold);
    target.setFont(font);
}

void FlexGrid::takeUserCell(int row, int column)
{
    m_row = row;
    m_col = column;
}

} // namespace lv::ui
