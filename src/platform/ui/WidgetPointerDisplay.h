#pragma once

namespace lv {

// Makes the program's mouse-pointer value (platform/MousePointer.h) show on
// screen: Hourglass sets one application-wide wait cursor
// (QGuiApplication::setOverrideCursor), Default takes it away again; repeated
// values never stack overrides. Calls from another thread are carried out on
// the application's thread. Without a QGuiApplication nothing is shown.
void installWidgetPointerDisplay();

// Removes the display and takes away a wait cursor it still shows.
void removeWidgetPointerDisplay();

} // namespace lv
