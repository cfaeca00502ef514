// A connection's transactions: begun, ended, and lost when the server ended
// one or a reopen left it behind.
#include "platform/db/Connection.h"

#include "platform/db/ConnectionInternals.h"
#include "platform/db/SqliteFile.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sql.h>
#include <sqlext.h>

using namespace Qt::StringLiterals;

namespace lv::db {

const DbError& Connection::lossError() const
{
    // Both keep the number callers test for a lost transaction.
    static const DbError reopened{
        -1, u"A ligação ao servidor foi reaberta e a transação em curso perdeu-se: nada dela foi gravado."_s};
    static const DbError ended{
        -1, u"O servidor terminou a transação em curso depois de uma falha: nada dela foi gravado."_s};
    return m_transactionLoss == TransactionLoss::Reopened ? reopened : ended;
}

void Connection::reopenWhenUnusable()
{
    if (m_backend != Backend::SqlServer || !isOpen())
        return;
    // Inside a transaction of ours the probe also asks whether the server
    // ended it (a deadlock victim, a batch-aborting error): the caller's later
    // statements would otherwise run in autocommit and be kept.
    std::optional<bool> serverEnded;
    {
        QSqlQuery probe(database());
        probe.setForwardOnly(true);
        if (probe.exec(m_inTransaction ? u"select @@TRANCOUNT"_s : u"select 1"_s)) {
            if (m_inTransaction && probe.next()) {
                bool number = false;
                const int count = probe.value(0).toInt(&number);
                serverEnded = number && count == 0;
            } else {
                serverEnded = false;
            }
            probe.finish();
        }
    }
    if (!serverEnded) {
        reopen();
        return;
    }
    if (*serverEnded) {
        // Back to autocommit, so nothing sent after the caller ends the lost
        // transaction waits for a commit; reopened when the driver refuses.
        keepingError([&] { leaveTransaction(); });
        m_transactionLoss = isOpen() ? TransactionLoss::EndedByServer : TransactionLoss::None;
    }
}

void Connection::afterFailure()
{
    if (m_backend == Backend::SqlServer) {
        reopenWhenUnusable();
        return;
    }
    // SQLite ends the whole transaction when a write inside it is interrupted
    // (the command time-out) or meets a full disk, an I/O error or a lack of
    // memory, and goes on in autocommit: the caller's later statements would
    // be kept at once.
    if (m_inTransaction && m_transactionLoss == TransactionLoss::None && isOpen() && inAutocommit(database()))
        m_transactionLoss = TransactionLoss::EndedByServer;
}

bool Connection::inTransaction() const
{
    if (m_inTransaction || m_transactionLoss != TransactionLoss::None)
        return true;
    return m_backend == Backend::Embedded && isOpen() && !inAutocommit(database());
}

bool Connection::beginTransaction()
{
    if (!ready())
        return false;
    QSqlDatabase db = database();
    if (!db.transaction())
        return failFrom(db.lastError());
    m_inTransaction = true;
    m_jobLevels = 0;
    return true;
}

bool Connection::commit()
{
    if (m_transactionLoss != TransactionLoss::None) {
        const DbError lost = lossError();
        m_transactionLoss = TransactionLoss::None;
        m_inTransaction = false;
        return fail(lost);
    }
    const bool ours = m_inTransaction;
    if (!ready(true)) {
        // Refused by the connection's own checks (a grant taken away, the
        // file moved): left open, the transaction would keep the write lock,
        // and later saves would join it only to vanish with the connection.
        m_inTransaction = false;
        if (ours && isOpen())
            leaveTransaction();
        return false;
    }
    m_inTransaction = false;
    {
        const detail::TimedCall timed(m_commandTimeout.get());
        QSqlDatabase db = database();
        if (db.commit())
            return true;
        failFrom(db.lastError());
    }
    leaveTransaction();
    return false;
}

bool Connection::rollback()
{
    // Nothing of a lost transaction was kept: it is rolled back already.
    if (m_transactionLoss != TransactionLoss::None) {
        m_transactionLoss = TransactionLoss::None;
        m_inTransaction = false;
        return true;
    }
    if (!isOpen())
        return fail(detail::closedError());
    m_inTransaction = false;
    {
        QSqlDatabase db = database();
        if (db.rollback())
            return true;
        failFrom(db.lastError());
    }
    leaveTransaction();
    return false;
}

bool Connection::beginWriteTransaction()
{
    if (m_backend != Backend::Embedded)
        return beginTransaction();
    if (!ready())
        return false;
    QSqlQuery begin(database());
    if (!begin.exec(u"BEGIN IMMEDIATE"_s))
        return failFrom(begin.lastError());
    m_inTransaction = true;
    m_jobLevels = 0;
    return true;
}

void Connection::leaveTransaction()
{
    // After a failed commit or rollback the connection may still be inside a
    // transaction (the server ended it itself, a commit was refused): later
    // writes would then report success and vanish when the connection closes.
    // Whatever is still open is rolled back and autocommit is restored. The
    // driver may refuse to leave manual commit (FreeTDS asks the server for a
    // rollback that a server whose transaction is gone refuses): reopening
    // then gives the same target in autocommit, with nothing of the
    // transaction kept. Only when that fails too is the connection closed.
    if (!backInAutocommit())
        reopen();
}

bool Connection::backInAutocommit()
{
    QSqlDatabase db = database();
    bool back = false;
    if (m_backend == Backend::Embedded) {
        if (!inAutocommit(db)) {
            QSqlQuery undo(db);
            undo.exec(u"ROLLBACK"_s);
        }
        back = inAutocommit(db);
    } else {
        {
            QSqlQuery undo(db);
            undo.setForwardOnly(true);
            undo.exec(u"IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"_s);
        }
        const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
        if (handle.metaType() == QMetaType::fromType<SQLHANDLE>()) {
            SQLHANDLE dbc = *static_cast<const SQLHANDLE*>(handle.constData());
            back = dbc && SQL_SUCCEEDED(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT,
                                                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0));
        }
    }
    return back;
}

} // namespace lv::db
