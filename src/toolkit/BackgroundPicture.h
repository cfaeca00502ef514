#pragma once

// Where the main window puts the background picture window (frmImagem) on
// every resize, in twips. The offsets make up for the main window's menu,
// status bar and borders, which its own height includes.
namespace lv::background {

inline constexpr double kTopOffset = 370;
inline constexpr double kLeftOffset = 90;

struct TwipPoint {
    double left = 0;
    double top = 0;
    friend bool operator==(const TwipPoint&, const TwipPoint&) = default;
};

// Halves are kept: the caller rounds when it turns twips into pixels.
constexpr TwipPoint pictureWindowPosition(double mainWidth, double mainHeight, double pictureWidth,
                                          double pictureHeight)
{
    return {(mainWidth - pictureWidth) / 2 - kLeftOffset, (mainHeight - pictureHeight) / 2 - kTopOffset};
}

} // namespace lv::background
