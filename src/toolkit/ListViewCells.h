#pragma once

#include <QAnyStringView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <span>

namespace lv::listview {

// The texts of one list row in a single heap block: a small header, the cell
// offsets and then the characters, one byte each when every character of the
// row fits Latin-1 (Portuguese texts do), two bytes otherwise. A QString per
// cell would cost more than the text itself on short codes and dates, and
// lists hold up to hundreds of thousands of rows.
class PackedCells {
public:
    PackedCells() = default;
    explicit PackedCells(std::span<const QString> texts);

    PackedCells(PackedCells&&) noexcept = default;
    PackedCells& operator=(PackedCells&&) noexcept = default;

    int count() const;
    // An empty view for a cell the row does not hold.
    QAnyStringView view(int cell) const;
    QString text(int cell) const;

    // Replaces one cell; cells missing before it become empty.
    void set(int cell, QStringView text);

    // The size of the heap block (0 when the row holds no cell).
    std::size_t blockBytes() const;

private:
    std::unique_ptr<std::byte[]> m_block;
};

} // namespace lv::listview
