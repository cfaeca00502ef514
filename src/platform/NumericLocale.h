#pragma once

namespace lv {

// Qt's application object sets the C library's locale to the user's, and the
// SQL Server driver turns numbers into text and back through it: under a
// locale with a decimal comma it cut the fraction off a decimal. Called right
// after the application object is made, in every program of ours. What the
// user sees is formatted by QLocale, which does not read it.
void keepCNumbers();

} // namespace lv
