#include "FixtureServer.h"

#include "platform/db/EmbeddedServer.h"
#include "platform/demo/DemoServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace lv::test {

namespace {

struct BuiltServer {
    std::unique_ptr<QTemporaryDir> dir;  // removed when the process ends
    QString folder;
    QString error;
};

const BuiltServer& builtServer()
{
    static const BuiltServer built = [] {
        BuiltServer b;
        // A test run builds it once for all its test processes (tests/CMakeLists.txt).
        const QString shared = qEnvironmentVariable("LV_FIXTURE_SERVER");
        if (!shared.isEmpty()) {
            b.folder = shared;
            if (!QFileInfo::exists(db::embedded::databaseFile(shared, u"master"_s)))
                b.error = u"no fixture server in %1: run the fixture_server test first"_s.arg(shared);
            return b;
        }
        b.dir = std::make_unique<QTemporaryDir>(
            QDir::tempPath() + u"/lumivart-fixture-%1-XXXXXX"_s.arg(QCoreApplication::applicationPid()));
        if (!b.dir->isValid()) {
            b.error = u"cannot create the fixture cache: "_s + b.dir->errorString();
            return b;
        }
        b.folder = b.dir->filePath(u"server"_s);
        const db::DbError e = demo::buildDemoServer(b.folder);
        if (e.isError())
            b.error = u"building the fixture server failed: %1 %2"_s.arg(e.number).arg(e.description);
        return b;
    }();
    return built;
}

} // namespace

FixtureServer::FixtureServer()
{
    const BuiltServer& built = builtServer();
    if (!built.error.isEmpty()) {
        ADD_FAILURE() << built.error.toStdString();
        return;
    }
    if (!m_dir.isValid()) {
        ADD_FAILURE() << m_dir.errorString().toStdString();
        return;
    }
    const QDir source(built.folder);
    for (const QString& file : source.entryList(QDir::Files)) {
        if (!QFile::copy(source.filePath(file), m_dir.filePath(file)))
            ADD_FAILURE() << "cannot copy the fixture file " << file.toStdString();
    }
}

QString FixtureServer::server() const
{
    return QString::fromLatin1(db::embedded::kServerPrefix) + folder();
}

QString FixtureServer::login() const
{
    return demo::DemoOptions{}.login;
}

QString FixtureServer::password() const
{
    return demo::DemoOptions{}.password;
}

} // namespace lv::test
