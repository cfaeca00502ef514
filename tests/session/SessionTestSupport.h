#pragma once

#include "FixtureServer.h"
#include "platform/RecordingMessageSink.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace lv::test {

// The demo company Mestrano0001's name, as listings show it.
inline const QString kCentral = QStringLiteral("Farmácia Central do Porto, Lda.");

// Session tests share the program-wide session values, parameters, main
// connection and pointer: each test starts them afresh and closes the main
// connection when it ends. Boxes are recorded.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The session values a login to "Mestrano" + code on the fixture leaves.
    void setSession(const QString& companyCode = QStringLiteral("0001"));

    FixtureServer fixture;
    ScopedRecordingMessageSink sink;
};

// The event log as the own-table creator makes it.
void createLogTable(const FixtureServer& fixture, const QString& database);

struct LogRow {
    QString utilizador;
    QString data;
    QString hora;
    QString evento;
};
QList<LogRow> logRows(const FixtureServer& fixture, const QString& database);

// Runs a statement on a fixture database as the fixture login.
void execute(const FixtureServer& fixture, const QString& database, const QString& sql);

} // namespace lv::test
