#pragma once

#include <QColor>
#include <QPalette>

#include <optional>

// Colours as the controls' properties hold them: a 32-bit value, either
// 0x00BBGGRR (red in the lowest byte) or a system colour, 0x80000000 plus the
// system colour's index (0x80000005 window background, 0x80000008 window
// text), which follows the palette instead of naming a colour.
namespace lv::controls {

inline constexpr qint32 kSystemWindowBackground = qint32(0x80000005u);
inline constexpr qint32 kSystemWindowText = qint32(0x80000008u);

inline bool isSystemColor(qint32 value)
{
    return (quint32(value) & 0x80000000u) != 0;
}

// The palette role that stands for a system colour; nullopt for a plain
// colour and for system indexes without a role.
std::optional<QPalette::ColorRole> systemColorRole(qint32 value);

// The colour a value stands for under `palette`; black for an unknown
// system index.
QColor toColor(qint32 value, const QPalette& palette);

// The 0x00BBGGRR value of a colour (alpha dropped).
qint32 fromColor(const QColor& color);

} // namespace lv::controls
