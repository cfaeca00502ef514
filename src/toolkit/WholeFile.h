#pragma once

#include <QByteArray>
#include <QString>

namespace lv::files {

// Writes the bytes to the file at path whole or not at all: into a file
// beside it, which takes its place only once every byte is on disk, so the
// old file stays when anything fails. A link is followed to the file it
// names; a device or pipe at the end of it (nothing can take its place) is
// written directly, every byte checked. Raises lv::RaisedError naming the
// file: 76 for a folder that does not exist, 61 for a full disk (no room
// left for the file), 75 for a read-only file, a folder, or any other write
// that fails (with the system's reason).
void writeWhole(const QString& path, const QByteArray& bytes);

} // namespace lv::files
