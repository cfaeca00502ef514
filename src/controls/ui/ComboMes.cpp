/*
 * Builds the month combo: month names, persisted under "Mes" with the current month as the
 * default, at its design sizes, and with a small bold face.
 */
#include "controls/ui/ComboMes.h"

#include "controls/KeyList.h"

#include <QComboBox>

using namespace lv::controls;

ComboMes::ComboMes(QWidget* parent)
    : NumberedCombo(parent, {named::monthNames(), QStringLiteral("Mes"), &named::currentMonth, 2655, 1395, 1935})
{
    setObjectName(QStringLiteral("ComboMes"));
    // Placed with a small bold face.
    QFont face = Fonte();
    face.setPointSizeF(8.25);
    face.setBold(true);
    setFonte(face);
}
