#pragma once

#include "MoneyLiteral.h"
#include "toolkit/Separators.h"

#include <gtest/gtest.h>

namespace lv::test {

inline void resetSeparators()
{
    gstrSepMilhares.clear();
    gstrSepDecimal.clear();
    gstrSepData.clear();
}

// The program-wide separators start empty, as when the program starts.
class WithFreshSeparators : public ::testing::Test {
protected:
    void SetUp() override { resetSeparators(); }
    void TearDown() override { resetSeparators(); }
};

} // namespace lv::test
