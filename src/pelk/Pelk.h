#pragma once

#include "erp_rules/PelkErp.h"
#include "session/PelkSession.h"
#include "toolkit/PelkToolkit.h"

// The utility class, assembled above the libraries of its parts, one part per
// subsystem. Code of those libraries never includes this header: it uses its
// own part (gPelkToolkit(), or an instance of the stateless session part).
class Pelk final : public lv::PelkToolkit, public lv::PelkSession, public lv::PelkErp {
public:
    // The toolkit part joins the program's run, so gPelk() and code below it
    // that uses gPelkToolkit() sort and pick colours in one sequence.
    Pelk() : lv::PelkToolkit(ProgramRun{}) {}
};

// The program-wide instance, created on first use.
Pelk& gPelk();
