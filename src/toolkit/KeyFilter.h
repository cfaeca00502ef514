#pragma once

#include <QString>

#include <functional>
#include <optional>

// The key filter that windows with key preview run on every typed character
// (QDiv.ControlEnter). Codes are the typed character's code in the ANSI code
// page; 0 means the key is dropped.
namespace lv::keys {

inline constexpr qint16 kEnter = 13;
inline constexpr qint16 kEscape = 27;
inline constexpr qint16 kApostrophe = 39;
inline constexpr qint16 kBackquote = 96;

enum class FocusMove { None, Next, Previous };

// Password boxes keep every character as typed: a translated apostrophe or a
// dropped accent would silently change the password.
enum class KeyTarget { Ordinary, Password };

struct FilteredKey {
    qint16 keyAscii = 0;
    FocusMove focus = FocusMove::None;
    friend bool operator==(const FilteredKey&, const FilteredKey&) = default;
};

// An apostrophe becomes a backquote; "~", "^", "`", "´" and "¨" are dropped;
// Enter and Esc on a control tagged exactly "1" are dropped and move the
// focus forward and back. Everything else passes.
FilteredKey controlEnter(qint16 keyAscii, const QString& tag, KeyTarget target = KeyTarget::Ordinary);

// The character code of a key event (Qt key and typed text): Enter, Esc or
// the one typed character when it lies in the Latin range; nullopt for keys
// that type nothing (arrows, function keys).
std::optional<qint16> keyAsciiOf(int qtKey, const QString& text);

// The window layer moves the focus; logic only asks for it. Without a mover
// installed a request does nothing.
using FocusMover = std::function<void(FocusMove)>;
void setFocusMover(FocusMover mover);
void moveFocus(FocusMove move);

} // namespace lv::keys
