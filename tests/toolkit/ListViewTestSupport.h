/*
 * Helpers shared by the list-view tests. They turn a ListViewModel into plain values (column
 * looks, the texts of a column or row, the check states) so that expectations can compare them
 * directly. The OnFixtureCompany fixture opens the global main connection on the fixture server's
 * company database before each test. After each test it closes that connection and resets the
 * mouse pointer, so no test inherits the last one's target.
 */
#pragma once

#include "FixtureServer.h"
#include "platform/MousePointer.h"
#include "platform/db/Connection.h"
#include "toolkit/ListViewModel.h"
#include "toolkit/SessionState.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace lv::test {

// A column as the tests compare it.
struct ColumnLook {
    // The column's key, which the list-definition strings write in their fourth field.
    QString key;
    QString text;
    double width = 0;
    ListColumnAlignment alignment = ListColumnAlignment::Left;
    QString tag;

    // The defaulted equality compares every field, so EXPECT_EQ on vectors of looks works
    // directly.
    friend bool operator==(const ColumnLook&, const ColumnLook&) = default;
};

// gtest finds this printer through argument-dependent lookup and uses it to print the values of a
// failed comparison.
inline void PrintTo(const ColumnLook& c, std::ostream* os)
{
    *os << "{key " << c.key.toStdString() << ", text \"" << c.text.toStdString() << "\", width " << c.width
        << ", align " << int(c.alignment) << ", tag " << c.tag.toStdString() << "}";
}

inline std::vector<ColumnLook> columnsOf(const ListViewModel& list)
{
    std::vector<ColumnLook> out;
    for (int c = 0; c < list.columnHeaderCount(); ++c) {
        const ColumnHeader& h = list.columnHeader(c);
        out.push_back({h.Key, h.Text, h.Width, h.Alignment, h.Tag});
    }
    return out;
}

// The texts of one column, top to bottom.
inline QStringList columnTexts(const ListViewModel& list, int column)
{
    QStringList out;
    for (int row = 0; row < list.itemCount(); ++row)
        out.append(list.text(row, column));
    return out;
}

inline QStringList rowTexts(const ListViewModel& list, int row)
{
    QStringList out;
    for (int c = 0; c < list.columnHeaderCount(); ++c)
        out.append(list.text(row, c));
    return out;
}

// One bool per row, top to bottom, in the shape used by the tests' expected vectors.
inline std::vector<bool> checksOf(const ListViewModel& list)
{
    std::vector<bool> out;
    for (int row = 0; row < list.itemCount(); ++row)
        out.push_back(list.isChecked(row));
    return out;
}

// Forgets the main connection's target, as before any login.
inline void forgetMainConnection()
{
    gConnLocal().close();
    // Reopening with an empty target leaves the connection without a database, as it is before any
    // login.
    gConnLocal().open({}, QString());
}

// The main connection open on a private copy of the fixture's Mestrano0001.
class OnFixtureCompany : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assert in SetUp skips the test body and reports the connection's last error.
        ASSERT_TRUE(openCompany(gConnLocal())) << gConnLocal().lastError().description.toStdString();
    }
    void TearDown() override
    {
        forgetMainConnection();
        // Resets the pointer in case a failing test left the hourglass up.
        setMousePointer(Pointer::Default);
    }

    bool openCompany(db::Connection& connection) const
    {
        // Uses SQL authentication with the fixture's login and password; the database name is
        // fixed.
        return connection.open({m_fixture.server(), QStringLiteral("Mestrano0001"), m_fixture.login(),
                                db::Authentication::Sql, 15, 15},
                               m_fixture.password());
    }

    FixtureServer m_fixture;
};

} // namespace lv::test
