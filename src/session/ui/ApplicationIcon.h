#pragma once

#include <QIcon>

namespace lv::ui {

// The program's icon, drawn in code so no image file has to ship: a dusk
// sun over a dark horizon, in the colours of the background picture.
QIcon applicationIcon();

} // namespace lv::ui
