#include "controls/OleColor.h"

namespace lv::controls {

std::optional<QPalette::ColorRole> systemColorRole(qint32 value)
{
    if (!isSystemColor(value))
        return std::nullopt;
    switch (quint32(value) & 0xFFu) {
    case 5:  return QPalette::Base;            // window background
    case 8:  return QPalette::Text;            // window text
    case 15: return QPalette::Button;          // button face
    case 18: return QPalette::ButtonText;      // button text
    case 13: return QPalette::Highlight;       // selected item
    case 14: return QPalette::HighlightedText; // selected item text
    case 17: return QPalette::PlaceholderText; // grey text
    case 24: return QPalette::ToolTipBase;     // tip background
    case 23: return QPalette::ToolTipText;     // tip text
    case 4:  return QPalette::Window;          // menu background
    case 7:  return QPalette::WindowText;      // menu text
    case 16: return QPalette::Dark;            // button shadow
    case 20: return QPalette::Light;           // button highlight
    default: return std::nullopt;
    }
}

QColor toColor(qint32 value, const QPalette& palette)
{
    if (isSystemColor(value)) {
        const std::optional<QPalette::ColorRole> role = systemColorRole(value);
        return role ? palette.color(QPalette::Active, *role) : QColor(Qt::black);
    }
    const auto v = quint32(value);
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

qint32 fromColor(const QColor& color)
{
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}

} // namespace lv::controls
