#include "erp_rules/PelkErp.h"

namespace lv {

PelkErp& gPelkErp()
{
    static PelkErp instance;
    return instance;
}

} // namespace lv
