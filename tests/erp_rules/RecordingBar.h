#pragma once

#include <QList>

namespace lv::test {

// Any object with value(), setValue() and setMaximum() serves as the bar of
// the long jobs; this one remembers every value it was given.
struct RecordingBar {
    int value() const { return current; }
    void setValue(int v)
    {
        current = v;
        values << v;
    }
    void setMaximum(int m) { maximum = m; }
    int current = -1;
    int maximum = -1;
    QList<int> values;
};

} // namespace lv::test
