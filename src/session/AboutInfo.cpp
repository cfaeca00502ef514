/*
 * Supplies the About box's version line, its legal notice and its two page addresses. The pages
 * are read from the per-user settings under frmAbout, with built-in defaults.
 */
#include "session/AboutInfo.h"

#include "platform/Settings.h"

using namespace Qt::StringLiterals;

namespace lv::session::about {
namespace {

QString setting(const QString& key, const QString& defaultValue)
{
    return settings::get(settings::applicationName(), u"frmAbout"_s, key, defaultValue);
}

} // namespace

QString versionLine(int major, int minor, int revision)
{
    // Each number is put in as it is: 4, 10, 5 gives "Versão 4.10.5", with no padding.
    return u"Versão %1.%2.%3"_s.arg(major).arg(minor).arg(revision);
}

QString programVersionLine()
{
    return versionLine(LV_VERSION_MAJOR, LV_VERSION_MINOR, LV_VERSION_PATCH);
}

QString legalNotice()
{
    return u"© LUMIVART. Todos os direitos reservados."_s;
}

QString homePage()
{
    return setting(u"HomePage"_s, u"https://lumivart.example/"_s);
}

QString companyPage()
{
    return setting(u"CompanyPage"_s, u"https://lumivart.example/empresa"_s);
}

std::optional<QUrl> webAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace lv::session::about
