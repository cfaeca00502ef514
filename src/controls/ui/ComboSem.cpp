/*
 * Builds the weekday combo: weekday names, persisted under "Dia" with the current weekday as the
 * default.
 */
#include "controls/ui/ComboSem.h"

#include "controls/KeyList.h"

using namespace lv::controls;

ComboSem::ComboSem(QWidget* parent)
    : NumberedCombo(parent, {named::weekdayNames(), QStringLiteral("Dia"), &named::currentWeekday, 1860, 510, 1695})
{
    setObjectName(QStringLiteral("ComboSem"));
}
