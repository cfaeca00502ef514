#pragma once

namespace lv::ui {

// Deletes the login and main windows still open, without their closing
// steps: what goes with a program that ends at once.
void deleteSessionWindows();

} // namespace lv::ui
