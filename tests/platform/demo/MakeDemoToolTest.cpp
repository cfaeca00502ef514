#include "platform/Settings.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/demo/DemoServer.h"

#include "TempDir.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace lv;

namespace {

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
    process.start(QString::fromUtf8(LV_MAKE_DEMO_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(MakeDemoTool, BuildsRefusesOverwritingAndPresetsTheLogin)
{
    test::TempDir dir;
    const QString folder = dir.file(u"demo server"_s);
    const QString settings = dir.file(u"settings.ini"_s);

    EXPECT_EQ(makeDemo({u"--preset-login"_s, folder}, settings).exitCode, 1) << "no server there yet";
    EXPECT_FALSE(QFile::exists(settings));

    ASSERT_EQ(makeDemo({folder}, settings).exitCode, 0);
    EXPECT_EQ(db::embedded::checkLogin(folder, u"lumivart"_s, u"demo"_s, u"Mestrano0001"_s).number, 0);

    const ToolRun again = makeDemo({folder}, settings);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.errors.contains(u"--force"_s)) << again.errors.toStdString();
    EXPECT_EQ(makeDemo({u"--force"_s, folder}, settings).exitCode, 0);

    ASSERT_EQ(makeDemo({u"--preset-login"_s, folder}, settings).exitCode, 0);
    settings::setStorePath(settings);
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
    EXPECT_TRUE(QString::fromUtf8(bytes.mid(3)) == demo::demoTsqlScript());

    EXPECT_EQ(makeDemo({}, dir.file(u"settings.ini"_s)).exitCode, 2) << "no folder: usage";
}

} // namespace
