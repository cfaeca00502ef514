#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

namespace {

// ctest runs this binary once more under each locale the helpers must not
// depend on, naming it in LV_EXPECT_LOCALE. A machine without that locale
// would quietly run in "C" and prove nothing, so that run fails instead.
TEST(LocaleRun, RunsUnderTheLocaleItWasAskedFor)
{
    const QByteArray expected = qgetenv("LV_EXPECT_LOCALE");
    if (expected.isEmpty())
        GTEST_SKIP() << "an ordinary run: no locale asked for";
    const QByteArray current = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_TRUE(current.startsWith(expected))
        << "running under \"" << current.constData() << "\" instead of " << expected.constData()
        << " (scripts/deps lv_install_locales generates it)";
    EXPECT_EQ(QLocale::system().name().toLatin1(), expected);
    // The program's numbers stay the C library's own whatever the locale; what
    // the user sees is written by Qt.
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

} // namespace
