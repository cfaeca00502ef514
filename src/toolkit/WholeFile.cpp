#include "toolkit/WholeFile.h"

#include "toolkit/RaisedError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace lv::files {

namespace {

constexpr int kErrDiskFull = 61;
constexpr int kErrFileAccess = 75;
constexpr int kErrPathNotFound = 76;
constexpr int kMaxLinks = 40;

RaisedError failure(int number, const QString& path, const QString& reason)
{
    return {number, u"Não foi possível gravar o ficheiro %1: %2"_s.arg(QDir::toNativeSeparators(path), reason)};
}

RaisedError writeFailure(const QString& path, const QFileDevice& file)
{
    // Qt reports a full disk as a resource error.
    if (file.error() == QFileDevice::ResourceError)
        return failure(kErrDiskFull, path, u"o disco está cheio (%1)."_s.arg(file.errorString()));
    return failure(kErrFileAccess, path, file.errorString());
}

} // namespace

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QFileInfo target(path);
    for (int links = 0; target.isSymLink(); ++links) {
        if (links == kMaxLinks)
            throw failure(kErrFileAccess, path, u"demasiadas ligações simbólicas."_s);
        target.setFile(target.symLinkTarget());
    }
    if (!target.absoluteDir().exists())
        throw failure(kErrPathNotFound, path,
                      u"a pasta %1 não existe."_s.arg(QDir::toNativeSeparators(target.absolutePath())));
    if (target.isDir())
        throw failure(kErrFileAccess, path, u"é uma pasta."_s);
    // The owner's write permission, not access(): the superuser would write
    // over a read-only file.
    if (target.exists() && !(target.permissions() & QFileDevice::WriteOwner))
        throw failure(kErrFileAccess, path, u"o ficheiro é só de leitura."_s);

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
