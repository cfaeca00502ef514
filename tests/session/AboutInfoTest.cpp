/*
 * Checks three about-box helpers: the version line built from three numbers, the filter that
 * accepts only web addresses, and the home and company page settings. The page test points the
 * settings store at a temporary file, checks the defaults, saves two pages, and reads them back
 * before clearing the store path again.
 */
#include "session/AboutInfo.h"

#include "platform/Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace about = lv::session::about;

namespace {

TEST(AboutInfo, VersionNumbersAreWrittenPlain)
{
    const struct {
        int major, minor, revision;
        QString line;
    } cases[] = {
        {4, 0, 470, u"Versão 4.0.470"_s},
        {4, 10, 5, u"Versão 4.10.5"_s},
        {1, 2, 1234, u"Versão 1.2.1234"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(about::versionLine(c.major, c.minor, c.revision), c.line);
}

// From the cases, http and https pass in any letter case and with blanks around them. Any other
// scheme, a bare host without a scheme, and a scheme with nothing after it are all refused.
TEST(AboutInfo, OnlyWebAddressesAreOpened)
{
    const struct {
        QString address;
        bool web;
    } cases[] = {
        {u"https://lumivart.example/"_s, true},
        {u"HTTP://Intranet.local/ajuda"_s, true},
        {u"  https://exemplo.pt  "_s, true},
        {u"file:///etc/passwd"_s, false},
        {u"ftp://exemplo.pt/"_s, false},
        {u"javascript:alert(1)"_s, false},
        {u"/usr/bin/xterm"_s, false},
        {u"www.exemplo.pt"_s, false},
        {u"https://"_s, false},
        {u""_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(about::webAddress(c.address).has_value(), c.web);
    }
}

TEST(AboutInfo, PagesAreSettingsWithDefaults)
{
    QTemporaryDir dir;
    lv::settings::setStorePath(dir.filePath(u"settings.ini"_s));
    // Nothing has been saved yet, so these calls get the defaults, and each default must itself
    // pass the web-address filter.
    EXPECT_TRUE(about::webAddress(about::homePage()).has_value());
    EXPECT_TRUE(about::webAddress(about::companyPage()).has_value());
    // Both pages are stored under section frmAbout, so saved values replace the defaults on the
    // next read.
    lv::settings::save(lv::settings::applicationName(), u"frmAbout"_s, u"HomePage"_s, u"https://a.pt/"_s);
    lv::settings::save(lv::settings::applicationName(), u"frmAbout"_s, u"CompanyPage"_s, u"https://b.pt/"_s);
    EXPECT_EQ(about::homePage(), u"https://a.pt/"_s);
    EXPECT_EQ(about::companyPage(), u"https://b.pt/"_s);
    // An empty path undoes the temporary store set at the start of the test.
    lv::settings::setStorePath(QString());
}

} // namespace
