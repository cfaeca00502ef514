#pragma once

#include "platform/db/Backend.h"
#include "platform/db/DbError.h"
#include "platform/db/DbResult.h"
#include "platform/db/Dialect.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/KeptByText.h"
#include "platform/db/LongColumn.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QFile;
class QSqlQuery;

namespace lv::db {

class Recordset;
class Connection;
class SqliteCommandTimeout;
class SqliteKeyedCopies;
class SqliteKeptStatements;
namespace detail {
struct InPlaceRow;
struct ResultLink;
}

// A statement prepared once and run again with new values: jobs that write
// many rows pay the preparation once. Values bind in order to "?".
class Statement {
public:
    Statement();
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;

    bool isPrepared() const { return m_query != nullptr; }
    bool run(const QVariantList& values, int* rowsAffected = nullptr);
    const DbError& error() const { return m_error; }

private:
    friend class Connection;
    std::unique_ptr<QSqlQuery> m_query;
    Connection* m_connection = nullptr;
    DbError m_error;
};

enum class Authentication { Sql, Windows };

// What a connection opens: the server text is "host", "host\instance",
// "host,port" (SQL Server) or "sqlite:<folder>" (the embedded server).
struct ConnectionSpec {
    QString server;
    QString database;
    QString login;
    Authentication authentication = Authentication::Sql;
    int commandTimeout = 120;    // seconds, 0 = no limit
    int connectionTimeout = 60;  // seconds, 0 = no limit
};

Backend backendOf(const QString& server);

using ColumnValues = QList<std::pair<QString, QVariant>>;

// A database connection with the meaning the windows expect of it: open or
// closed, time-outs, statements with bound values, forward-only results.
// It owns a unique Qt connection name and removes it when it dies; closing or
// testing one that was never opened is harmless.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The password is kept in this object only, to reopen the connection
    // after a failure that left it unusable; it never goes into its name.
    bool open(const ConnectionSpec& target, const QString& password);
    // Opens what `other` is open on, with its login: a second connection for
    // a result read while `other` writes (FreeTDS allows one active result a
    // connection).
    bool openLike(const Connection& other);
    void close();
    bool isOpen() const;

    Backend backend() const { return m_backend; }
    const ConnectionSpec& target() const { return m_target; }
    const DbError& lastError() const { return m_lastError; }

    // Runs a statement that returns no rows. The text is SQL Server's; the
    // embedded server gets its dialect form. Values are bound in order to "?".
    // On SQL Server a text the database's code page (1252) cannot hold is
    // refused before anything is sent, and a failure that leaves the
    // connection unusable reopens it, so the next statement runs. Inside a
    // transaction the reopened connection refuses statements until commit
    // (which then fails) or rollback ends the lost transaction.
    bool execute(const Sql& sql, const QVariantList& params = {}, int* rowsAffected = nullptr);
    // The refusal a statement meets for a text it would bind (on SQL Server
    // a character the code page cannot hold); none on the embedded server.
    DbResult<> checkText(const QString& text) const;

    // Opens a forward-only, read-only result positioned on its first row.
    Recordset select(const Sql& sql, const QVariantList& params = {});

    // Opens the result of a batch whose statements before its select write
    // rows: their row counts are passed over, so the batch needs no session
    // option (SET NOCOUNT) that would outlive it.
    Recordset selectAfterWrites(const Sql& sql, const QVariantList& params = {});

    // Adds one row. Table and column names are the program's own constants;
    // they must be plain identifiers and go into the statement quoted.
    bool insertRow(const QString& table, const ColumnValues& values);
    // Updates the rows matching a condition (program text with "?" markers).
    bool updateRows(const QString& table, const ColumnValues& values, const QString& condition = {},
                    const QVariantList& conditionParams = {}, int* rowsAffected = nullptr);

    // Prepares a statement to run many times (see Statement); a statement
    // that cannot be prepared comes back not prepared, with the error.
    Statement prepareStatement(const Sql& sql);

    // Embedded server only: runs the copy copyFor builds for the column
    // names of shape (a select of the source's columns that gives no row:
    // dialect::copyShape) with key bound to its one "?", and answers the new
    // row's number, or none when it wrote no row (no row has the key). The
    // shape and the copy stay prepared while the connection is open, and the
    // shape is run before each copy only for the check of the schema its run
    // makes (the copy is built again after a change of the tables), so a
    // caller copying many rows one at a time pays two light statements a
    // row; copyName tells apart copies made from one shape.
    DbResult<std::optional<qint64>> copyRowByKey(const QString& shape, const QString& copyName, qint64 key,
                                                 const std::function<DbResult<QString>(const QStringList&)>& copyFor);

    // Embedded server: runs a call made straight on SQLite's handle (rows
    // moved without the driver) as a statement of this connection: refused,
    // without running, on a closed connection and inside a lost transaction;
    // bounded by the command time-out; the error it answers becomes the
    // connection's (the time-out's when the limit ended it), and a
    // transaction SQLite ended with it is lost as after any failed statement.
    // The call must not throw.
    template <class Call>
    DbError callOnHandle(Call&& call)
    {
        if (!startHandleCall())
            return m_lastError;
        return endHandleCall(call());
    }

    // False once a failure left it closed, or inside a transaction the server
    // ended or a reopen lost: no statement of the work at hand can run.
    bool takesStatements() const { return isOpen() && m_transactionLoss == TransactionLoss::None; }
    // True inside a transaction begun through this connection (a lost one
    // included, until the caller ends it) or, on the embedded server, any open
    // transaction: a job joins it (JobTransaction).
    bool inTransaction() const;
    // Inside a transaction of ours the grant and the database file are checked
    // at its begin and at its commit, not before every statement: nothing of
    // it is kept before the commit.
    bool beginTransaction();
    // A transaction that holds the write lock from its start, so two writers
    // that read before they write run one after the other (the embedded
    // server's BEGIN IMMEDIATE; on SQL Server the statements take their locks).
    bool beginWriteTransaction();
    // A failed commit (the connection's own checks refusing it included) or
    // rollback leaves the connection in autocommit, with nothing of the
    // transaction kept: reopened when the driver cannot get back there
    // (closed only when even the reopen fails).
    bool commit();
    bool rollback();

    // The underlying Qt handle, for list models that read through it.
    QSqlDatabase database() const;

    // ---- Long columns and files (LongColumn.cpp; the row pin and the one-row
    // store in RowPin.cpp, the catalogue reads in TableCatalogue.cpp) ----
    // The kind of a column, from the server's catalogue.
    DbResult<LongKind> longKind(const QString& table, const QString& column);
    // Opens a select of every column of a table (a plain identifier); rest
    // follows the table's name: hints, condition and order, which name the
    // table's own columns. Every value comes whole, long ones too (the
    // recordset reads them in pieces).
    Recordset selectTable(const QString& table, const Sql& rest, const QVariantList& params = {});
    // Replaces the file by the column's value: text as Windows-1252 bytes,
    // binary as it is, Null as an empty file. An unknown size (-1) reads
    // chunks until one comes back short; a given size above the threshold
    // reads that many units in chunks; otherwise the value is read whole. A
    // column of another kind, or no row, fails before the file is touched. A
    // value the driver cannot read, text where bytes are due, or a file that
    // would not hold exactly the stored length fails and keeps the old file:
    // it is replaced only once it is complete. SQL Server sends every kind as
    // bytes (a text's in its code page, an ntext's as UTF-16LE), which the
    // driver reads at any length.
    DbResult<void> blobToFile(const RowColumn& field, const QString& fileName, qint32 fieldSize = -1,
                              qint32 threshold = kBlobThreshold);
    // Stores the file's bytes (read as Windows-1252 text for a text column)
    // in the first row the condition gives: whole up to the threshold (and
    // always for SQL Server's text, ntext and image), in chunks in one
    // transaction above it. A file that cannot be read, a column of another
    // kind, no row, or a file that changes while it is stored fails and
    // leaves the stored value as it was.
    DbResult<void> fileToBlob(const QString& fileName, const RowColumn& field, qint32 threshold = kBlobThreshold);
    // Writes one value into the column of the first row the condition gives;
    // a store that would change more than that row changes none.
    DbResult<void> storeInFirstRow(const RowColumn& field, const QVariant& value);
    // The columns that pin one row of a table: on SQL Server every column of
    // its primary key, else of its first unique index without a column that
    // may be Null, else its identity column (which may repeat); none for a
    // table without any. On the embedded server SQLite's row id under a name
    // the table's own columns leave free (a table with none is refused), as
    // firstRowOf pins it (dialect::rowKeys, dialect::rowKeyCondition).
    DbResult<QStringList> rowKeyColumns(const QString& table);
    // The first row the condition gives, pinned by its key so that a store
    // and the read after it take the same row: the same column with the
    // condition "k1=? and k2=?...". The key is SQLite's row id on the
    // embedded server, under a name the table's own columns leave free (a
    // table with none is refused); on SQL Server every column of the table's
    // primary key, else of a unique index without Null, else its identity
    // column, and the first row is the one with the lowest key. An identity
    // value that other rows share pins by "(condition) and k=?" (the key's
    // value bound after the condition's), so never another row, and is
    // refused when the condition's rows share it too. A table with no key
    // serves a condition that gives one row only. None when no row matches.
    DbResult<std::optional<RowColumn>> firstRowOf(const RowColumn& field);

private:
    friend class Statement;
    friend class JobTransaction;
    bool fail(DbError error);
    bool failFrom(const class QSqlError& error);
    bool failFromStatement(const QSqlQuery& query);
    // Runs a statement without values that jobs send again and again (a
    // joined job's savepoint and its release: JobTransaction): on the
    // embedded server prepared once and kept while the connection is open
    // (the most recently used, as many as KeptByText keeps), refused as a
    // statement is (callOnHandle); on SQL Server as execute.
    bool executeKept(const Sql& sql);
    // The same for a statement with values (a small store), run through the
    // driver as execute() runs it, so its checks, its values and its errors
    // are those of any statement; SQLite parses it again itself only when the
    // schema changes.
    bool executeKept(const Sql& sql, const QVariantList& params, int* rowsAffected = nullptr);
    // Prepares and runs a statement; null (the error kept) when it failed.
    std::unique_ptr<QSqlQuery> executed(const Sql& sql, const QVariantList& params);
    bool openEmbedded(const QString& password);
    bool openSqlServer(const QString& password);
    bool prepare(class QSqlQuery& query, const Sql& sql, const QVariantList& params);
    // Inside a transaction of ours the grant and the file are checked by the
    // commit (atCommit) only: statements repeated many times skip the stat calls.
    bool ready(bool atCommit = false);
    bool grantsStand();
    bool holdsTexts(const QVariantList& params);
    bool reopen();
    // After a failed statement: whether the connection and its transaction
    // are still there (see reopenWhenUnusable, endedByServer).
    void afterFailure();
    void reopenWhenUnusable();
    // A fetch of a result this session gave failed (ResultLink::fetchFailed).
    DbError fetchFailed(QSqlQuery& query);
    // False, with the refusal kept, when no statement may run.
    bool startHandleCall();
    DbError endHandleCall(DbError error);
    bool plainNames(const QString& table, const ColumnValues& values);
    // Runs steps that undo or recover after a failure, keeping the failure
    // that stopped the work as the error the caller reports; answers the
    // error the steps themselves left.
    template <class Steps>
    DbError keepingError(Steps&& steps)
    {
        const DbError cause = m_lastError;
        steps();
        DbError own = m_lastError;
        if (cause.isError())
            m_lastError = cause;
        return own;
    }
    // Why the transaction at hand is gone, as statements and the commit report it.
    const DbError& lossError() const;
    void leaveTransaction();
    bool backInAutocommit();
    // firstRowOf, and whether the pin holds the caller's condition (an
    // identity value other rows share), which a write may make false. Held:
    // for a store, the rows read stay locked until its transaction ends.
    DbResult<std::optional<RowColumn>> pinFirstRow(const RowColumn& field, bool& byCondition, bool held);
    // storeInFirstRow on the embedded server: one update that pins the row by
    // its row id and writes it (dialect::firstRowUpdate).
    DbResult<void> storeByRowId(const RowColumn& field, const QVariant& value);
    // The embedded server: the first row the condition gives, by row id, for
    // a value read in place, pinned by the one select that reads the value's
    // type and length (dialect::firstRowInPlace).
    DbResult<detail::InPlaceRow> pinInPlace(const RowColumn& field);
    // Writes one value into the column of a row pinned by firstRowOf in the
    // caller's job.
    DbResult<void> storeInRow(const RowColumn& pinned, const QVariant& value);
    DbResult<void> storeEmbeddedInChunks(QFile& file, const RowColumn& field, LongKind kind);
    DbResult<void> readEmbeddedInChunks(const RowColumn& field, LongKind kind, qint32 fieldSize,
                                        const QString& fileName);

    QString m_name;
    // The handle registered under m_name, kept so that a call need not look
    // it up by name; dropped before the name is removed.
    QSqlDatabase m_database;
    ConnectionSpec m_target;
    Backend m_backend = Backend::None;
    DbError m_lastError;
    QString m_password;
    bool m_open = false;
    bool m_inTransaction = false;
    // Why the transaction at hand is gone while the caller still holds it.
    enum class TransactionLoss { None, Reopened, EndedByServer };
    TransactionLoss m_transactionLoss = TransactionLoss::None;
    // The jobs joined to the transaction at hand, each with its own savepoint.
    int m_jobLevels = 0;
    // Finalized before the handle closes: SQLite keeps a handle with live
    // statements open.
    std::unique_ptr<SqliteKeyedCopies> m_keyedCopies;
    std::unique_ptr<SqliteKeptStatements> m_keptStatements;
    // Those executeKept keeps with values.
    KeptByText<Statement> m_keptWithValues;
    // The embedded server's folder, and master as the grants were last read.
    QString m_folder;
    embedded::MasterWatch m_masterWatch;
    embedded::MasterStamp m_masterStamp;
    // The command time-out of the embedded server; null when there is none.
    std::unique_ptr<SqliteCommandTimeout> m_commandTimeout;
    // The results of this session link to it through this (see ResultLink).
    std::shared_ptr<detail::ResultLink> m_results;
};

} // namespace lv::db
