#include "toolkit/ui/WindowPlacement.h"

#include "platform/Settings.h"
#include "platform/ui/ScreenTwips.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace lv::ui {

namespace {

int readTwips(const QString& section, const QString& key, int fallback)
{
    bool ok = false;
    const int value = settings::get(settings::applicationName(), section, key, QString::number(fallback)).toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

void loadPlacement(const QWidget& named, QWidget& frame, PlacementDefaults defaults)
{
    const QString section = named.objectName();
    const int height = readTwips(section, u"Me_Height"_s, defaults.height);
    const int top = readTwips(section, u"Me_Top"_s, defaults.top);
    const int left = readTwips(section, u"Me_Left"_s, defaults.left);
    frame.move(twips::toPixelsX(left), twips::toPixelsY(top));
    if (height > 0)
        frame.resize(frame.width(), twips::toPixelsY(height));
}

void savePlacement(const QWidget& named, const QWidget& frame)
{
    const QString app = settings::applicationName();
    const QString section = named.objectName();
    settings::save(app, section, u"Me_Height"_s, QString::number(twips::fromPixelsY(frame.height())));
    settings::save(app, section, u"Me_Top"_s, QString::number(twips::fromPixelsY(frame.y())));
    settings::save(app, section, u"Me_Left"_s, QString::number(twips::fromPixelsX(frame.x())));
}

} // namespace lv::ui
