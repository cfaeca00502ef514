#pragma once

#include "toolkit/Money.h"
#include "toolkit/Separators.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <ostream>

namespace lv {
inline void PrintTo(const Money& value, std::ostream* os)
{
    *os << value.toString().toStdString();
}
} // namespace lv

namespace lv::test {

// A money literal; a malformed one stops the test.
inline Money money(const char16_t* text)
{
    return Money::parse(QStringView(text)).value();
}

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
