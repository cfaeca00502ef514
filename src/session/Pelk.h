#pragma once

#include "session/PelkSession.h"
#include "toolkit/PelkToolkit.h"

// The utility class, assembled from one part per subsystem. Code inside a
// part never includes this header: it uses its own part's members.
//
// Only the parts the windows use are assembled here: the toolkit part and the
// session part. The ERP part (erp_rules/PelkErp.h) sits above the libraries
// that call gPelk(), so it is a separate instance, gPelkErp(); assembling it
// here would make the session and export-settings libraries link the ERP
// rules, or need an instance installed from main.
class Pelk final : public lv::PelkToolkit, public lv::PelkSession {
};

// The program-wide instance, created on first use.
Pelk& gPelk();
