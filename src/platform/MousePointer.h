#pragma once

#include <functional>

namespace lv {

// The screen's mouse pointer is one program-wide value.
enum class Pointer { Default = 0, Hourglass = 11 };

Pointer mousePointer();
void setMousePointer(Pointer pointer);

// The window layer installs a function that shows the pointer on screen;
// logic only sets the value.
void setMousePointerDisplay(std::function<void(Pointer)> display);

// Shows the hourglass while it lives and restores the default pointer on every
// path out of the scope, error paths included.
class HourglassGuard {
public:
    HourglassGuard() { setMousePointer(Pointer::Hourglass); }
    ~HourglassGuard() { setMousePointer(Pointer::Default); }
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;
};

} // namespace lv
