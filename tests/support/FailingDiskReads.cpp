#include "FailingDiskReads.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <string>

namespace lv::test {

namespace {

// The file watched (one at a time) and the reads left before the one that fails.
struct Watch {
    std::mutex mutex;
    std::string file;
    int readsLeft = -1;  // not armed
    bool failed = false;
};

Watch& watch()
{
    static Watch w;
    return w;
}

std::string canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString found = info.canonicalFilePath();
    return (found.isEmpty() ? info.absoluteFilePath() : found).toStdString();
}

// A file opened through the shim: the system's file follows it in the same allocation.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    std::string* mainFile;  // the database file it belongs to (itself, or the one whose log it is)
};

sqlite3_vfs* g_system = nullptr;

sqlite3_file* real(sqlite3_file* f)
{
    return reinterpret_cast<ShimFile*>(f)->real;
}

bool failsNow(const ShimFile& f)
{
    Watch& w = watch();
    const std::lock_guard lock(w.mutex);
    if (w.readsLeft < 0 || *f.mainFile != w.file)
        return false;
    if (w.readsLeft-- > 0)
        return false;
    w.failed = true;
    return true;
}

int shimClose(sqlite3_file* f)
{
    auto* shim = reinterpret_cast<ShimFile*>(f);
    const int rc = shim->real->pMethods ? shim->real->pMethods->xClose(shim->real) : SQLITE_OK;
    delete shim->mainFile;
    return rc;
}

int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    if (failsNow(*reinterpret_cast<ShimFile*>(f)))
        return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}

int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}

int shimTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int shimSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int shimLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int shimUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int shimCheckReservedLock(sqlite3_file* f, int* out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int shimSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int shimDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int shimShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
// No memory-mapped pages: every page comes through xRead.
int shimFetch(sqlite3_file*, sqlite3_int64, int, void** out)
{
    *out = nullptr;
    return SQLITE_OK;
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

const sqlite3_io_methods kShimMethods = {
    3, shimClose, shimRead, shimWrite, shimTruncate, shimSync, shimFileSize, shimLock, shimUnlock,
    shimCheckReservedLock, shimFileControl, shimSectorSize, shimDeviceCharacteristics, shimShmMap, shimShmLock,
    shimShmBarrier, shimShmUnmap, shimFetch, shimUnfetch,
};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* shim = reinterpret_cast<ShimFile*>(f);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->mainFile = nullptr;
    const int rc = g_system->xOpen(g_system, name, shim->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (shim->real->pMethods)
            shim->real->pMethods->xClose(shim->real);
        shim->base.pMethods = nullptr;
        return rc;
    }
    QString main = name ? QString::fromUtf8(name) : QString();
    if ((flags & SQLITE_OPEN_WAL) && main.endsWith(QStringLiteral("-wal")))
        main.chop(4);
    shim->mainFile = new std::string(main.isEmpty() ? std::string() : canonical(main));
    shim->base.pMethods = &kShimMethods;
    return SQLITE_OK;
}

void install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        g_system = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs shim;
        std::memcpy(&shim, g_system, sizeof shim);
        shim.zName = "lv-failing-disk-reads";
        shim.szOsFile = int(sizeof(ShimFile)) + g_system->szOsFile;
        shim.xOpen = shimOpen;
        shim.pNext = nullptr;
        sqlite3_vfs_register(&shim, 1);
    });
}

} // namespace

FailingDiskReads::FailingDiskReads(const QString& databaseFile)
{
    install();
    Watch& w = watch();
    const std::lock_guard lock(w.mutex);
    w.file = canonical(databaseFile);
    w.readsLeft = -1;
    w.failed = false;
}

FailingDiskReads::~FailingDiskReads()
{
    Watch& w = watch();
    const std::lock_guard lock(w.mutex);
    w.file.clear();
    w.readsLeft = -1;
}

void FailingDiskReads::failAfter(int reads)
{
    Watch& w = watch();
    const std::lock_guard lock(w.mutex);
    w.readsLeft = reads;
    w.failed = false;
}

bool FailingDiskReads::failed() const
{
    Watch& w = watch();
    const std::lock_guard lock(w.mutex);
    return w.failed;
}

} // namespace lv::test
