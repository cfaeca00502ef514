#pragma once

namespace lv {

// The ERP rules and database utilities of the utility class Pelk. This part
// is its own instance (gPelkErp), not a base of the assembled Pelk: the
// windows below this library reach Pelk without linking the ERP rules, and
// code here reaches the toolkit and session parts through gPelk().
class PelkErp {
public:
    PelkErp() = default;
};

// The program-wide instance, created on first use.
PelkErp& gPelkErp();

} // namespace lv
