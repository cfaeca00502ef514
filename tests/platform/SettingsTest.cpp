/*
 * Tests a settings store addressed by application, section and key and kept in an INI file. save
 * writes one value, get reads it back with an optional default, remove deletes one, and storePath
 * reports the file in use: the setStorePath value first, then an environment variable, then a
 * per-user default. The fixture points the store at a temporary file for each test and clears the
 * override afterwards; EnvGuard restores the environment variable that the path test changes.
 */
#include "platform/Settings.h"

#include "TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace lv;

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    // Records whether the variable was set at all, not only its value, because an unset variable
    // and an empty one differ.
    explicit EnvGuard(const char* name)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {
    }
    // The restore runs in the destructor, so it also happens when an ASSERT ends the test early.
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the string it points to must outlive the guard; a string
    // literal does.
    const char* m_name;
    bool m_had;
    QByteArray m_value;
};

class SettingsTest : public ::testing::Test {
protected:
    // Each test writes to its own settings.ini inside m_dir, and TearDown drops the override
    // again.
    void SetUp() override { settings::setStorePath(m_dir.file(QStringLiteral("settings.ini"))); }
    void TearDown() override { settings::setStorePath({}); }

    test::TempDir m_dir;
};

const QString kApp = QStringLiteral("lumivart");

TEST_F(SettingsTest, SavedValueReadsBack)
{
    // The backslash in the value has to come back as written, not be read as an escape sequence.
    settings::save(kApp, QStringLiteral("frmLogin"), QStringLiteral("Servidor"), QStringLiteral("SRV01\\SQL2019"));
    EXPECT_EQ(settings::get(kApp, QStringLiteral("frmLogin"), QStringLiteral("Servidor")),
              QStringLiteral("SRV01\\SQL2019"));
    EXPECT_TRUE(QFileInfo::exists(settings::storePath()));
}

TEST_F(SettingsTest, MissingValueGivesTheDefault)
{
    EXPECT_EQ(settings::get(kApp, QStringLiteral("frmLogin"), QStringLiteral("Me_Height"), QStringLiteral("5025")),
              QStringLiteral("5025"));
    EXPECT_EQ(settings::get(kApp, QStringLiteral("frmLogin"), QStringLiteral("Login")), QString());
    EXPECT_FALSE(QFileInfo::exists(settings::storePath())) << "reading creates no file";
}

TEST_F(SettingsTest, EmptyValueIsNotTheDefault)
{
    settings::save(kApp, QStringLiteral("frmLogin"), QStringLiteral("Login"), QString());
    // An empty saved value counts as a value: get returns the empty string, not the default "sa".
    EXPECT_EQ(settings::get(kApp, QStringLiteral("frmLogin"), QStringLiteral("Login"), QStringLiteral("sa")), QString());
}

TEST_F(SettingsTest, AwkwardTextsRoundTrip)
{
    // Each text contains something an INI writer may treat specially: separators, brackets, line
    // breaks, surrounding blanks, commas, quotes, the @Variant prefix, backslashes, comment marks,
    // percent signs and tabs.
    const QStringList values = {
        QString::fromUtf8("São João, Açores – ção € ü 中文"),
        QStringLiteral("a=b;c=[d]"),
        QStringLiteral("[section]"),
        QStringLiteral("line 1\nline 2\r\nline 3\r"),
        QStringLiteral("  blanks around  "),
        QStringLiteral("a, b, c"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("@Variant(x)"),
        QStringLiteral("C:\\Temp\\out.txt"),
        QStringLiteral("# not a comment ; nor this"),
        QStringLiteral("100%"),
        QStringLiteral("tab\there"),
    };
    // Each text gets its own key, K0, K1 and so on, so a failure shows which text broke.
    int n = 0;
    for (const QString& value : values)
        settings::save(kApp, QStringLiteral("Odd"), QStringLiteral("K%1").arg(n++), value);
    // Read through a fresh store object each time; the file is what counts.
    n = 0;
    for (const QString& value : values)
        EXPECT_EQ(settings::get(kApp, QStringLiteral("Odd"), QStringLiteral("K%1").arg(n++)), value)
            << value.toStdString();
}

TEST_F(SettingsTest, NamesCompareWithoutRegardToCase)
{
    settings::save(kApp, QStringLiteral("frmLogin"), QStringLiteral("Servidor"), QStringLiteral("A"));
    // Application, section and key are all spelled in another case than in the save, and they
    // still find the value.
    EXPECT_EQ(settings::get(QStringLiteral("LUMIVART"), QStringLiteral("FRMLOGIN"), QStringLiteral("servidor")),
              QStringLiteral("A"));
    // Writing with another spelling replaces the value instead of adding one.
    settings::save(kApp, QStringLiteral("FrmLogin"), QStringLiteral("SERVIDOR"), QStringLiteral("B"));
    EXPECT_EQ(settings::get(kApp, QStringLiteral("frmLogin"), QStringLiteral("Servidor")), QStringLiteral("B"));
    QFile file(settings::storePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // A single "Servidor" and no "SERVIDOR" in the file show that the second save replaced the
    // entry and kept the first spelling.
    EXPECT_EQ(content.count("Servidor"), 1) << content.constData();
    EXPECT_FALSE(content.contains("SERVIDOR"));
}

TEST_F(SettingsTest, NamesWithSeparatorsStayWhole)
{
    // Slashes and backslashes in names are not level separators: "a/b" with "c\d" and "a" with
    // "b/c\d" stay two separate entries.
    settings::save(kApp, QStringLiteral("a/b"), QStringLiteral("c\\d"), QStringLiteral("1"));
    settings::save(kApp, QStringLiteral("a"), QStringLiteral("b/c\\d"), QStringLiteral("2"));
    // "%2F" in a name is kept literally and not decoded to a slash, so "x/y" below finds nothing.
    settings::save(kApp, QStringLiteral("x%2Fy"), QStringLiteral("k%"), QStringLiteral("3"));
    EXPECT_EQ(settings::get(kApp, QStringLiteral("a/b"), QStringLiteral("c\\d")), QStringLiteral("1"));
    EXPECT_EQ(settings::get(kApp, QStringLiteral("a"), QStringLiteral("b/c\\d")), QStringLiteral("2"));
    // Only the whole key name matches; "b", the start of "b/c\d", finds nothing.
    EXPECT_EQ(settings::get(kApp, QStringLiteral("a"), QStringLiteral("b")), QString());
    EXPECT_EQ(settings::get(kApp, QStringLiteral("x%2Fy"), QStringLiteral("k%")), QStringLiteral("3"));
    EXPECT_EQ(settings::get(kApp, QStringLiteral("x/y"), QStringLiteral("k%")), QString());
}

TEST_F(SettingsTest, ApplicationsAndSectionsAreSeparate)
{
    // The same section and key under two applications, and a second section under one of them,
    // give three separate values.
    settings::save(QStringLiteral("one"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1"));
    settings::save(QStringLiteral("two"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2"));
    settings::save(QStringLiteral("one"), QStringLiteral("T"), QStringLiteral("K"), QStringLiteral("3"));
    EXPECT_EQ(settings::get(QStringLiteral("one"), QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("1"));
    EXPECT_EQ(settings::get(QStringLiteral("two"), QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("2"));
    EXPECT_EQ(settings::get(QStringLiteral("one"), QStringLiteral("T"), QStringLiteral("K")), QStringLiteral("3"));
}

TEST_F(SettingsTest, RemoveDeletesOneValue)
{
    settings::save(kApp, QStringLiteral("W"), QStringLiteral("Me_Top"), QStringLiteral("10"));
    settings::save(kApp, QStringLiteral("W"), QStringLiteral("Me_Left"), QStringLiteral("20"));
    // The section and key are matched without case, and only that one key is removed.
    settings::remove(kApp, QStringLiteral("w"), QStringLiteral("ME_TOP"));
    EXPECT_EQ(settings::get(kApp, QStringLiteral("W"), QStringLiteral("Me_Top"), QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(settings::get(kApp, QStringLiteral("W"), QStringLiteral("Me_Left")), QStringLiteral("20"));
    settings::remove(kApp, QStringLiteral("W"), QStringLiteral("Missing")); // no error
    // Removing under an application that has no such value removes nothing, and the value under
    // the other application stays.
    settings::remove(QStringLiteral("nobody"), QStringLiteral("W"), QStringLiteral("Me_Left"));
    EXPECT_EQ(settings::get(kApp, QStringLiteral("W"), QStringLiteral("Me_Left")), QStringLiteral("20"));
}

TEST_F(SettingsTest, ValuesSurviveAnotherStoreFile)
{
    const QString first = settings::storePath();
    settings::save(kApp, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("first"));
    // After the switch, reads use the new file, which is still empty, and the save creates the
    // missing "other" folder.
    settings::setStorePath(m_dir.file(QStringLiteral("other/settings.ini")));
    EXPECT_EQ(settings::get(kApp, QStringLiteral("S"), QStringLiteral("K")), QString());
    settings::save(kApp, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("second"));
    EXPECT_TRUE(QFileInfo::exists(m_dir.file(QStringLiteral("other/settings.ini"))));
    // Back on the first path the first value is still there, so each path is a separate file
    // holding its own values.
    settings::setStorePath(first);
    EXPECT_EQ(settings::get(kApp, QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("first"));
}

TEST(SettingsPath, EnvironmentOverridesTheDefaultAndSetStorePathOverridesBoth)
{
    // The variable is restored at the end of the test, whatever happens below.
    EnvGuard env("LUMIVART_SETTINGS");
    test::TempDir dir;
    qunsetenv("LUMIVART_SETTINGS");
    settings::setStorePath({});
    // With neither override, the default is a fixed per-user folder ending in settings.ini.
    EXPECT_TRUE(settings::storePath().endsWith(QStringLiteral("/lumivart/settings.ini"))) << settings::storePath().toStdString();

    const QString fromEnv = dir.file(QStringLiteral("env.ini"));
    qputenv("LUMIVART_SETTINGS", fromEnv.toLocal8Bit());
    EXPECT_EQ(settings::storePath(), fromEnv);
    // The save creates the file at the path the variable gives.
    settings::save(QStringLiteral("app"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_TRUE(QFileInfo::exists(fromEnv));

    const QString set = dir.file(QStringLiteral("set.ini"));
    settings::setStorePath(set);
    EXPECT_EQ(settings::storePath(), set);
    // Clearing the explicit path falls back to the variable, not to the default.
    settings::setStorePath({});
    EXPECT_EQ(settings::storePath(), fromEnv);
}

TEST(SettingsPath, ApplicationNameIsTheProgramFileName)
{
    // The name comes from the running executable's file name, so it matches the name of the test
    // program.
    EXPECT_EQ(settings::applicationName(), QStringLiteral("platform_tests"));
}

} // namespace
