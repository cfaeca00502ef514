#pragma once

#include "FixtureServer.h"
#include "platform/db/Connection.h"
#include "toolkit/Money.h"

#include <QString>
#include <QVariantList>

#include <gtest/gtest.h>

namespace lv::test {

// The demo company Mestrano0001 open as the main connection, with its money
// and price decimals (2 and 3) and its currencies (EUR) as session values.
// `run` changes the company's rows through a connection of its own.
class ErpCompany : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    bool openCompany(db::Connection& connection) const;
    void run(const QString& sql, const QVariantList& params = {});

    FixtureServer fixture;
};

// A money value from its text ("12.34").
Money m(const char* text);

// The first column of a select's first row on the main connection, as text;
// "<no row>" and "<null>" when there is none.
QString cellOf(const QString& sql, const QVariantList& params = {});

} // namespace lv::test
