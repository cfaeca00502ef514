/*
 * Holds the program's mouse pointer as one value in a function-local static and forwards each
 * change to an optional display function. The mutex is recursive because the display function runs
 * while the lock is held, so a display that reads or sets the pointer on the same thread does not
 * deadlock.
 */
#include "platform/MousePointer.h"

#include <mutex>

namespace lv {
namespace {

struct PointerState {
    std::recursive_mutex mutex;
    Pointer value = Pointer::Default;
    std::function<void(Pointer)> display;
};

PointerState& state()
{
    static PointerState s;
    return s;
}

} // namespace

Pointer mousePointer()
{
    PointerState& s = state();
    std::lock_guard lock(s.mutex);
    return s.value;
}

void setMousePointer(Pointer pointer)
{
    PointerState& s = state();
    std::lock_guard lock(s.mutex);
    s.value = pointer;
    if (s.display)
        s.display(pointer);
}

void setMousePointerDisplay(std::function<void(Pointer)> display)
{
    PointerState& s = state();
    std::lock_guard lock(s.mutex);
    s.display = std::move(display);
    // The new display shows the value that is current now.
    if (s.display)
        s.display(s.value);
}

} // namespace lv
