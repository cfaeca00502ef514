#pragma once

class QPixmap;

namespace lv::ui {

// The small calendar drawn beside date boxes (the images that open the date
// picker).
QPixmap calendarPicture();

} // namespace lv::ui
