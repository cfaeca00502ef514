/*
 * Tests a registry emulation that keeps current-user keys and their typed values in a JSON file
 * whose location setStorePath chooses. Every access goes through handles: createKey or openKey
 * fills a Handle, setString, setDword, setValue, queryValue and deleteValue act on it, and
 * closeKey or a KeyCloser releases it. Key paths and value names match without regard to case,
 * while the file keeps the spelling first written. The fixture points the store at a new temporary
 * file before each test and drops the override after it, so no test sees another's values.
 */
#include "platform/Registry.h"

#include "platform/RecordingMessageSink.h"
#include "platform/Settings.h"
#include "FileSizeLimit.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using namespace lv::registry;

// Key path used by most tests; the backslash separates levels, so creating it also creates its
// parent "Control Panel" as an entry of its own, which the case test counts.
const QString kIntl = QStringLiteral("Control Panel\\International");

// The fixture gives each test its own store file, plus helpers that act like a caller writing and
// reading plain string values.
class RegistryTest : public ::testing::Test {
protected:
    // The store file sits inside m_dir, so it is removed together with the temporary directory
    // when the test object is destroyed.
    void SetUp() override { setStorePath(m_dir.file(QStringLiteral("registry.json"))); }
    // An empty path drops the override, so storePath falls back to its default for whatever runs
    // next in the process.
    void TearDown() override { setStorePath({}); }

    // Writes one REG_SZ value the way cRegistry.SaveString does.
    void saveString(const QString& path, const QString& name, const QString& text)
    {
        Handle key = NullHandle;
        // createKey also opens a key that already exists, so repeated saves to one path reuse it.
        // ASSERT_EQ inside a helper returns only from the helper, so the calling test keeps
        // running after a failure here.
        ASSERT_EQ(createKey(HKeyCurrentUser, path, key), Status::Success);
        // The closer releases the handle on every way out of the helper, including the early
        // return an ASSERT makes.
        KeyCloser closer(key);
        ASSERT_EQ(setString(key, name, text), Status::Success);
    }

    // Reads a value the way cRegistry.GetString does: only REG_SZ counts.
    QString getString(const QString& path, const QString& name)
    {
        Handle key = NullHandle;
        // A key that does not exist gives an empty string rather than an error, which the tests
        // use to check that nothing was stored.
        if (openKey(HKeyCurrentUser, path, key) != Status::Success)
            return {};
        KeyCloser closer(key);
        Value value;
        // An absent name and a value of another type both give an empty string, so an empty answer
        // cannot tell these cases apart.
        if (queryValue(key, name, value) != Status::Success || value.type != ValueType::String)
            return {};
        return value.text;
    }

    // Owned by the fixture; the store file inside it lives as long as the test.
    lv::test::TempDir m_dir;
};

TEST_F(RegistryTest, MissingKeyDoesNotOpen)
{
    // Starting from a non-null value shows that a failed open resets the handle to NullHandle
    // instead of leaving it as it was.
    Handle key = 123;
    EXPECT_EQ(openKey(HKeyCurrentUser, kIntl, key), Status::FileNotFound);
    EXPECT_EQ(key, NullHandle);
    EXPECT_EQ(getString(kIntl, QStringLiteral("sDecimal")), QString());
}

TEST_F(RegistryTest, StringValueRoundTripsWithItsType)
{
    saveString(kIntl, QStringLiteral("sDecimal"), QStringLiteral("."));
    Handle key = NullHandle;
    ASSERT_EQ(openKey(HKeyCurrentUser, kIntl, key), Status::Success);
    EXPECT_NE(key, NullHandle);
    Value value;
    ASSERT_EQ(queryValue(key, QStringLiteral("sDecimal"), value), Status::Success);
    EXPECT_EQ(value.type, ValueType::String);
    // The numeric code of ValueType::String is fixed at 1, so callers that keep or compare the raw
    // number get the same answer.
    EXPECT_EQ(static_cast<int>(value.type), 1);
    EXPECT_EQ(value.text, QStringLiteral("."));
    EXPECT_EQ(value.data, QByteArray(".\0", 2)) << "the ANSI buffer ends with its NUL";
    EXPECT_EQ(queryValue(key, QStringLiteral("sThousand"), value), Status::FileNotFound);
    // A failed query also resets the type to None, so a Value reused across queries does not keep
    // the earlier result's type.
    EXPECT_EQ(value.type, ValueType::None);
    EXPECT_EQ(closeKey(key), Status::Success);
}

TEST_F(RegistryTest, KeyPathsAndValueNamesIgnoreCase)
{
    saveString(kIntl, QStringLiteral("sDecimal"), QStringLiteral(","));
    // Both the path and the value name are spelled in another case, and they still find the value
    // saved with ",".
    EXPECT_EQ(getString(QStringLiteral("control panel\\international"), QStringLiteral("SDECIMAL")), QStringLiteral(","));
    // Writing through another spelling replaces the value and keeps the first spelling.
    saveString(QStringLiteral("CONTROL PANEL\\INTERNATIONAL"), QStringLiteral("sdecimal"), QStringLiteral("."));
    EXPECT_EQ(getString(kIntl, QStringLiteral("sDecimal")), QStringLiteral("."));

    // The JSON is read directly because the API hides which spelling is stored and how many
    // entries exist.
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds one object per root; under it, each full key path is a single member whose
    // object holds that key's values.
    const QJsonObject keys = QJsonDocument::fromJson(file.readAll()).object()
                                 .value(QStringLiteral("HKEY_CURRENT_USER")).toObject();
    ASSERT_TRUE(keys.contains(kIntl)) << QJsonDocument(keys).toJson().constData();
    // Creating the nested key made two path entries, its parent and itself, and the upper-case
    // write added no third one.
    EXPECT_EQ(keys.size(), 2) << "Control Panel and Control Panel\\International";
    const QJsonObject values = keys.value(kIntl).toObject();
    // One value name remains, spelled as the first save spelled it, even though the second save
    // used lower case.
    EXPECT_EQ(values.keys(), QStringList{QStringLiteral("sDecimal")});
}

TEST_F(RegistryTest, CreateMakesTheParentsAndReopensExistingKeys)
{
    Handle key = NullHandle;
    // The trailing backslash is accepted, and one call creates all three levels.
    ASSERT_EQ(createKey(HKeyCurrentUser, QStringLiteral("Software\\Lumivart\\Test\\"), key), Status::Success);
    EXPECT_EQ(closeKey(key), Status::Success);
    // The four spellings differ in case and add a leading, a doubled or a trailing backslash; each
    // one opens a key made above, so empty segments between backslashes are skipped when a path is
    // matched.
    for (const char* path : {"Software", "software\\lumivart", "SOFTWARE\\Lumivart\\test", "\\Software\\\\Lumivart\\"}) {
        Handle opened = NullHandle;
        EXPECT_EQ(openKey(HKeyCurrentUser, QString::fromLatin1(path), opened), Status::Success) << path;
        EXPECT_EQ(closeKey(opened), Status::Success);
    }
    Handle again = NullHandle;
    // createKey on a key that exists, spelled in another case, opens that same key: the value
    // written through this handle is read back through the first spelling.
    EXPECT_EQ(createKey(HKeyCurrentUser, QStringLiteral("software\\LUMIVART"), again), Status::Success);
    EXPECT_EQ(setString(again, QStringLiteral("v"), QStringLiteral("x")), Status::Success);
    EXPECT_EQ(closeKey(again), Status::Success);
    EXPECT_EQ(getString(QStringLiteral("Software\\Lumivart"), QStringLiteral("V")), QStringLiteral("x"));
}

TEST_F(RegistryTest, OtherValueTypesCanBeStoredAndReadBack)
{
    Handle key = NullHandle;
    ASSERT_EQ(createKey(HKeyCurrentUser, kIntl, key), Status::Success);
    KeyCloser closer(key);
    // setDword replaces the string stored under this name with a DWORD; 0x2E is stored as four
    // bytes, low byte first.
    ASSERT_EQ(setDword(key, QStringLiteral("sDecimal"), 0x2E), Status::Success);
    Value value;
    ASSERT_EQ(queryValue(key, QStringLiteral("sDecimal"), value), Status::Success);
    EXPECT_EQ(value.type, ValueType::Dword);
    EXPECT_EQ(value.data, QByteArray("\x2E\0\0\0", 4));
    // A DWORD has no text form: text stays empty, the bytes are in data, and the string helper
    // reads the value as empty.
    EXPECT_TRUE(value.text.isEmpty());
    EXPECT_EQ(getString(kIntl, QStringLiteral("sDecimal")), QString()) << "not REG_SZ: reads as empty";

    Value binary;
    binary.type = ValueType::Binary;
    // The bytes include a zero and a 0xFF, so the round trip has to keep raw bytes rather than
    // text.
    binary.data = QByteArray("\x00\xFF\x10", 3);
    ASSERT_EQ(setValue(key, QStringLiteral("Blob"), binary), Status::Success);
    // The name is read back in lower case, so lookup by value name ignores case for binary values
    // too.
    ASSERT_EQ(queryValue(key, QStringLiteral("blob"), value), Status::Success);
    EXPECT_EQ(value.type, ValueType::Binary);
    EXPECT_EQ(value.data, binary.data);

    Value expand;
    expand.type = ValueType::ExpandString;
    expand.text = QStringLiteral("%HOME%\\x");
    ASSERT_EQ(setValue(key, QStringLiteral("Path"), expand), Status::Success);
    ASSERT_EQ(queryValue(key, QStringLiteral("Path"), value), Status::Success);
    EXPECT_EQ(value.type, ValueType::ExpandString);
    EXPECT_EQ(value.text, expand.text);
    // An expandable string keeps its text, but it is not the plain string type, so the helper
    // returns empty for it.
    EXPECT_EQ(getString(kIntl, QStringLiteral("Path")), QString());

    // Writing a string over the other type makes it REG_SZ again.
    ASSERT_EQ(setString(key, QStringLiteral("sDecimal"), QStringLiteral(".")), Status::Success);
    EXPECT_EQ(getString(kIntl, QStringLiteral("sDecimal")), QStringLiteral("."));
}

TEST_F(RegistryTest, NonAsciiTextKeepsItsCharactersAndGivesAnAnsiBuffer)
{
    // Characters outside ASCII appear in the value and also in the key path, so case folding is
    // tested on accented letters as well.
    const QString text = QString::fromUtf8("€ São João");
    saveString(QStringLiteral("Software\\Ação"), QStringLiteral("Nome"), text);
    // "AÇÃO" finds "Ação", so the case-insensitive matching covers accented capitals, not only
    // ASCII letters.
    EXPECT_EQ(getString(QStringLiteral("software\\AÇÃO"), QStringLiteral("nome")), text);
    Handle key = NullHandle;
    ASSERT_EQ(openKey(HKeyCurrentUser, QStringLiteral("Software\\Ação"), key), Status::Success);
    KeyCloser closer(key);
    Value value;
    ASSERT_EQ(queryValue(key, QStringLiteral("Nome"), value), Status::Success);
    // data holds the text in an 8-bit code page, one byte for each character: ten characters plus
    // the closing NUL make 11 bytes, while text keeps the full Unicode string.
    EXPECT_EQ(value.data, QByteArray("\x80 S\xE3o Jo\xE3o\0", 11));
}

TEST_F(RegistryTest, EmbeddedNulStaysInTheStoredText)
{
    // The three-character string has a NUL in the middle; it comes back whole, so the store does
    // not cut text at a NUL.
    saveString(kIntl, QStringLiteral("odd"), QString::fromUtf16(u"a\0b", 3));
    EXPECT_EQ(getString(kIntl, QStringLiteral("odd")), QString::fromUtf16(u"a\0b", 3));
}

TEST_F(RegistryTest, DefaultValueHasAnEmptyName)
{
    // An empty QString as the name addresses the key's default value, which is kept apart from the
    // named values.
    saveString(kIntl, QString(), QStringLiteral("default"));
    EXPECT_EQ(getString(kIntl, QString()), QStringLiteral("default"));
    EXPECT_EQ(getString(kIntl, QStringLiteral("other")), QString());
}

TEST_F(RegistryTest, DeleteValue)
{
    saveString(kIntl, QStringLiteral("sDecimal"), QStringLiteral("."));
    Handle key = NullHandle;
    ASSERT_EQ(openKey(HKeyCurrentUser, kIntl, key), Status::Success);
    KeyCloser closer(key);
    // Deletion matches the name without case; deleting the same name again gives FileNotFound
    // instead of success.
    EXPECT_EQ(deleteValue(key, QStringLiteral("SDECIMAL")), Status::Success);
    EXPECT_EQ(deleteValue(key, QStringLiteral("sDecimal")), Status::FileNotFound);
    EXPECT_EQ(getString(kIntl, QStringLiteral("sDecimal")), QString());
}

TEST_F(RegistryTest, HandlesAreCheckedAndOnlyTheCurrentUserIsKept)
{
    Handle key = NullHandle;
    // The current-user root is the only one accepted; another root is refused with InvalidHandle
    // and the output handle stays NullHandle.
    EXPECT_EQ(createKey(0x80000002u, kIntl, key), Status::InvalidHandle); // HKEY_LOCAL_MACHINE
    EXPECT_EQ(key, NullHandle);
    EXPECT_EQ(openKey(0x80000002u, kIntl, key), Status::InvalidHandle);
    Value value;
    // 4242 was never handed out, so query, set and close all refuse it.
    EXPECT_EQ(queryValue(4242, QStringLiteral("x"), value), Status::InvalidHandle);
    EXPECT_EQ(setString(4242, QStringLiteral("x"), QStringLiteral("y")), Status::InvalidHandle);
    EXPECT_EQ(closeKey(4242), Status::InvalidHandle);

    ASSERT_EQ(createKey(HKeyCurrentUser, kIntl, key), Status::Success);
    EXPECT_EQ(closeKey(key), Status::Success);
    // After a close the handle is no longer recognised: a second close and a later write are both
    // refused.
    EXPECT_EQ(closeKey(key), Status::InvalidHandle);
    EXPECT_EQ(setString(key, QStringLiteral("x"), QStringLiteral("y")), Status::InvalidHandle);
}

TEST_F(RegistryTest, HandlesAreDistinct)
{
    Handle a = NullHandle;
    Handle b = NullHandle;
    ASSERT_EQ(createKey(HKeyCurrentUser, QStringLiteral("A"), a), Status::Success);
    ASSERT_EQ(createKey(HKeyCurrentUser, QStringLiteral("B"), b), Status::Success);
    // Two keys open at once get different handle numbers, and each write lands in its own key, as
    // the lower-case reads below show.
    EXPECT_NE(a, b);
    EXPECT_EQ(setString(a, QStringLiteral("v"), QStringLiteral("in A")), Status::Success);
    EXPECT_EQ(setString(b, QStringLiteral("v"), QStringLiteral("in B")), Status::Success);
    EXPECT_EQ(closeKey(a), Status::Success);
    EXPECT_EQ(closeKey(b), Status::Success);
    EXPECT_EQ(getString(QStringLiteral("a"), QStringLiteral("v")), QStringLiteral("in A"));
    EXPECT_EQ(getString(QStringLiteral("b"), QStringLiteral("v")), QStringLiteral("in B"));
}

TEST_F(RegistryTest, UnwritableStoreIsAccessDenied)
{
    // A plain file takes the place where the store's folder would have to be, so the store file
    // can never be created beneath it.
    QFile blocker(m_dir.file(QStringLiteral("plain-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setStorePath(m_dir.file(QStringLiteral("plain-file/registry.json")));
    Handle key = NullHandle;
    // The create reports AccessDenied instead of pretending to succeed, and a read afterwards
    // finds nothing.
    EXPECT_EQ(createKey(HKeyCurrentUser, kIntl, key), Status::AccessDenied);
    EXPECT_EQ(getString(kIntl, QStringLiteral("sDecimal")), QString());
}

TEST_F(RegistryTest, AFullDiskKeepsEveryValueAndSaysSo)
{
    saveString(kIntl, QStringLiteral("sDecimal"), QStringLiteral(","));
    saveString(kIntl, QStringLiteral("sThousand"), QStringLiteral("."));
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // The store is far below what a buffered write holds until the commit.
    const std::optional<QString> answer = lv::test::inChildWithFileLimit(64, [&]() -> QString {
        Handle key = NullHandle;
        if (openKey(HKeyCurrentUser, kIntl, key) != Status::Success)
            return QStringLiteral("not opened");
        KeyCloser closer(key);
        // The store already holds two values under a long key path, far more than 64 bytes, so any
        // rewrite of the file runs into the limit.
        return QString::number(static_cast<int>(setString(key, QStringLiteral("sList"), QStringLiteral(";"))));
    });
    EXPECT_EQ(answer, QString::number(static_cast<int>(Status::DiskFull)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is unchanged byte for byte after the failed write, so the store neither truncated
    // nor half-wrote the file it was replacing.
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(getString(kIntl, QStringLiteral("sDecimal")), QStringLiteral(","));
    EXPECT_EQ(getString(kIntl, QStringLiteral("sThousand")), QStringLiteral("."));
    // The value whose write failed is also absent when read in this process.
    EXPECT_EQ(getString(kIntl, QStringLiteral("sList")), QString());
}

TEST_F(RegistryTest, ADamagedFileIsKeptAsideSaidOnceAndTheStoreGoesOnEmpty)
{
    // Cut-off JSON with an object that is never closed, so it cannot be parsed.
    const QByteArray damaged = "{\"HKEY_CURRENT_USER\": {\"Control Panel\\\\International\": {";
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    // Records the messages raised while the sink lives, so the test can count how many times the
    // damaged file is reported.
    lv::ScopedRecordingMessageSink sink;

    // With the damaged file in place, reads find nothing and the saves below proceed as if the
    // store were empty.
    EXPECT_EQ(getString(kIntl, QStringLiteral("sDecimal")), QString());
    saveString(kIntl, QStringLiteral("sDecimal"), QStringLiteral("."));
    saveString(kIntl, QStringLiteral("sThousand"), QStringLiteral(" "));

    EXPECT_EQ(getString(kIntl, QStringLiteral("sDecimal")), QStringLiteral("."));
    EXPECT_EQ(getString(kIntl, QStringLiteral("sThousand")), QStringLiteral(" "));
    // The damaged content is kept under a name that starts with "registry.json.damaged-". Exactly
    // one such file exists, so the later saves did not move the file aside a second time.
    const QStringList aside = QDir(m_dir.path()).entryList({QStringLiteral("registry.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(m_dir.file(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    // One message in total across a read and two saves, and it names the file that was kept aside.
    ASSERT_EQ(sink.count(), 1);
    EXPECT_TRUE(sink.last().text.contains(aside.first())) << sink.last().text.toStdString();
}

TEST(RegistryPath, BesideTheSettingsStoreUnlessOverridden)
{
    // Both presence and value are saved, so an unset variable can be restored as unset rather than
    // as empty.
    const bool had = qEnvironmentVariableIsSet("LUMIVART_REGISTRY");
    const QByteArray old = qgetenv("LUMIVART_REGISTRY");
    lv::test::TempDir dir;
    qunsetenv("LUMIVART_REGISTRY");
    // With no override and no variable, the path is derived from the settings store: registry.json
    // in the folder of settings.ini.
    setStorePath({});
    lv::settings::setStorePath(dir.file(QStringLiteral("cfg/settings.ini")));
    EXPECT_EQ(storePath(), dir.file(QStringLiteral("cfg/registry.json")));

    // The environment variable takes precedence over the path derived from the settings store.
    qputenv("LUMIVART_REGISTRY", dir.file(QStringLiteral("env.json")).toLocal8Bit());
    EXPECT_EQ(storePath(), dir.file(QStringLiteral("env.json")));
    // An explicit setStorePath takes precedence over the variable.
    setStorePath(dir.file(QStringLiteral("set.json")));
    EXPECT_EQ(storePath(), dir.file(QStringLiteral("set.json")));

    // Both overrides are cleared so that later tests in the process see the default paths again.
    setStorePath({});
    lv::settings::setStorePath({});
    if (had)
        qputenv("LUMIVART_REGISTRY", old);
    else
        qunsetenv("LUMIVART_REGISTRY");
}

} // namespace
