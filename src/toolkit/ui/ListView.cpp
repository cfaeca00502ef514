/*
 * Implements the on-screen list: a QTreeView that owns a ListViewModel, follows its look,
 * column-width, selection, scroll and focus signals, and reports user changes back to it. Column
 * widths live in the model in twips. applyColumnWidth turns them into pixel sections or hides the
 * column, and takeUserWidth writes a dragged width back as twips; m_applyingWidths stops each from
 * echoing the other. m_syncingSelection keeps the selection in step both ways in the same manner.
 * A delegate applies per-row colour and bold, and drawRow adds grid lines when the model asks for
 * them.
 */
#include "toolkit/ui/ListView.h"

#include "platform/FreshMemory.h"
#include "platform/ui/ScreenTwips.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/ui/TreeViewRows.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace lv {
namespace {

// Shows a row's own text colour and bold flag.
class RowLookDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Runs after the base fills the option from the model, so the row's colour and bold override
    // the defaults; an invalid colour leaves the palette's text colour unchanged.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant color = index.data(ListViewModel::ForeColorRole);
        if (color.isValid())
            option->palette.setColor(QPalette::Text, QColor::fromRgb(color.toUInt()));
        if (index.data(ListViewModel::BoldRole).toBool())
            option->font.setBold(true);
    }
};

} // namespace

ListView::ListView(QWidget* parent) : QTreeView(parent), m_list(new ListViewModel(this))
{
    setModel(m_list);
    setItemDelegate(new RowLookDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    // The palette as built, kept so that applyLook always starts from it rather than from a
    // palette it has already changed.
    m_designPalette = palette();

    connect(m_list, &ListViewModel::lookChanged, this, &ListView::applyLook);
    // Any change to the set of columns reapplies every width, since section indices may shift.
    connect(m_list, &ListViewModel::columnsInserted, this, &ListView::applyColumnWidths);
    connect(m_list, &ListViewModel::columnsRemoved, this, &ListView::applyColumnWidths);
    connect(m_list, &ListViewModel::modelReset, this, &ListView::applyColumnWidths);
    // After the view's own handling, connected by setModel: a large list
    // cleared in a window that stays open gives its rows' room back.
    connect(m_list, &ListViewModel::rowsRemoved, this, [this] { ui::releaseSpareRowData(*this); });
    connect(m_list, &ListViewModel::modelReset, this, [this] { ui::releaseSpareRowData(*this); });
    connect(m_list, &ListViewModel::columnWidthChanged, this, &ListView::applyColumnWidth);
    connect(m_list, &ListViewModel::selectedRowChanged, this, &ListView::showSelectedRow);
    connect(m_list, &ListViewModel::ensureVisibleRequested, this, &ListView::scrollToRow);
    connect(m_list, &ListViewModel::focusRequested, this, [this] { setFocus(); });
    connect(header(), &QHeaderView::sectionResized, this, &ListView::takeUserWidth);
    connect(header(), &QHeaderView::sectionClicked, this, &ListView::emitColumnClick);
    // Connected after setModel, because setModel gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ListView::takeCurrentRow);
    // Applied once so the view matches the model's initial flags before any lookChanged arrives.
    applyLook();
}

ListView::~ListView()
{
    // The view's own data of every row goes after this body, with the base
    // classes, once the list's job has given memory back: a large list's
    // rest goes back when the event loop runs again.
    if (m_list->heldBytes() >= memory::kLargeJob)
        QMetaObject::invokeMethod(qApp, [] { memory::releaseFreedMemory(); }, Qt::QueuedConnection);
}

void ListView::applyLook()
{
    setSelectionBehavior(m_list->FullRowSelect() ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(m_list->FullRowSelect());

    QPalette look = m_designPalette;
    // With HideSelection off, the inactive highlight copies the active one, so the selection stays
    // visible when the view loses the focus.
    if (!m_list->HideSelection()) {
        for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
            look.setColor(QPalette::Inactive, role, look.color(QPalette::Active, role));
    }
    setPalette(look);
    // Repaints so that rows already drawn pick up the new palette and selection behaviour.
    viewport()->update();
}

void ListView::applyColumnWidths()
{
    for (int c = 0; c < m_list->columnHeaderCount(); ++c)
        applyColumnWidth(c);
}

void ListView::applyColumnWidth(int column)
{
    if (column < 0 || column >= m_list->columnHeaderCount())
        return;
    const double twips = m_list->columnHeader(column).Width;
    // Set around the header change so that the sectionResized it triggers is not written back to
    // the model as a user width.
    m_applyingWidths = true;
    // Zero or negative twips hide the column; a positive width shows it again before sizing it.
    if (twips <= 0) {
        setColumnHidden(column, true);
    } else {
        setColumnHidden(column, false);
        header()->resizeSection(column, twips::toPixelsX(twips));
    }
    m_applyingWidths = false;
}

void ListView::takeUserWidth(int column, int /*oldSize*/, int newSize)
{
    // Ignores resizes made by applyColumnWidth, resizes of columns the model does not have, and
    // resizes of hidden columns.
    if (m_applyingWidths || column >= m_list->columnHeaderCount() || isColumnHidden(column))
        return;
    // Held while the model is told, so if it answers with columnWidthChanged, the resize that
    // applyColumnWidth makes does not come back here.
    m_applyingWidths = true;
    m_list->setColumnWidth(column, twips::fromPixelsX(newSize));
    m_applyingWidths = false;
}

void ListView::showSelectedRow(int row)
{
    if (m_syncingSelection)
        return;
    // Stops takeCurrentRow from echoing the change back to the model while the current index
    // moves.
    m_syncingSelection = true;
    const QModelIndex index = m_list->index(row, 0);
    if (index.isValid()) {
        // A row outside the model, such as -1, gives an invalid index and clears the selection
        // instead.
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selectionModel()->clear();
    }
    m_syncingSelection = false;
}

void ListView::takeCurrentRow(const QModelIndex& current, const QModelIndex& /*previous*/)
{
    if (m_syncingSelection)
        return;
    m_syncingSelection = true;
    // No current index is reported to the model as row -1.
    m_list->setSelectedRow(current.isValid() ? current.row() : -1);
    m_syncingSelection = false;
}

void ListView::scrollToRow(int row)
{
    const QModelIndex index = m_list->index(row, 0);
    if (index.isValid())
        scrollTo(index);
}

void ListView::emitColumnClick(int column)
{
    // Header sections count from 0 and the signal counts from 1, so section 0 is sent as 1.
    emit ColumnClick(static_cast<qint16>(column + 1));
}

void ListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The grid is drawn over the finished row: one line along its bottom and one at the right edge
    // of each visible column.
    QTreeView::drawRow(painter, option, index);
    if (!m_list->GridLines())
        return;
    // The style returns the grid colour as an int holding an ARGB value, hence the cast and
    // fromRgba.
    const auto gridColor = static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this));
    painter->save();
    painter->setPen(QColor::fromRgba(gridColor));
    const QRect& r = option.rect;
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    for (int c = 0; c < header()->count(); ++c) {
        if (isColumnHidden(c))
            continue;
        // The minus 1 keeps the line on the column's last pixel: a column at x 100 with width 50
        // gets its line at x 149.
        const int x = columnViewportPosition(c) + columnWidth(c) - 1;
        painter->drawLine(x, r.top(), x, r.bottom());
    }
    painter->restore();
}

void ui::fitColumnTo(ListView& view, int column, const QString& sample)
{
    ListViewModel& list = view.list();
    // The last column is the one that gives up room, so it cannot itself be widened; a list with
    // no columns gives last -1 and returns.
    const int last = list.columnHeaderCount() - 1;
    if (column < 0 || column >= last)
        return;
    // Room for the focus frame on both sides plus 4 pixels: with a margin metric of 1 this is 2 *
    // (1 + 1) + 4 = 8 pixels.
    const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 4;
    const double needed = twips::fromPixelsX(view.fontMetrics().horizontalAdvance(sample) + margins);
    // For example, a 1000-twip column whose sample needs 1200 is 200 short; the last column loses
    // 200, but never goes below 0, which hides it.
    const double missing = needed - list.columnHeader(column).Width;
    if (missing <= 0)
        return;
    list.setColumnWidth(column, needed);
    list.setColumnWidth(last, std::max(0.0, list.columnHeader(last).Width - missing));
}

} // namespace lv
