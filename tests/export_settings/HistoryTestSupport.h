#pragma once

#include "FixtureServer.h"
#include "platform/RecordingMessageSink.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <gtest/gtest.h>

namespace lv {
class ListViewModel;
}

namespace lv::test {

// A session logged in to Mestrano0001 of a private fixture server, with the
// main connection open and the own tables made, as after a login. Boxes are
// recorded; the session, the main connection and the pointer are reset when
// the test ends.
class HistorySession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A statement on the company database as the fixture login.
    void run(const QString& sql, const QVariantList& params = {});
    // The rows of a select, each column as text ("<null>" for Null).
    QList<QStringList> rows(const QString& sql);

    void addRequestRow(const QVariant& pedido, const QVariant& data, const QVariant& processado);
    void addLogRow(const QVariant& utilizador, const QVariant& data, const QVariant& hora, const QVariant& evento);
    // The Evento column of the event log, oldest first.
    QStringList loggedEvents();

    FixtureServer fixture;
    ScopedRecordingMessageSink sink;
};

// The texts of a list's rows, every column.
QList<QStringList> listRows(const ListViewModel& list);

} // namespace lv::test
