#pragma once

#include <QString>

namespace lv::test {

// Makes one read of an SQLite database file fail as a failing disk does
// (SQLITE_IOERR_READ), through a VFS of the tests' own that passes everything
// else on to the system's. It becomes the default VFS the first time one of
// these is made, and SQLite picks a file's VFS when it opens it: make this
// before the connection under test opens the file. Reads of the file's
// write-ahead log count as reads of the file.
class FailingDiskReads {
public:
    explicit FailingDiskReads(const QString& databaseFile);
    ~FailingDiskReads();
    FailingDiskReads(const FailingDiskReads&) = delete;
    FailingDiskReads& operator=(const FailingDiskReads&) = delete;

    // The read after `reads` more reads of the file fails, once.
    void failAfter(int reads);
    // Whether that read has failed.
    bool failed() const;
};

} // namespace lv::test
