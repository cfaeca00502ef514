#pragma once

namespace lv::ui {

// Gives the toolkit the screen's font families (Pelk.CarregarFontes).
void installScreenFonts();

} // namespace lv::ui
