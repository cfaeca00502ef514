#pragma once

#include "toolkit/Money.h"

#include <QStringView>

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

} // namespace lv::test
