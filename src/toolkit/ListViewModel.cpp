/*
 * Holds a list view's column headers and rows as a Qt table model. Each row keeps its cell texts
 * in one packed block, plus check, bold and fore-colour flags and an optional heap tag. Rows
 * appended while an AppendBatch lives are stored at once but shown to views only when it ends;
 * m_announcedRows counts the leading rows views know of, and rowCount reports only those.
 * Selection, ensure-visible and sorting asked for during a batch wait in pending fields. endBatch
 * announces the new rows, sorts, and only then emits the pending selection and ensure-visible, so
 * both carry their post-sort rows.
 */
#include "toolkit/ListViewModel.h"

#include "platform/FreshMemory.h"
#include "toolkit/RaisedError.h"

#include <QAnyStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace lv {

ListViewModel::ListViewModel(QObject* parent) : QAbstractTableModel(parent) {}

ListViewModel::~ListViewModel()
{
    // The swap with an empty vector gives back the rows' storage, capacity included, while the job
    // sized by heldBytes is alive.
    const memory::LargeJob job(heldBytes());
    std::vector<Row>().swap(m_rows);
}

std::size_t ListViewModel::heldBytes() const
{
    // Counts every reserved row slot, used or not, then adds each row's cell block.
    std::size_t bytes = m_rows.capacity() * sizeof(Row);
    for (const Row& r : m_rows)
        bytes += r.cells.blockBytes();
    return bytes;
}

// ---- Column headers ----

const ColumnHeader& ListViewModel::columnHeader(int column) const
{
    // An out-of-range index raises a subscript error instead of reading past the vector.
    if (column < 0 || column >= columnHeaderCount())
        throw RaisedError::subscriptOutOfRange();
    return m_columns[static_cast<std::size_t>(column)];
}

void ListViewModel::addColumnHeader(ColumnHeader header)
{
    // Empty keys are never compared, so any number of columns may lack a key; a key equal to an
    // existing one ignoring case ("ID" against "id") raises 35602 and adds nothing.
    if (!header.Key.isEmpty()) {
        const bool taken = std::any_of(m_columns.begin(), m_columns.end(), [&](const ColumnHeader& c) {
            return QString::compare(c.Key, header.Key, Qt::CaseInsensitive) == 0;
        });
        if (taken)
            throw RaisedError(35602, u"A chave não é única na colecção"_s);
    }
    const int at = columnHeaderCount();
    beginInsertColumns({}, at, at);
    m_columns.push_back(std::move(header));
    endInsertColumns();
}

void ListViewModel::clearColumnHeaders()
{
    // With no columns, the removal range would end at -1, so nothing is signalled.
    if (m_columns.empty())
        return;
    beginRemoveColumns({}, 0, columnHeaderCount() - 1);
    m_columns.clear();
    endRemoveColumns();
}

void ListViewModel::setColumnText(int column, const QString& text)
{
    // Out-of-range columns are ignored here, unlike columnHeader, which raises.
    if (column < 0 || column >= columnHeaderCount())
        return;
    m_columns[static_cast<std::size_t>(column)].Text = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ListViewModel::setColumnWidth(int column, double twips)
{
    if (column < 0 || column >= columnHeaderCount())
        return;
    double& width = m_columns[static_cast<std::size_t>(column)].Width;
    // An unchanged width emits nothing, so listeners hear only real changes.
    if (width == twips)
        return;
    width = twips;
    emit columnWidthChanged(column);
}

// ---- Rows ----

ListViewModel::Row* ListViewModel::rowAt(int row)
{
    // itemCount counts every stored row, so rows still waiting in a batch are reachable here even
    // though views cannot see them yet.
    return row >= 0 && row < itemCount() ? &m_rows[static_cast<std::size_t>(row)] : nullptr;
}

const ListViewModel::Row* ListViewModel::rowAt(int row) const
{
    return row >= 0 && row < itemCount() ? &m_rows[static_cast<std::size_t>(row)] : nullptr;
}

void ListViewModel::rowChanged(int row, int firstColumn, int lastColumn, const QList<int>& roles)
{
    // Rows not yet announced emit nothing; views read them when endBatch inserts them. The clamps
    // keep both indexes valid: with 3 columns, setTexts with 5 texts asks for 0..4 and gets 0..2.
    if (!announced(row) || columnHeaderCount() == 0)
        return;
    firstColumn = std::clamp(firstColumn, 0, columnHeaderCount() - 1);
    lastColumn = std::clamp(lastColumn, firstColumn, columnHeaderCount() - 1);
    emit dataChanged(index(row, firstColumn), index(row, lastColumn), roles);
}

int ListViewModel::addItem(const QString& text)
{
    return addItem(std::span<const QString>(&text, 1));
}

int ListViewModel::addItem(std::span<const QString> texts)
{
    const int at = itemCount();
    Row row;
    row.cells = listview::PackedCells(texts);
    // Inside a batch the row is only stored; endBatch announces all such rows in one insert. The
    // returned index is the row's position either way.
    if (m_inBatch) {
        m_rows.push_back(std::move(row));
        return at;
    }
    beginInsertRows({}, at, at);
    m_rows.push_back(std::move(row));
    // Updated before endInsertRows so that rowCount already includes the row when views are told.
    m_announcedRows = itemCount();
    endInsertRows();
    return at;
}

void ListViewModel::removeItem(int row)
{
    if (!rowAt(row))
        throw RaisedError(35600, QStringLiteral("Índice fora dos limites"));
    // Only a row views know of needs begin/endRemoveRows; a batch row is erased silently, and
    // m_announcedRows keeps counting the announced prefix.
    const bool announced = row < m_announcedRows;
    if (announced)
        beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    if (announced) {
        --m_announcedRows;
        endRemoveRows();
    }
    // A pending ensure-visible and the selection follow their row as rows below move up (selected
    // 5, remove 2: selected 4); removing that row itself drops them.
    if (m_pendingEnsureVisible == row)
        m_pendingEnsureVisible = -1;
    else if (m_pendingEnsureVisible > row)
        --m_pendingEnsureVisible;
    if (m_selected > row) {
        --m_selected;  // the same row, one place up
    } else if (m_selected == row) {
        m_selected = -1;
        m_selectionPending = false;
        emit selectedRowChanged(-1);
    }
}

void ListViewModel::clearItems()
{
    // A large list's rows are many small blocks: what they free would stay
    // with the process, scattered through the heap.
    const memory::LargeJob job(heldBytes());
    // As in removeItem, only announced rows are reported as removed.
    if (m_announcedRows > 0) {
        beginRemoveRows({}, 0, m_announcedRows - 1);
        std::vector<Row>().swap(m_rows);
        m_announcedRows = 0;
        endRemoveRows();
    } else {
        std::vector<Row>().swap(m_rows);
    }
    m_pendingEnsureVisible = -1;
    if (m_selected != -1) {
        m_selected = -1;
        m_selectionPending = false;
        emit selectedRowChanged(-1);
    }
}

QString ListViewModel::text(int row, int column) const
{
    const Row* r = rowAt(row);
    return r ? r->cells.text(column) : QString();
}

QAnyStringView ListViewModel::textView(int row, int column) const
{
    const Row* r = rowAt(row);
    return r ? r->cells.view(column) : QAnyStringView();
}

void ListViewModel::setText(int row, int column, const QString& text)
{
    Row* r = rowAt(row);
    // Negative columns are ignored; others go to the cell block, and rowChanged clamps the
    // notified range to the existing columns.
    if (!r || column < 0)
        return;
    r->cells.set(column, text);
    rowChanged(row, column, column, {Qt::DisplayRole});
}

void ListViewModel::setTexts(int row, std::span<const QString> texts)
{
    Row* r = rowAt(row);
    if (!r || texts.empty())
        return;
    // When the texts cover at least as many cells as the row holds, the block is rebuilt from
    // them; fewer texts overwrite only the leading cells (4 cells, 2 texts: cells 0 and 1
    // replaced, 2 and 3 kept).
    if (static_cast<int>(texts.size()) >= r->cells.count()) {
        r->cells = listview::PackedCells(texts);
    } else {
        for (std::size_t c = 0; c < texts.size(); ++c)
            r->cells.set(static_cast<int>(c), texts[c]);
    }
    rowChanged(row, 0, static_cast<int>(texts.size()) - 1, {Qt::DisplayRole});
}

bool ListViewModel::isChecked(int row) const
{
    const Row* r = rowAt(row);
    return r && (r->flags & kChecked);
}

void ListViewModel::setChecked(int row, bool checked)
{
    Row* r = rowAt(row);
    // An unchanged state emits nothing.
    if (!r || bool(r->flags & kChecked) == checked)
        return;
    r->flags = static_cast<quint8>(checked ? r->flags | kChecked : r->flags & ~kChecked);
    rowChanged(row, 0, 0, {Qt::CheckStateRole});
}

void ListViewModel::setAllChecked(bool checked)
{
    // Batch rows change too, but only announced rows are reported, in column 0 where the check box
    // shows.
    for (Row& r : m_rows)
        r.flags = static_cast<quint8>(checked ? r.flags | kChecked : r.flags & ~kChecked);
    if (m_announcedRows > 0 && columnHeaderCount() > 0)
        emit dataChanged(index(0, 0), index(m_announcedRows - 1, 0), {Qt::CheckStateRole});
}

void ListViewModel::invertChecks()
{
    // XOR flips each row on its own, so in a mixed list checked and unchecked rows swap.
    for (Row& r : m_rows)
        r.flags ^= kChecked;
    if (m_announcedRows > 0 && columnHeaderCount() > 0)
        emit dataChanged(index(0, 0), index(m_announcedRows - 1, 0), {Qt::CheckStateRole});
}

QString ListViewModel::tag(int row) const
{
    const Row* r = rowAt(row);
    return r && r->tag ? *r->tag : QString();
}

void ListViewModel::setTag(int row, const QString& tag)
{
    Row* r = rowAt(row);
    if (!r)
        return;
    // An empty tag frees the string, so a row without a tag holds only a null pointer and tag()
    // still returns empty text.
    if (tag.isEmpty())
        r->tag.reset();
    else
        r->tag = std::make_unique<QString>(tag);
}

std::optional<ListRgb> ListViewModel::foreColor(int row) const
{
    const Row* r = rowAt(row);
    // Without kHasForeColor the stored colour is ignored, so the view keeps its default colour.
    if (!r || !(r->flags & kHasForeColor))
        return std::nullopt;
    return r->foreColor;
}

void ListViewModel::setForeColor(int row, ListRgb color)
{
    Row* r = rowAt(row);
    if (!r)
        return;
    r->foreColor = color;
    r->flags |= kHasForeColor;
    rowChanged(row, 0, columnHeaderCount() - 1, {ForeColorRole});
}

bool ListViewModel::isBold(int row) const
{
    const Row* r = rowAt(row);
    return r && (r->flags & kBold);
}

void ListViewModel::setBold(int row, bool bold)
{
    Row* r = rowAt(row);
    if (!r)
        return;
    r->flags = static_cast<quint8>(bold ? r->flags | kBold : r->flags & ~kBold);
    rowChanged(row, 0, columnHeaderCount() - 1, {BoldRole});
}

void ListViewModel::setSelectedRow(int row)
{
    // Any index outside the rows, -1 included, means no selection.
    if (!rowAt(row))
        row = -1;
    if (row == m_selected)
        return;
    m_selected = row;
    // m_selected changes at once, but the signal for a row views cannot show yet waits for
    // endBatch.
    if (m_inBatch && row >= m_announcedRows) {
        m_selectionPending = true;
        return;
    }
    emit selectedRowChanged(row);
}

void ListViewModel::ensureVisible(int row)
{
    if (!rowAt(row))
        return;
    // Kept as pending so endBatch can ask for it once the row is announced; a later call replaces
    // an earlier one.
    if (m_inBatch && row >= m_announcedRows) {
        m_pendingEnsureVisible = row;
        return;
    }
    emit ensureVisibleRequested(row);
}

void ListViewModel::requestFocus()
{
    emit focusRequested();
}

// ---- Sorting ----

void ListViewModel::setSorting(bool sorted, int sortKey, ListSortOrder order)
{
    // An out-of-range key keeps the previous one, while the flag and order still apply. Turning
    // sorting off leaves the rows in their current order.
    if (sortKey >= 0 && sortKey < columnHeaderCount())
        m_sortKey = sortKey;
    m_sorted = sorted;
    m_sortOrder = order;
    if (!m_sorted)
        return;
    if (m_inBatch)
        m_sortPending = true;
    else
        sortRows();
}

namespace {

// Latin-1 in lower case: the fold letter case is ignored by, one byte to one.
constexpr std::array<std::uint8_t, 256> kLatin1Lower = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned c = 0; c < 256; ++c) {
        // ASCII A-Z and 0xC0-0xDE except 0xD7 move up by 0x20 ('A' 0x41 becomes 'a' 0x61); every
        // other byte maps to itself.
        const bool upper = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
        table[c] = static_cast<std::uint8_t>(upper ? c + 0x20 : c);
    }
    return table;
}();

// The sort keys of one sort: every text with its letter case folded once,
// in one block, so that the comparisons are plain code-unit comparisons
// (what comparing without regard to case does character by character).
// Latin-1 keys take a byte per character, others two.
class SortKeys {
public:
    explicit SortKeys(const std::vector<QAnyStringView>& texts)
    {
        // One text needing two bytes makes every key UTF-16, so all keys share one width and
        // compare alike.
        m_wide = std::any_of(texts.begin(), texts.end(), [](QAnyStringView t) { return foldsBeyondLatin1(t); });
        std::size_t total = 0;
        for (const QAnyStringView t : texts)
            total += static_cast<std::size_t>(t.size());
        m_offsets.reserve(texts.size() + 1);
        if (m_wide)
            m_utf16.reserve(total);
        else
            m_latin1.reserve(total);
        for (const QAnyStringView t : texts) {
            // m_offsets gets n + 1 entries, key r spanning offsets r to r + 1: texts "ab", "", "c"
            // give 0, 2, 2, 3.
            m_offsets.push_back(m_wide ? m_utf16.size() : m_latin1.size());
            t.visit([this](auto chars) { append(chars); });
        }
        m_offsets.push_back(m_wide ? m_utf16.size() : m_latin1.size());
    }

    // Orders rows 0 .. n-1 by their keys, equal keys keeping their order.
    std::vector<int> order(bool descending) const
    {
        return m_wide ? sorted<char16_t>(m_utf16, descending) : sorted<char>(m_latin1, descending);
    }

private:
    static bool foldsBeyondLatin1(QAnyStringView text)
    {
        return text.visit([](auto chars) {
            if constexpr (std::is_same_v<decltype(chars), QStringView>) {
                for (const QChar c : chars) {
                    // A surrogate, or a character above 0xFF whose case fold stays above 0xFF,
                    // needs wide keys; a Latin-1 view never does, and UTF-8 is converted before
                    // checking.
                    if (c.unicode() > 0xFF && (c.isSurrogate() || c.toCaseFolded().unicode() > 0xFF))
                        return true;
                }
            } else if constexpr (std::is_same_v<decltype(chars), QUtf8StringView>) {
                return foldsBeyondLatin1(chars.toString());
            }
            return false;
        });
    }

    void append(QLatin1StringView chars)
    {
        for (const char c : chars)
            push(kLatin1Lower[static_cast<std::uint8_t>(c)]);
    }
    void append(QUtf8StringView chars) { append(QStringView(chars.toString())); }
    void append(QStringView chars)
    {
        const qsizetype n = chars.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = chars[i].unicode();
            // Below 0x100 the table folds; a whole surrogate pair folds as one code point and is
            // written back as a pair; a lone surrogate or other character folds on its own.
            if (c < 0x100) {
                push(kLatin1Lower[c]);
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && chars[i + 1].isLowSurrogate()) {
                const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, chars[i + 1].unicode()));
                push(QChar::highSurrogate(folded));
                push(QChar::lowSurrogate(folded));
                ++i;
            } else {
                push(QChar(c).toCaseFolded().unicode());
            }
        }
    }
    void push(char16_t c)
    {
        // In narrow mode every pushed value is below 0x100, since foldsBeyondLatin1 found no
        // character folding beyond Latin-1, so the cast to char loses nothing.
        if (m_wide)
            m_utf16.push_back(c);
        else
            m_latin1.push_back(static_cast<char>(c));
    }

    template <typename Char>
    std::vector<int> sorted(const std::basic_string<Char>& block, bool descending) const
    {
        struct Key {
            std::basic_string_view<Char> text;
            int row;
        };
        const std::size_t n = m_offsets.size() - 1;
        std::vector<Key> keys;
        keys.reserve(n);
        for (std::size_t r = 0; r < n; ++r)
            keys.push_back({std::basic_string_view<Char>(block.data() + m_offsets[r], m_offsets[r + 1] - m_offsets[r]),
                            static_cast<int>(r)});
        // Reversing the comparison inside a stable sort keeps equal keys in their old order when
        // descending too, which reversing an ascending result would not. Keys compare code unit by
        // code unit.
        if (descending)
            std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return b.text < a.text; });
        else
            std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.text < b.text; });
        std::vector<int> rows;
        rows.reserve(n);
        for (const Key& k : keys)
            rows.push_back(k.row);
        return rows;
    }

    bool m_wide = false;
    std::string m_latin1;
    std::u16string m_utf16;
    std::vector<std::size_t> m_offsets;
};

} // namespace

void ListViewModel::sortRows()
{
    const int n = itemCount();
    // Fewer than two rows have no order to change, so no layout signals are sent.
    if (n < 2)
        return;
    // Views must hear this before any row moves, so that they can save their state against the old
    // rows.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    // Letter case is ignored; equal texts keep the order they had, in both
    // directions.
    std::vector<QAnyStringView> texts;
    texts.reserve(static_cast<std::size_t>(n));
    for (const Row& row : m_rows)
        texts.push_back(row.cells.view(m_sortKey));
    const std::vector<int> order = SortKeys(texts).order(m_sortOrder == ListSortOrder::Descending);

    // newRowOf inverts the order: order[k] is the old row now at k, so order 2, 0, 1 gives
    // newRowOf 1, 2, 0.
    std::vector<int> newRowOf(static_cast<std::size_t>(n));
    std::vector<Row> sorted;
    sorted.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int old = order[static_cast<std::size_t>(k)];
        newRowOf[static_cast<std::size_t>(old)] = k;
        sorted.push_back(std::move(m_rows[static_cast<std::size_t>(old)]));
    }
    m_rows.swap(sorted);

    // The selection, a pending ensure-visible and every persistent index are moved to their row's
    // new place, so views keep their current and selected items.
    if (m_selected >= 0)
        m_selected = newRowOf[static_cast<std::size_t>(m_selected)];
    if (m_pendingEnsureVisible >= 0)
        m_pendingEnsureVisible = newRowOf[static_cast<std::size_t>(m_pendingEnsureVisible)];
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(newRowOf[static_cast<std::size_t>(i.row())], i.column()));
    changePersistentIndexList(from, to);

    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---- Look ----

void ListViewModel::setLabelEdit(ListLabelEdit value)
{
    // std::exchange stores the new value and returns the old one, so lookChanged fires only on a
    // real change.
    if (std::exchange(m_labelEdit, value) != value)
        emit lookChanged();
}

void ListViewModel::setHideSelection(bool value)
{
    if (std::exchange(m_hideSelection, value) != value)
        emit lookChanged();
}

void ListViewModel::setFullRowSelect(bool value)
{
    if (std::exchange(m_fullRowSelect, value) != value)
        emit lookChanged();
}

void ListViewModel::setView(ListViewStyle value)
{
    if (std::exchange(m_view, value) != value)
        emit lookChanged();
}

void ListViewModel::setGridLines(bool value)
{
    if (std::exchange(m_gridLines, value) != value)
        emit lookChanged();
}

void ListViewModel::setCheckboxes(bool value)
{
    if (std::exchange(m_checkboxes, value) == value)
        return;
    // Check boxes change what data gives for CheckStateRole in column 0, so announced rows are
    // refreshed before the look signal.
    if (m_announcedRows > 0 && columnHeaderCount() > 0)
        emit dataChanged(index(0, 0), index(m_announcedRows - 1, 0), {Qt::CheckStateRole});
    emit lookChanged();
}

// ---- Batches ----

ListViewModel::AppendBatch::AppendBatch(ListViewModel& model) : m_model(model)
{
    // The destructor always calls endBatch, so the batch ends and its rows are announced even when
    // the scope is left by an exception.
    m_model.m_inBatch = true;
}

ListViewModel::AppendBatch::~AppendBatch()
{
    m_model.endBatch();
}

void ListViewModel::endBatch()
{
    m_inBatch = false;
    // A sort asked for during the batch is done here even when no row was added.
    bool sort = std::exchange(m_sortPending, false);
    if (itemCount() > m_announcedRows) {
        beginInsertRows({}, m_announcedRows, itemCount() - 1);
        m_announcedRows = itemCount();
        endInsertRows();
        // New rows take their place in a sorted list; rows only rewritten
        // stay where they are.
        sort = true;
    }
    // Sorting comes before the pending signals, so they carry the rows' sorted places.
    if (sort && m_sorted)
        sortRows();
    if (std::exchange(m_selectionPending, false))
        emit selectedRowChanged(m_selected);
    if (const int row = std::exchange(m_pendingEnsureVisible, -1); row >= 0)
        emit ensureVisibleRequested(row);
}

// ---- QAbstractItemModel ----

int ListViewModel::rowCount(const QModelIndex& parent) const
{
    // Views see only announced rows; batch rows appear when endBatch inserts them.
    return parent.isValid() ? 0 : m_announcedRows;
}

int ListViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnHeaderCount();
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const
{
    const Row* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return r->cells.text(index.column());
    case Qt::CheckStateRole:
        // A check state exists only with check boxes on and only in column 0; elsewhere no value
        // is returned.
        if (m_checkboxes && index.column() == 0)
            return int((r->flags & kChecked) ? Qt::Checked : Qt::Unchecked);
        return {};
    case Qt::TextAlignmentRole:
        // Cells take their alignment from their column's header.
        if (index.column() < columnHeaderCount())
            return headerData(index.column(), Qt::Horizontal, role);
        return {};
    case ForeColorRole:
        return (r->flags & kHasForeColor) ? QVariant(r->foreColor) : QVariant();
    case BoldRole:
        return bool(r->flags & kBold);
    default:
        return {};
    }
}

bool ListViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only a user's check click comes this way; code uses setChecked.
    if (role != Qt::CheckStateRole || !m_checkboxes || !index.isValid() || index.column() != 0
        || !rowAt(index.row()))
        return false;
    Row& r = m_rows[static_cast<std::size_t>(index.row())];
    // Any value other than Qt::Checked unchecks the row.
    const bool checked = value.toInt() == Qt::Checked;
    r.flags = static_cast<quint8>(checked ? r.flags | kChecked : r.flags & ~kChecked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // ItemCheck follows dataChanged, so its handlers read the new state.
    emit ItemCheck(index.row());
    return true;
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_checkboxes && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnHeaderCount())
        return {};
    const ColumnHeader& c = m_columns[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return c.Text;
    case Qt::TextAlignmentRole: {
        // Any alignment other than Right or Center is shown left; vertical centring is always
        // added.
        Qt::Alignment a = Qt::AlignLeft;
        if (c.Alignment == ListColumnAlignment::Right)
            a = Qt::AlignRight;
        else if (c.Alignment == ListColumnAlignment::Center)
            a = Qt::AlignHCenter;
        return int(a | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

} // namespace lv
