#pragma once

#include <QString>
#include <QVariantList>

namespace lv::db {

// The long column kinds that the file copies move, numbered as the callers
// have always known them; any other column is Other and is not moved.
enum class LongKind { Other = 0, Text = 201, UnicodeText = 203, Binary = 205 };

// One column of the row that a condition picks: program text with "?"
// markers and the values bound to them. Reads take the first row the
// condition gives; writes change every row it gives (all rows when empty).
struct RowColumn {
    QString table;
    QString column;
    QString condition;
    QVariantList conditionParams;
};

// A value larger than the threshold (strictly) moves in chunks and is never
// held whole; one chunk is so many bytes (binary) or characters (text).
inline constexpr qint32 kBlobThreshold = 1048576;
inline constexpr qint32 kBlobChunk = 16384;

} // namespace lv::db
