#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The texts and addresses of the About box.
namespace lv::session::about {

// "Versão " and the three numbers as plain numbers: 4.0.470, 4.10.5.
QString versionLine(int major, int minor, int revision);
// The version this program was built as.
QString programVersionLine();

QString legalNotice();

// Per-user settings (section "frmAbout"), so a site can point them at its
// own pages; the link shows the home page.
QString homePage();
QString companyPage();

// Only web pages are handed to the desktop: an address that is no valid
// http or https URL with a host is refused.
std::optional<QUrl> webAddress(const QString& address);

} // namespace lv::session::about
