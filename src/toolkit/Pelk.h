#pragma once

#include "toolkit/PelkToolkit.h"

// The utility class, assembled from one part per subsystem. Only the toolkit
// part exists so far; the session and ERP-rules parts join as further bases,
// and this header then moves up to the library that can see them all. Code
// inside a part never includes it: it uses its own part's members.
class Pelk final : public lv::PelkToolkit {
};

// The program-wide instance, created on first use.
Pelk& gPelk();
