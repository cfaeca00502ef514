/*
 * Turns a 0x00BBGGRR colour number into an opaque 0xAARRGGBB value; 0x0000FF (red) becomes
 * 0xFFFF0000.
 */
#include "toolkit/WinColor.h"

namespace lv {

std::optional<ListRgb> rgbOfColorNumber(qint32 color)
{
    if (color < 0 || color > 0xFFFFFF)
        return std::nullopt;
    const auto value = static_cast<quint32>(color);
    const quint32 red = value & 0xFF;
    const quint32 green = (value >> 8) & 0xFF;
    const quint32 blue = (value >> 16) & 0xFF;
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

} // namespace lv
