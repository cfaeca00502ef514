#pragma once

#include <QSet>

#include <utility>

// A chart's type, numbered 0 to 15 as the charts of the old screens were.
// A chart may refuse some types (a kind of data it cannot draw): setting one
// leaves the type it had.
namespace lv {

class Chart {
public:
    Chart() = default;
    explicit Chart(QSet<int> refused) : m_refused(std::move(refused)) {}

    int chartType() const { return m_type; }
    void setChartType(int type)
    {
        if (type >= 0 && type <= 15 && !m_refused.contains(type))
            m_type = type;
    }
    bool accepts(int type) const { return type >= 0 && type <= 15 && !m_refused.contains(type); }

private:
    QSet<int> m_refused;
    int m_type = 1;
};

} // namespace lv
