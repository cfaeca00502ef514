/*
 * Sets only the numeric category of the C locale to "C".
 */
#include "platform/NumericLocale.h"

#include <clocale>

namespace lv {

void keepCNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace lv
