/*
 * Reads and writes the remembered login values through the settings helpers, under the
 * application's name and the frmLogin section.
 */
#include "session/LoginWindow.h"

#include "platform/Settings.h"

using namespace Qt::StringLiterals;

namespace lv::session::loginwindow {
namespace {

const QString kSection = u"frmLogin"_s;

} // namespace

Remembered readRemembered()
{
    const QString app = settings::applicationName();
    Remembered values;
    values.server = settings::get(app, kSection, u"Servidor"_s);
    values.login = settings::get(app, kSection, u"Login"_s);
    bool ok = false;
    // A stored height that fails toInt leaves the default; a number below the minimum is kept as
    // read, since nothing clamps it here.
    const int height = settings::get(app, kSection, u"Me_Height"_s).toInt(&ok);
    if (ok)
        values.height = height;
    return values;
}

void saveRemembered(const Remembered& values)
{
    const QString app = settings::applicationName();
    settings::save(app, kSection, u"Servidor"_s, values.server);
    settings::save(app, kSection, u"Login"_s, values.login);
    // The height is stored as decimal text, which readRemembered parses back.
    settings::save(app, kSection, u"Me_Height"_s, QString::number(values.height));
}

} // namespace lv::session::loginwindow
