#include "platform/FileErrors.h"

#include <QFileDevice>
#include <QSaveFile>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace lv::fileerrors {

namespace {

bool noRoom(int code) { return code == ENOSPC || code == EDQUOT || code == EFBIG; }

} // namespace

FileFailure writeFailure(const QFileDevice& file, int savedErrno)
{
    QString cause = file.errorString();
    if (file.error() == QFileDevice::NoError || cause.isEmpty() || cause == u"Unknown error"_s)
        cause = savedErrno != 0 ? qt_error_string(savedErrno) : u"Unknown error"_s;
    // Qt keeps only the system's words of the cause, not its number.
    const bool full = file.error() == QFileDevice::ResourceError || noRoom(savedErrno)
                      || cause == qt_error_string(ENOSPC) || cause == qt_error_string(EDQUOT)
                      || cause == qt_error_string(EFBIG);
    if (full)
        return {kDiskFull, u"disco cheio (%1)"_s.arg(cause)};
    return {kFileAccess, cause};
}

bool commitFlushed(QSaveFile& file)
{
    // Not committed, the file beside it goes when the QSaveFile does.
    return file.flush() && file.commit();
}

} // namespace lv::fileerrors
