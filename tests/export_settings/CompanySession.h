#pragma once

#include "FixtureServer.h"
#include "platform/RecordingMessageSink.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

namespace lv::db {
class Connection;
}

namespace lv::test {

// As after a login to Mestrano0001 of a private fixture server: the session
// values set, the main connection open and the own tables made. Boxes are
// recorded; everything is reset when the test ends.
class CompanySession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens Mestrano0001 as the fixture login.
    bool openCompany(db::Connection& connection) const;
    // A statement on the company database as the fixture login.
    void run(const QString& sql, const QVariantList& params = {});
    // The rows of a select, each column as text ("<null>" for Null).
    QList<QStringList> rows(const QString& sql, const QVariantList& params = {});
    // The Evento column of the event log, oldest first, trailing blank kept.
    QStringList loggedEvents();
    // Makes a read of the table give the rows before its fourth in keyColumn
    // order, then fail. Read through an index on `readBy` (columns, as a
    // server would), those rows come out before the failure instead of all
    // at once into a sort, and a read of other rows never meets it.
    void cutReadShort(const QString& table, const QString& keyColumn, const QString& readBy);

    FixtureServer fixture;
    ScopedRecordingMessageSink sink;
};

} // namespace lv::test
