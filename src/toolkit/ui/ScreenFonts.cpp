/*
 * Gives the combo helpers a font source that lists QFontDatabase's families.
 */
#include "toolkit/ui/ScreenFonts.h"

#include "toolkit/GridHelpers.h"

#include <QFontDatabase>

namespace lv::ui {

void installScreenFonts()
{
    combo::setScreenFontSource([] { return QFontDatabase::families(); });
}

} // namespace lv::ui
