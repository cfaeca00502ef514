#pragma once

#include <QtCore/qnamespace.h>
#include <QtGlobal>

#include <functional>
#include <utility>

// Events of the composite input controls.
//
// Events without arguments are Qt signals of each control. Events whose
// arguments the host may change (KeyPress, KeyDown, KeyUp) are hooks: one
// function, called directly and at once, that takes the arguments by
// reference; the control reads them back after the call where its rules say
// so. The host sets or replaces the hook at any time; without one the event
// does nothing.
//
//   box->KeyPress.set([](qint16& KeyAscii) { if (KeyAscii == 13) KeyAscii = 0; });
namespace lv::controls {

template <class... Args>
class EventHook {
public:
    using Handler = std::function<void(Args&...)>;

    void set(Handler handler) { m_handler = std::move(handler); }
    void clear() { m_handler = nullptr; }
    bool isSet() const { return bool(m_handler); }

    void raise(Args&... args) const
    {
        if (m_handler)
            m_handler(args...);
    }

private:
    Handler m_handler;
};

using KeyAsciiEvent = EventHook<qint16>;       // KeyAscii
using KeyCodeEvent = EventHook<qint16, qint16>; // KeyCode, Shift

// Key codes of the key events (virtual key numbers).
inline constexpr qint16 kKeyBackspace = 8;
inline constexpr qint16 kKeyEnter = 13;
inline constexpr qint16 kKeyEscape = 27;
inline constexpr qint16 kKeyEnd = 35;
inline constexpr qint16 kKeyUp = 38;
inline constexpr qint16 kKeyDown = 40;

// The virtual key number of a Qt key: digits and letters are their upper-case
// character codes; 0 for keys without one.
qint16 virtualKeyCode(int qtKey);

// Shift 1, Ctrl 2, Alt 4, added.
qint16 shiftState(Qt::KeyboardModifiers modifiers);

} // namespace lv::controls
