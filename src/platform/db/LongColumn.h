#pragma once

#include "platform/db/DbResult.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace lv::db {

// The long column kinds that the file copies move, numbered as the callers
// have always known them; any other column is Other and is not moved.
enum class LongKind { Other = 0, Text = 201, UnicodeText = 203, Binary = 205 };

// One column of the row that a condition picks: program text with "?"
// markers and the values bound to them. Reads and writes take the first row
// the condition gives (the first of the table when it is empty), never the
// others.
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
