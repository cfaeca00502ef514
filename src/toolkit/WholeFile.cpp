/*
 * Writes a byte array to a path in one piece, throwing a RaisedError whose message names the path
 * the caller gave. The path's chain of symbolic links is followed to its final target first. Then
 * the checks run, each throwing: the target's folder must exist, and the target must be neither a
 * folder nor read-only. A regular or new file goes through QSaveFile, which replaces it only on
 * commit. An existing file that is not regular is written in place.
 */
#include "toolkit/WholeFile.h"

#include "platform/FileErrors.h"
#include "toolkit/RaisedError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

using namespace Qt::StringLiterals;

namespace lv::files {

namespace {

using fileerrors::kFileAccess;
using fileerrors::kPathNotFound;
// A link loop would otherwise never end; up to 40 links are followed, and the 41st throws.
constexpr int kMaxLinks = 40;

RaisedError failure(int number, const QString& path, const QString& reason)
{
    return {number, u"Não foi possível gravar o ficheiro %1: %2"_s.arg(QDir::toNativeSeparators(path), reason)};
}

// errno is passed in because the call site evaluates it as an argument, right after the failing
// call and before anything else can change it.
RaisedError writeFailure(const QString& path, const QFileDevice& file, int savedErrno)
{
    const fileerrors::FileFailure why = fileerrors::writeFailure(file, savedErrno);
    return failure(why.number, path, why.cause + u"."_s);
}

} // namespace

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QFileInfo target(path);
    for (int links = 0; target.isSymLink(); ++links) {
        if (links == kMaxLinks)
            throw failure(kFileAccess, path, u"demasiadas ligações simbólicas."_s);
        target.setFile(target.symLinkTarget());
    }
    // The check looks at the folder of the final target, so a link into a missing folder is
    // reported too.
    if (!target.absoluteDir().exists())
        throw failure(kPathNotFound, path,
                      u"a pasta %1 não existe."_s.arg(QDir::toNativeSeparators(target.absolutePath())));
    if (target.isDir())
        throw failure(kFileAccess, path, u"é uma pasta."_s);
    // The owner's write permission, not access(): the superuser would write
    // over a read-only file.
    if (target.exists() && !(target.permissions() & QFileDevice::WriteOwner))
        throw failure(kFileAccess, path, u"o ficheiro é só de leitura."_s);

    // Unbuffered, so that a short write fails where it happens, with its
    // cause, and never as a flush that commit() would miss.
    errno = 0;
    // A device or pipe cannot be swapped for a temporary file, so it gets a plain write with no
    // all-or-nothing guarantee.
    if (target.exists() && !target.isFile()) {
        QFile device(target.filePath());
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || device.write(bytes) != bytes.size())
            throw writeFailure(path, device, errno);
        return;
    }
    // If a throw leaves the QSaveFile uncommitted, its destructor discards the temporary file, and
    // the old file stays as it was.
    QSaveFile file(target.filePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw writeFailure(path, file, errno);
    if (file.write(bytes) != bytes.size())
        throw writeFailure(path, file, errno);
    if (!fileerrors::commitFlushed(file))
        throw writeFailure(path, file, errno);
}

} // namespace lv::files
