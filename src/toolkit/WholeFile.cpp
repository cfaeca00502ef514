#include "toolkit/WholeFile.h"

#include "platform/FileErrors.h"
#include "toolkit/RaisedError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace lv::files {

namespace {

using fileerrors::kDiskFull;
using fileerrors::kFileAccess;
using fileerrors::kPathNotFound;
constexpr int kMaxLinks = 40;

RaisedError failure(int number, const QString& path, const QString& reason)
{
    return {number, u"Não foi possível gravar o ficheiro %1: %2"_s.arg(QDir::toNativeSeparators(path), reason)};
}

RaisedError writeFailure(const QString& path, const QFileDevice& file)
{
    // Qt reports a full disk as a resource error.
    if (file.error() == QFileDevice::ResourceError)
        return failure(kDiskFull, path, u"o disco está cheio (%1)."_s.arg(file.errorString()));
    return failure(kFileAccess, path, file.errorString());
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
    if (!target.absoluteDir().exists())
        throw failure(kPathNotFound, path,
                      u"a pasta %1 não existe."_s.arg(QDir::toNativeSeparators(target.absolutePath())));
    if (target.isDir())
        throw failure(kFileAccess, path, u"é uma pasta."_s);
    // The owner's write permission, not access(): the superuser would write
    // over a read-only file.
    if (target.exists() && !(target.permissions() & QFileDevice::WriteOwner))
        throw failure(kFileAccess, path, u"o ficheiro é só de leitura."_s);

    if (target.exists() && !target.isFile()) {
        QFile device(target.filePath());
        if (!device.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || device.write(bytes) != bytes.size())
            throw writeFailure(path, device);
        return;
    }
    QSaveFile file(target.filePath());
    if (!file.open(QIODevice::WriteOnly))
        throw writeFailure(path, file);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw writeFailure(path, file);
}

} // namespace lv::files
