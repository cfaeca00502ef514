#pragma once

#include "toolkit/ListViewModel.h"

#include <QtGlobal>

#include <optional>

namespace lv {

// Colours arrive as 32-bit numbers red + 256 × green + 65536 × blue
// (0x00BBGGRR). The opaque colour of such a number, in the layout of QRgb;
// nullopt for a number outside 0..0xFFFFFF (the negative system colours,
// which name a colour of the desktop scheme rather than one colour).
std::optional<ListRgb> rgbOfColorNumber(qint32 color);

} // namespace lv
