/*
 * Checks that cRegistry saves and reads string values through the ANSI code page, with the
 * registry store redirected to a JSON file in a per-test temporary directory. Characters outside
 * the code page become ?, a read stops at the first NUL, and key and value names match regardless
 * of letter case. GetString returns an invalid QVariant for a missing key, a missing value, or a
 * value that is not a plain string.
 */
#include "session/cRegistry.h"

#include "TempDir.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using lv::registry::HKeyCurrentUser;

class RegistryStrings : public ::testing::Test {
protected:
    void SetUp() override { lv::registry::setStorePath(dir.file(u"registry.json"_s)); }
    // Clears the redirection before dir is destroyed along with the fixture.
    void TearDown() override { lv::registry::setStorePath({}); }

    lv::test::TempDir dir;
    cRegistry registry;
    const QString path = u"Control Panel\\International"_s;
};

TEST_F(RegistryStrings, StringsGoThroughTheAnsiCodePage)
{
    const struct {
        const char* what;
        QString stored;
        QString read;
    } cases[] = {
        {"plain", u"."_s, u"."_s},
        {"empty", u""_s, u""_s},
        {"Windows-1252 letters and the euro", u"Ação € Œ"_s, u"Ação € Œ"_s},
        {"outside the code page", u"Ωmega"_s, u"?mega"_s},
        {"read up to the first NUL", u"ab"_s + QChar(u'\0') + u"cd"_s, u"ab"_s},
    };
    // Every case overwrites the same value name, so each read sees only that case's string.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        registry.SaveString(HKeyCurrentUser, path, u"sValue"_s, c.stored);
        const QVariant read = registry.GetString(HKeyCurrentUser, path, u"sValue"_s);
        ASSERT_TRUE(read.isValid());
        EXPECT_EQ(read.toString(), c.read);
    }
}

TEST_F(RegistryStrings, NamesGoThroughTheCodePageAndIgnoreCase)
{
    registry.SaveString(HKeyCurrentUser, u"Software\\Ωmega"_s, u"Nome"_s, u"x"_s);
    // Ω was saved as ?, so a lookup written with ? and in different letter case still finds the
    // key.
    EXPECT_EQ(registry.GetString(HKeyCurrentUser, u"software\\?MEGA"_s, u"NOME"_s).toString(), u"x"_s);
}

TEST_F(RegistryStrings, AnythingButAStringValueReadsAsEmpty)
{
    registry.SaveString(HKeyCurrentUser, path, u"sDecimal"_s, u","_s);
    // The number and the expandable string are written through lv::registry directly, so GetString
    // meets value types other than a plain string.
    lv::registry::Handle key = lv::registry::NullHandle;
    ASSERT_EQ(lv::registry::openKey(HKeyCurrentUser, path, key), lv::registry::Status::Success);
    ASSERT_EQ(lv::registry::setDword(key, u"iDigits"_s, 2), lv::registry::Status::Success);
    lv::registry::Value expandable;
    expandable.type = lv::registry::ValueType::ExpandString;
    expandable.text = u"%TEMP%"_s;
    ASSERT_EQ(lv::registry::setValue(key, u"sPath"_s, expandable), lv::registry::Status::Success);
    lv::registry::closeKey(key);

    const struct {
        const char* what;
        QString path;
        QString name;
    } cases[] = {
        {"missing key", u"Control Panel\\Nothing"_s, u"sDecimal"_s},
        {"missing value", path, u"sThousand"_s},
        {"a number", path, u"iDigits"_s},
        {"an expandable string", path, u"sPath"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(registry.GetString(HKeyCurrentUser, c.path, c.name).isValid());
    }
}

} // namespace
