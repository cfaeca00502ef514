#pragma once

#include "FixtureServer.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantList>

#include <gtest/gtest.h>

namespace lv::test {

// A private fixture server with the main connection and a second connection
// open on Mestrano0001. Each test builds the small tables it needs.
class DbUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a connection to a fixture database as the fixture login.
    bool open(db::Connection& connection, const QString& database = QStringLiteral("Mestrano0001")) const;
    // Opens a new empty database of the fixture server (created on first use).
    bool openEmpty(db::Connection& connection, const QString& database = QStringLiteral("Vazia")) const;
    // Runs statements (the embedded server's own text) on the company database.
    void run(const QStringList& statements);
    void run(const QString& statement, const QVariantList& values = {});
    // The first column of every row of a select, in order.
    QVariantList column(const QString& select, db::Connection* on = nullptr);
    // Every row of a select, each as its values joined by "|" (Null as "<null>").
    QStringList rows(const QString& select, db::Connection* on = nullptr);

    FixtureServer fixture;
    db::Connection company;
};

} // namespace lv::test
