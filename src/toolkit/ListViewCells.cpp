/*
 * Packs the texts of one row into a single heap block and reads them back as views. buildBlock
 * first measures every cell to choose 1- or 2-byte characters and 2- or 4-byte offsets, then
 * writes the header, the offsets and the characters; view reads the header through layoutOf and
 * slices between consecutive offsets. Offsets count characters, not bytes. set rebuilds the whole
 * block, reading the old cells from the block it replaces; a row without cells holds a null block.
 */
#include "toolkit/ListViewCells.h"

#include <QLatin1StringView>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

namespace lv::listview {
namespace {

// Block layout: count (2 bytes), flags (1), unused (1), count + 1 offsets in
// characters (2 or 4 bytes each), then the characters (1 or 2 bytes each).
constexpr std::size_t kHeaderBytes = 4;
constexpr std::uint8_t kWideChars = 1;
constexpr std::uint8_t kWideOffsets = 2;

struct Layout {
    int count = 0;
    std::uint8_t flags = 0;

    std::size_t offsetBytes() const { return (flags & kWideOffsets) ? 4 : 2; }
    std::size_t charBytes() const { return (flags & kWideChars) ? 2 : 1; }
    // For example 3 cells with 2-byte offsets start their characters at 4 + 4 * 2 = 12; the start
    // is always even, so 2-byte characters stay aligned.
    std::size_t charsStart() const { return kHeaderBytes + (static_cast<std::size_t>(count) + 1) * offsetBytes(); }
};

// Only the count and the flags are read; byte 3 is not used.
Layout layoutOf(const std::byte* block)
{
    Layout layout;
    std::uint16_t count = 0;
    std::memcpy(&count, block, sizeof count);
    layout.count = count;
    layout.flags = static_cast<std::uint8_t>(block[2]);
    return layout;
}

// Index may equal count, which reads the end offset after the last cell; memcpy avoids unaligned
// and aliasing reads.
std::size_t offsetAt(const std::byte* block, const Layout& layout, int index)
{
    const std::byte* at = block + kHeaderBytes + static_cast<std::size_t>(index) * layout.offsetBytes();
    if (layout.flags & kWideOffsets) {
        std::uint32_t value = 0;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    std::uint16_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A Latin-1 view always fits, and UTF-16 is checked in place; any other view is converted to a
// QString first.
bool fitsLatin1(QAnyStringView text)
{
    return text.visit([](auto chars) {
        using View = decltype(chars);
        if constexpr (std::is_same_v<View, QLatin1StringView>)
            return true;
        else if constexpr (std::is_same_v<View, QStringView>)
            return QtPrivate::isLatin1(chars);
        else
            return QtPrivate::isLatin1(QStringView(chars.toString()));
    });
}

// Narrow output keeps only the low byte of each UTF-16 unit, and buildBlock asks for it only after
// fitsLatin1 accepted every cell.
void copyChars(QAnyStringView text, std::byte* out, bool wide)
{
    if (text.isEmpty())
        return;
    text.visit([&](auto chars) {
        using View = decltype(chars);
        if constexpr (std::is_same_v<View, QLatin1StringView>) {
            const auto n = static_cast<std::size_t>(chars.size());
            if (!wide) {
                std::memcpy(out, chars.data(), n);
                return;
            }
            auto* to = reinterpret_cast<char16_t*>(out);
            for (std::size_t i = 0; i < n; ++i)
                to[i] = static_cast<unsigned char>(chars.data()[i]);
        } else if constexpr (std::is_same_v<View, QStringView>) {
            const auto n = static_cast<std::size_t>(chars.size());
            if (wide) {
                std::memcpy(out, chars.utf16(), n * 2);
                return;
            }
            auto* to = reinterpret_cast<unsigned char*>(out);
            for (std::size_t i = 0; i < n; ++i)
                to[i] = static_cast<unsigned char>(chars.utf16()[i]);
        } else {
            const QString converted = chars.toString();
            copyChars(QAnyStringView(converted), out, wide);
        }
    });
}

// Builds a block of `count` cells; `cellAt` may read the block being replaced.
template <class CellAt>
std::unique_ptr<std::byte[]> buildBlock(int count, CellAt cellAt)
{
    // No cells gives a null block, which count() reads as 0.
    if (count <= 0)
        return nullptr;
    // A row never has this many columns; the header keeps the count in 16 bits.
    count = std::min(count, int(std::numeric_limits<std::uint16_t>::max()));

    // The first pass totals the characters and stops the Latin-1 check at the first cell that
    // fails it.
    std::size_t total = 0;
    bool latin1 = true;
    for (int i = 0; i < count; ++i) {
        const QAnyStringView text = cellAt(i);
        total += static_cast<std::size_t>(text.size());
        if (latin1)
            latin1 = fitsLatin1(text);
    }

    Layout layout;
    layout.count = count;
    // Offsets count characters, so the end offset equals total; more than 65535 characters, for
    // example 70000, need 4-byte offsets.
    layout.flags = static_cast<std::uint8_t>((latin1 ? 0 : kWideChars)
                                             | (total > std::numeric_limits<std::uint16_t>::max() ? kWideOffsets : 0));
    const std::size_t start = layout.charsStart();
    // The bytes start uninitialized; below, every one is written: the 4 header bytes, count + 1
    // offsets and total characters.
    auto block = std::make_unique_for_overwrite<std::byte[]>(start + total * layout.charBytes());

    const auto count16 = static_cast<std::uint16_t>(count);
    std::memcpy(block.get(), &count16, sizeof count16);
    block[2] = static_cast<std::byte>(layout.flags);
    block[3] = std::byte{0};

    std::size_t offset = 0;
    auto writeOffset = [&](int index, std::size_t value) {
        std::byte* at = block.get() + kHeaderBytes + static_cast<std::size_t>(index) * layout.offsetBytes();
        if (layout.flags & kWideOffsets) {
            const auto v = static_cast<std::uint32_t>(value);
            std::memcpy(at, &v, sizeof v);
        } else {
            const auto v = static_cast<std::uint16_t>(value);
            std::memcpy(at, &v, sizeof v);
        }
    };
    // cellAt is called a second time here, so it must give the same text as in the first pass.
    for (int i = 0; i < count; ++i) {
        const QAnyStringView text = cellAt(i);
        writeOffset(i, offset);
        copyChars(text, block.get() + start + offset * layout.charBytes(), !latin1);
        offset += static_cast<std::size_t>(text.size());
    }
    // The end offset lets view measure the last cell like any other.
    writeOffset(count, offset);
    return block;
}

} // namespace

PackedCells::PackedCells(std::span<const QString> texts)
    : m_block(buildBlock(static_cast<int>(texts.size()),
                         [&](int i) { return QAnyStringView(texts[static_cast<std::size_t>(i)]); }))
{
}

int PackedCells::count() const
{
    // A null block holds no cells.
    return m_block ? layoutOf(m_block.get()).count : 0;
}

QAnyStringView PackedCells::view(int cell) const
{
    // A negative cell or one past count gives the same empty view as an empty cell.
    if (!m_block || cell < 0)
        return {};
    const Layout layout = layoutOf(m_block.get());
    if (cell >= layout.count)
        return {};
    const std::size_t begin = offsetAt(m_block.get(), layout, cell);
    const std::size_t end = offsetAt(m_block.get(), layout, cell + 1);
    const std::byte* chars = m_block.get() + layout.charsStart();
    // For example offsets 0, 3, 3, 8 make cell 1 empty and cell 2 five characters long.
    const auto length = static_cast<qsizetype>(end - begin);
    if (layout.flags & kWideChars)
        return QStringView(reinterpret_cast<const char16_t*>(chars) + begin, length);
    return QLatin1StringView(reinterpret_cast<const char*>(chars) + begin, length);
}

QString PackedCells::text(int cell) const
{
    return view(cell).toString();
}

// For example a row of 2 cells after set(4, "x") has cells 2 and 3 empty and cell 4 "x"; one
// non-Latin-1 character makes the whole row 2 bytes per character.
void PackedCells::set(int cell, QStringView text)
{
    if (cell < 0)
        return;
    const int count = std::max(this->count(), cell + 1);
    // view(i) reads the old block while the new one is built; m_block is replaced only after
    // buildBlock returns, and cells past the old count read as empty.
    m_block = buildBlock(count, [&](int i) { return i == cell ? QAnyStringView(text) : view(i); });
}

std::size_t PackedCells::blockBytes() const
{
    if (!m_block)
        return 0;
    const Layout layout = layoutOf(m_block.get());
    // This matches the size buildBlock allocated, since the end offset equals the total
    // characters.
    return layout.charsStart() + offsetAt(m_block.get(), layout, layout.count) * layout.charBytes();
}

} // namespace lv::listview
