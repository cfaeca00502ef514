#pragma once

#include <QByteArray>

#include <clocale>

namespace lv::test {

// The C library's numeric locale for one scope, as a desktop program had it
// before the program kept "C" (Qt's application object sets the user's).
// ok() is false when the machine lacks that locale.
class NumericLocaleScope {
public:
    explicit NumericLocaleScope(const char* name) : m_before(std::setlocale(LC_NUMERIC, nullptr))
    {
        m_ok = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    ~NumericLocaleScope() { std::setlocale(LC_NUMERIC, m_before.constData()); }
    NumericLocaleScope(const NumericLocaleScope&) = delete;
    NumericLocaleScope& operator=(const NumericLocaleScope&) = delete;

    bool ok() const { return m_ok; }

private:
    QByteArray m_before;
    bool m_ok = false;
};

// The locales a number read from SQL Server must not depend on: pt_PT writes
// a decimal comma (scripts/deps installs it).
inline constexpr const char* kNumericLocales[] = {"C", "pt_PT.UTF-8"};

} // namespace lv::test
