#pragma once

#include "FixtureServer.h"
#include "export_settings/CriteriaRows.h"
#include "platform/RecordingMessageSink.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace lv {
class ListViewModel;
}

namespace lv::criteria {
inline void PrintTo(const CriterionRow& row, std::ostream* os)
{
    *os << "{" << row.patamar.toStdString() << ", \"" << row.conteudo.toStdString() << "\", \""
        << row.transaccao.toStdString() << "\"" << (row.statement.isEmpty() ? "" : ", own statement") << "}";
}
} // namespace lv::criteria

namespace lv::test {

// A session on Mestrano0001 of a private fixture server as a login leaves
// it: session values, the main connection open and the own tables made.
// Boxes are recorded; the session and the main connection are reset when
// the test ends.
class CriteriaSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A statement on the company database as the fixture login.
    void run(const QString& sql);
    // The rows a criteria table holds, in the order they were written; the
    // statement member stays empty.
    QList<criteria::CriterionRow> stored(const QString& table);
    // Writes rows as another program would (Null where a value is null).
    void store(const QString& table, const QList<criteria::CriterionRow>& rows);
    // Makes the embedded table refuse the insert of one Conteudo.
    void refuseInsertOf(const QString& table, const QString& conteudo);
    // The Evento column of the event log, oldest first.
    QStringList loggedEvents();

    FixtureServer fixture;
    ScopedRecordingMessageSink sink;
};

// A (Patamar, Conteudo) row, and one with a transaction type, as read back.
criteria::CriterionRow row(const QString& patamar, const QString& conteudo, const QString& transaccao = {});

// The row of a list whose first column is `code`, or -1.
int rowOf(const ListViewModel& list, const QString& code);
QStringList checkedCodes(const ListViewModel& list);

} // namespace lv::test
