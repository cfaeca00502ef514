#pragma once

#include <QString>

class QFileDevice;
class QSaveFile;

// The numbers file failures have always been reported with, wherever the
// program reads or writes a file.
namespace lv::fileerrors {

constexpr int kFileNotFound = 53;
constexpr int kDiskFull = 61;
constexpr int kPastEndOfFile = 62;
constexpr int kFileAccess = 75;
constexpr int kPathNotFound = 76;

struct FileFailure {
    int number = kFileAccess;
    QString cause;
};

// Why a write to the file failed, by the system's cause: no room left (a full
// disk, a quota, a file-size limit) is kDiskFull, "disco cheio (<cause>)";
// anything else kFileAccess with the system's words (too many open files
// said so in Portuguese first), never Qt's "Unknown error" when errno
// (savedErrno, taken right after the failed call) says more.
FileFailure writeFailure(const QFileDevice& file, int savedErrno = 0);

// Writes what is still buffered, then puts the file in its place. Qt 6.4's
// commit() does not notice a flush that fails (a buffered file of 16 KiB or
// less on a full disk) and renames the short file over the old one; here
// the old one stays and the file is not committed.
bool commitFlushed(QSaveFile& file);

} // namespace lv::fileerrors
