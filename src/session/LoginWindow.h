#pragma once

#include <QString>

// The login window's size rules and the values it keeps per user, without
// widgets. Sizes are twips of the whole window.
namespace lv::session::loginwindow {

inline constexpr int kWidth = 7095;
inline constexpr int kMinHeight = 5025;
inline constexpr int kButtonFrameHeight = 1215;

struct Layout {
    int height = kMinHeight;
    int listHeight = 0;
    int buttonFrameTop = 0;
};

// The list keeps 3000 twips less than the window; the buttons sit 500 twips
// above its bottom edge.
constexpr Layout layoutFor(int height)
{
    const int h = height < kMinHeight ? kMinHeight : height;
    return {h, h - 3000, h - kButtonFrameHeight - 500};
}

// The last server and login and the window's height. The password has no
// place here: it is never stored.
struct Remembered {
    QString server;
    QString login;
    int height = kMinHeight;
};

// Section "frmLogin", keys "Servidor", "Login" and "Me_Height"; a height
// that is no number reads as the default.
Remembered readRemembered();
void saveRemembered(const Remembered& values);

} // namespace lv::session::loginwindow
