#pragma once

#include "session/PelkSession.h"
#include "toolkit/PelkToolkit.h"

// The utility class, assembled from one part per subsystem. Code inside a
// part never includes this header: it uses its own part's members.
class Pelk final : public lv::PelkToolkit, public lv::PelkSession {
};

// The program-wide instance, created on first use.
Pelk& gPelk();
