#pragma once

#include "FixtureServer.h"
#include "platform/db/Connection.h"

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

} // namespace lv::test
