#include "platform/FileErrors.h"

#include <QFileDevice>
#include <QSaveFile>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace lv::fileerrors {

namespace {

// Qt keeps only the system's words of the cause, not its number, and calls
// both a full disk and too many open files a resource error.
bool isCause(int code, int savedErrno, const QString& cause)
{
    return savedErrno == code || cause == qt_error_string(code);
}

} // namespace

FileFailure writeFailure(const QFileDevice& file, int savedErrno)
{
    QString cause = file.errorString();
    if (file.error() == QFileDevice::NoError || cause.isEmpty() || cause == u"Unknown error"_s)
        cause = savedErrno != 0 ? qt_error_string(savedErrno) : u"Unknown error"_s;
    for (const int noRoom : {ENOSPC, EDQUOT, EFBIG}) {
        if (isCause(noRoom, savedErrno, cause))
            return {kDiskFull, u"disco cheio (%1)"_s.arg(cause)};
    }
    if (isCause(EMFILE, savedErrno, cause))
        return {kFileAccess, u"demasiados ficheiros abertos pelo programa (%1)"_s.arg(cause)};
    if (isCause(ENFILE, savedErrno, cause))
        return {kFileAccess, u"demasiados ficheiros abertos no sistema (%1)"_s.arg(cause)};
    return {kFileAccess, cause};
}

bool commitFlushed(QSaveFile& file)
{
    // Not committed, the file beside it goes when the QSaveFile does.
    return file.flush() && file.commit();
}

} // namespace lv::fileerrors
