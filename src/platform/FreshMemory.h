#pragma once

#include <cstddef>

namespace lv::memory {

// Touching fresh memory is costly where the program runs (each 4 KiB page
// is a fault, and the virtual machine backs it lazily): for a large buffer
// about to be written whole, ask for large pages so that one fault covers
// 2 MiB. A hint only; where it is not available nothing happens.
void prepareForWholeWrite(void* data, std::size_t size);

} // namespace lv::memory
