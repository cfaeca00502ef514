/*
 * Runs the make-demo tool as a separate process and checks its command line. It covers building a
 * server into a folder, refusing to overwrite without --force, and presetting the login in a
 * settings file. It also covers writing the T-SQL script with a byte order mark, the usage exit
 * code, and keeping an existing script when writing runs out of room. Each run points
 * LUMIVART_SETTINGS at a file in a temp folder, so the tool reads and writes that file.
 */
#include "platform/Settings.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/demo/DemoServer.h"

#include "FileSizeLimit.h"
#include "TempDir.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace lv;

namespace {

// exitCode stays -1 when the process did not exit normally; errors holds its standard error.
struct ToolRun {
    int exitCode = -1;
    QString errors;
};

ToolRun makeDemo(const QStringList& arguments, const QString& settingsFile)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LUMIVART_SETTINGS"_s, settingsFile);
    process.setProcessEnvironment(env);
    // LV_MAKE_DEMO_PATH is the tool's path, given at build time.
    process.start(QString::fromUtf8(LV_MAKE_DEMO_PATH), arguments);
    // Waits up to a minute, and a timeout is reported as a failure.
    EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(MakeDemoTool, BuildsRefusesOverwritingAndPresetsTheLogin)
{
    test::TempDir dir;
    const QString folder = dir.file(u"demo server"_s);
    const QString settings = dir.file(u"settings.ini"_s);

    // --preset-login on a folder without a server fails with exit code 1 and creates no settings
    // file.
    EXPECT_EQ(makeDemo({u"--preset-login"_s, folder}, settings).exitCode, 1) << "no server there yet";
    EXPECT_FALSE(QFile::exists(settings));

    ASSERT_EQ(makeDemo({folder}, settings).exitCode, 0);
    EXPECT_EQ(db::embedded::checkLogin(folder, u"lumivart"_s, u"demo"_s, u"Mestrano0001"_s).number, 0);

    const ToolRun again = makeDemo({folder}, settings);
    EXPECT_EQ(again.exitCode, 1);
    // The refusal message mentions --force.
    EXPECT_TRUE(again.errors.contains(u"--force"_s)) << again.errors.toStdString();
    EXPECT_EQ(makeDemo({u"--force"_s, folder}, settings).exitCode, 0);

    ASSERT_EQ(makeDemo({u"--preset-login"_s, folder}, settings).exitCode, 0);
    // Points the settings store at the tool's file to read what it wrote. The store is reset
    // afterwards so that other tests use the default one.
    settings::setStorePath(settings);
    // The server setting is the folder prefixed with "sqlite:".
    EXPECT_EQ(settings::get(u"lumivart"_s, u"frmLogin"_s, u"Servidor"_s), u"sqlite:"_s + folder);
    EXPECT_EQ(settings::get(u"lumivart"_s, u"frmLogin"_s, u"Login"_s), u"lumivart"_s);
    settings::setStorePath({});
}

TEST(MakeDemoTool, WritesTheScript)
{
    test::TempDir dir;
    const QString file = dir.file(u"demo.sql"_s);
    ASSERT_EQ(makeDemo({u"--tsql"_s, file}, dir.file(u"settings.ini"_s)).exitCode, 0);
    QFile sql(file);
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
    const QByteArray bytes = sql.readAll();
    // The byte order mark tells SQL Server's tools the file is UTF-8.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // After the three BOM bytes, the file is exactly the script that demoTsqlScript returns.
    EXPECT_TRUE(QString::fromUtf8(bytes.mid(3)) == demo::demoTsqlScript());

    // Running with no arguments is a usage error, with exit code 2.
    EXPECT_EQ(makeDemo({}, dir.file(u"settings.ini"_s)).exitCode, 2) << "no folder: usage";
}

TEST(MakeDemoTool, AScriptCutShortIsAFailure)
{
    test::TempDir dir;
    const QString file = dir.file(u"demo.sql"_s);
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Room for all but the last piece, which a buffered file writes when it
    // is closed.
    const qint64 whole = 3 + demo::demoTsqlScript().toUtf8().size();
    // The command goes through the shell, with the file path single-quoted and standard error
    // discarded.
    const QByteArray command = QFile::encodeName(QString::fromUtf8(LV_MAKE_DEMO_PATH)) + " --tsql '"
                               + QFile::encodeName(file) + "' 2>/dev/null";
    // The child runs under a file size limit 100 bytes below the whole, so the tool's writing must
    // fail before the end.
    const std::optional<QString> answer = test::inChildWithFileLimit(whole - 100, [&] {
        const int status = std::system(command.constData());
        // Returns the tool's exit code as text, or -1 if it did not exit normally.
        return QString::number(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    });
    EXPECT_EQ(answer, u"1"_s) << "the tool says it could not write the script";
    QFile sql(file);
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
    EXPECT_TRUE(sql.readAll() == "old") << "the script before it is kept";
}

} // namespace
