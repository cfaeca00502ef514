#pragma once

#include "erp_rules/PelkErp.h"
#include "session/PelkSession.h"
#include "toolkit/PelkToolkit.h"

// The utility class, assembled from one part per subsystem. Code inside a
// part never includes this header: it uses its own part's members.
//
// The ERP part is a base like the others although its library sits above the
// ones that call gPelk(): PelkErp.h only declares, includes nothing above the
// toolkit, and the part has no virtual member, no data and nothing to
// construct out of line. A program links the ERP rules only when it calls one
// of their members, so the session and export-settings libraries (and the
// program) do not link them. Keep the part so.
class Pelk final : public lv::PelkToolkit, public lv::PelkSession, public lv::PelkErp {
};

// The program-wide instance, created on first use.
Pelk& gPelk();
