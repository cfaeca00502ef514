#pragma once

#include <cstddef>

namespace lv::memory {

// Touching fresh memory is costly where the program runs (each 4 KiB page
// is a fault, and the virtual machine backs it lazily): for a large buffer
// about to be written whole, ask for large pages so that one fault covers
// 2 MiB. A hint only; where it is not available nothing happens.
void prepareForWholeWrite(void* data, std::size_t size);

// Called once at start, before anything large is allocated. By default the
// C library maps every large block fresh from the system and unmaps it when
// freed, so each large result (a cipher or hex text of a few MiB) pays for
// fresh pages again, several times the work that fills them. Kept in the
// process, freed blocks serve the next large result warm; up to 256 MiB of
// freed memory stays with the process instead of going back to the system.
// Nothing happens where the C library has no such settings.
void keepFreedMemory();

} // namespace lv::memory
